// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > Delete past entries...: asks for the date in its dialog (today to begin with) and removes the
// entries that end before it as one step of the edit history.

#include <QObject>

class ListSession;
class QAction;
class QWidget;
class TDlgDeletePast;

class DeletePastCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeletePastCommand)
public:
    // window: the parent of the dialog.
    DeletePastCommand(ListSession& session, QWidget& window);

    QAction* DeletePastAction() const { return m_action; }
    void Click();
    TDlgDeletePast& Dialog();

private:
    ListSession& m_session;
    QWidget& m_window;
    QAction* m_action;
    TDlgDeletePast* m_dialog = nullptr;
};
