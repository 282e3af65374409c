// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The searches of the list: Find date, Find text, Find again (which repeats the one that last took a
// date or a text, from the selected row on) and Next overlap, with their dialogs.

#include <QObject>

#include "support/shorttext.h"

class ListSession;
class QAction;
class QWidget;
class StatusLine;
class TDlgFindDate;
class TDlgFindText;

class SearchCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchCommands)
public:
    // window: the parent of the dialogs and reports.
    SearchCommands(ListSession& session, StatusLine& status, QWidget& window);

    // The actions, enabled while their search is available.
    QAction* FindDateAction() const { return m_findDateAction; }
    QAction* FindTextAction() const { return m_findTextAction; }
    QAction* FindAgainAction() const { return m_findAgainAction; }
    QAction* NextOverlapAction() const { return m_nextOverlapAction; }

    bool CanFind() const;
    bool CanFindAgain() const;
    bool CanNextOverlap() const;
    void FindDateClick();
    void FindTextClick();
    void FindAgainClick();
    void NextOverlapClick();

    ShortText FindDate() const { return m_findDate; }
    ShortText FindText() const { return m_findText; }
    // A new start forgets the date sought.
    void ForgetDate();
    TDlgFindDate& FindDateDialog();
    TDlgFindText& FindTextDialog();

private:
    void UpdateActions();

    ListSession& m_session;
    StatusLine& m_status;
    QWidget& m_window;
    QAction* m_findDateAction;
    QAction* m_findTextAction;
    QAction* m_findAgainAction;
    QAction* m_nextOverlapAction;
    ShortText m_findDate;
    ShortText m_findText;
    // Which find Find again repeats: the one that last took a date or a text.
    bool m_lastFindWasText = false;
    TDlgFindDate* m_findDateDialog = nullptr;
    TDlgFindText* m_findTextDialog = nullptr;
};
