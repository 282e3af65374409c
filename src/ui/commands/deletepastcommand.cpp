// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/deletepastcommand.h"

#include "platform/firstuse.h"
#include "ui/commands/commandaction.h"
#include "ui/dialogs/deletepastdialog.h"
#include "ui/session/edithistory.h"
#include "ui/session/listsession.h"

DeletePastCommand::DeletePastCommand(ListSession& session, QWidget& window)
    : QObject(&window), m_session(session), m_window(window),
      m_action(MakeCommandAction(*this, window, "Delete pas&t entries...", {}, [this] { Click(); })) {}

TDlgDeletePast& DeletePastCommand::Dialog() {
    return MadeOnFirstUse(m_dialog, [this] { return new TDlgDeletePast(&m_window); });
}

void DeletePastCommand::Click() {
    if (std::optional<std::vector<RowRun>> runs = Dialog().Execute(m_session.Entries(), m_session.Today())) {
        m_session.RemoveRows(EditStepName::DeletePastEntries, std::move(*runs));
    }
}

// Here rather than in the folder's shared meta-object file, so that the unit links on its own.
#include "moc_deletepastcommand.cpp"
