// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/deletepastcommand.h"

#include "platform/firstuse.h"
#include "ui/dialogs/deletepastdialog.h"
#include "ui/session/edithistory.h"
#include "ui/commands/entrycommands.h"
#include "ui/session/listhost.h"

DeletePastCommand::DeletePastCommand(ListHost& host, EntryCommands& edits, const ShortText& today,
                                     QObject* parent)
    : QObject(parent), m_host(host), m_edits(edits), m_today(today) {}

TDlgDeletePast& DeletePastCommand::Dialog() {
    return MadeOnFirstUse(m_dialog, [this] { return new TDlgDeletePast(&m_host.HostWindow()); });
}

void DeletePastCommand::Click() {
    if (std::optional<std::vector<RowRun>> runs = Dialog().Execute(m_host.Entries(), m_today)) {
        m_edits.RemoveRows(EditStepName::DeletePastEntries, std::move(*runs));
        m_host.UpdateCommands();
    }
}

// Here rather than in the folder's shared meta-object file, so that the unit links on its own.
#include "moc_deletepastcommand.cpp"
