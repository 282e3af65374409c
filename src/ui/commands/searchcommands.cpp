// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/searchcommands.h"

#include <QWidget>

#include "core/cp1252.h"
#include "model/datesearch.h"
#include "model/entrylist.h"
#include "model/textsearch.h"
#include "platform/firstuse.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "ui/dialogs/Zorvsdat.h"
#include "ui/dialogs/findtextdialog.h"
#include "ui/session/listhost.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/statusline.h"

SearchCommands::SearchCommands(ListHost& host, StatusLine& status, const OverlapWatch& overlaps,
                               QObject* parent)
    : QObject(parent), m_host(host), m_status(status), m_overlaps(overlaps) {}

TDlgFindDate& SearchCommands::FindDateDialog() {
    return MadeOnFirstUse(m_findDateDialog, [this] { return new TDlgFindDate(&m_host.HostWindow()); });
}

TDlgFindText& SearchCommands::FindTextDialog() {
    return MadeOnFirstUse(m_findTextDialog, [this] { return new TDlgFindText(&m_host.HostWindow()); });
}

bool SearchCommands::CanFind() const {
    return m_host.Entries().Count() > 0;
}

bool SearchCommands::CanFindAgain() const {
    return m_host.Entries().Count() > 0 && (!IsEmptyText(m_findDate) || !IsEmptyText(m_findText));
}

bool SearchCommands::CanNextOverlap() const {
    return m_overlaps.Count() > 0;
}

void SearchCommands::FindDateClick() {
    if (!CanFind()) {
        return;
    }
    TDlgFindDate& dialog = FindDateDialog();
    dialog.TxtDate->SetMaskedText(FromWindows1252(m_findDate));
    dialog.TxtDate->setFocus();
    if (dialog.exec() == QDialog::Accepted) {
        const ShortText text = ToWindows1252(dialog.TxtDate->MaskedText());
        if (!(LeftChars(text, 4) == ShortText("    "))) {
            m_findDate = FitToCapacity(TrimRight(text), 10);
            m_lastFindWasText = false;
            const TemporaryStatus searching(m_status, stSearching);
            m_host.SelectRow(FindFirstNotLess(m_host.Entries(), m_findDate));
        }
    }
    m_host.UpdateCommands();
}

void SearchCommands::FindAgainClick() {
    if (!CanFindAgain()) {
        return;
    }
    const ShortText sought = m_lastFindWasText ? m_findText : m_findDate;
    int row = -1;
    {
        const TemporaryStatus searching(m_status, stSearching);
        row = m_lastFindWasText ? FindNextHoldingText(m_host.Entries(), m_host.SelectedIndex(), sought)
                                : FindNextMatching(m_host.Entries(), m_host.SelectedIndex(), sought);
    }
    if (row >= 0) {
        m_host.SelectRow(row);
    } else {
        ShowInformationBox(&m_host.HostWindow(), QStringLiteral("No entries matching\r") +
                                                     FromWindows1252(sought) +
                                                     QStringLiteral("\rafter current row"));
    }
    m_host.UpdateCommands();
}

void SearchCommands::FindTextClick() {
    if (!CanFind()) {
        return;
    }
    TDlgFindText& dialog = FindTextDialog();
    if (dialog.Ask()) {
        // A text of blanks alone searches nothing, as a date without a year does.
        const ShortText text = dialog.Text();
        if (!IsEmptyText(TrimRight(text))) {
            m_findText = text;
            m_lastFindWasText = true;
            // The search and its report are those of Find again, from the selected row on.
            FindAgainClick();
            return;
        }
    }
    m_host.UpdateCommands();
}

void SearchCommands::NextOverlapClick() {
    if (!CanNextOverlap()) {
        return;
    }
    const int row = m_overlaps.NextOverlapping(m_host.SelectedIndex());
    if (row >= 0) {
        m_host.SelectRow(row);
    } else {
        ShowInformationBox(&m_host.HostWindow(),
                           QStringLiteral("No overlapping recordings\rafter current row"));
    }
    m_host.UpdateCommands();
}
