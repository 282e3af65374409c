// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Print Setup and Print: the printing of the list, each display line in the list's font, while
// the status line tells what goes on.

#include <QObject>

#include "ui/session/settings.h"

class ListSession;
class QAction;
class QWidget;
class StatusLine;

class PrintCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintCommands)
public:
    // window: the parent of the printer setup.
    PrintCommands(ListSession& session, StatusLine& status, QWidget& window);

    QAction* PrintSetupAction() const { return m_setup; }
    // Enabled while the list has entries.
    QAction* PrintAction() const { return m_print; }
    // The font the list is printed in (a setting of the window's).
    void SetFont(const TListFont& font) { m_font = font; }

    // Print setup; true when it was confirmed.
    bool PrintSetupClick();
    // Prints every row of the list as it is shown. With no printer to print on, Print Setup comes
    // first: it offers printing to a PDF file. Nothing for an empty list.
    void PrintClick();

private:
    ListSession& m_session;
    StatusLine& m_status;
    QWidget& m_window;
    TListFont m_font = DefaultListFont();
    QAction* m_setup;
    QAction* m_print;
};
