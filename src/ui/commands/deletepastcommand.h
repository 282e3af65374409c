// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > Delete past entries...: asks for the date in its dialog and removes the entries that end
// before it as one step of the edit history.

#include <QObject>

#include "support/shorttext.h"

class EntryCommands;
class ListHost;
class TDlgDeletePast;

class DeletePastCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeletePastCommand)
public:
    // today is the date the dialog opens with.
    DeletePastCommand(ListHost& host, EntryCommands& edits, const ShortText& today, QObject* parent);

    void Click();
    TDlgDeletePast& Dialog();

private:
    ListHost& m_host;
    EntryCommands& m_edits;
    const ShortText& m_today;
    TDlgDeletePast* m_dialog = nullptr;
};
