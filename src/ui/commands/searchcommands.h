// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The searches of the list: Find date, Find text, Find again (which repeats the one that last took a
// date or a text, from the selected row on) and Next overlap, with their dialogs.

#include <QObject>

#include "support/shorttext.h"

class ListHost;
class OverlapWatch;
class StatusLine;
class TDlgFindDate;
class TDlgFindText;

class SearchCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchCommands)
public:
    SearchCommands(ListHost& host, StatusLine& status, const OverlapWatch& overlaps, QObject* parent);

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
    void ForgetDate() { m_findDate = ShortText(); }
    TDlgFindDate& FindDateDialog();
    TDlgFindText& FindTextDialog();

private:
    ListHost& m_host;
    StatusLine& m_status;
    const OverlapWatch& m_overlaps;
    ShortText m_findDate;
    ShortText m_findText;
    // Which find Find again repeats: the one that last took a date or a text.
    bool m_lastFindWasText = false;
    TDlgFindDate* m_findDateDialog = nullptr;
    TDlgFindText* m_findTextDialog = nullptr;
};
