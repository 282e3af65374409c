// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/searchcommands.h"

#include <QAction>
#include <QWidget>

#include "core/cp1252.h"
#include "model/datesearch.h"
#include "model/entrylist.h"
#include "model/textsearch.h"
#include "platform/firstuse.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "ui/commands/commandaction.h"
#include "ui/dialogs/Zorvsdat.h"
#include "ui/dialogs/findtextdialog.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/statusline.h"

SearchCommands::SearchCommands(ListSession& session, StatusLine& status, QWidget& window)
    : QObject(&window), m_session(session), m_status(status), m_window(window),
      m_findDateAction(MakeCommandAction(*this, window, "&Find date...", {QKeySequence(Qt::CTRL | Qt::Key_F)},
                                         [this] { FindDateClick(); })),
      m_findTextAction(MakeCommandAction(*this, window, "Find &text...",
                                         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
                                         [this] { FindTextClick(); })),
      m_findAgainAction(MakeCommandAction(*this, window, "Find &again", {QKeySequence(Qt::CTRL | Qt::Key_A)},
                                          [this] { FindAgainClick(); })),
      m_nextOverlapAction(MakeCommandAction(*this, window, "Next &overlap",
                                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                                            [this] { NextOverlapClick(); })) {
    connect(&session, &ListSession::Changed, this, &SearchCommands::UpdateActions);
    connect(&session.Overlaps(), &OverlapWatch::Changed, this, &SearchCommands::UpdateActions);
    UpdateActions();
}

void SearchCommands::UpdateActions() {
    m_findDateAction->setEnabled(CanFind());
    m_findTextAction->setEnabled(CanFind());
    m_findAgainAction->setEnabled(CanFindAgain());
    m_nextOverlapAction->setEnabled(CanNextOverlap());
}

void SearchCommands::ForgetDate() {
    m_findDate = ShortText();
    UpdateActions();
}

TDlgFindDate& SearchCommands::FindDateDialog() {
    return MadeOnFirstUse(m_findDateDialog, [this] { return new TDlgFindDate(&m_window); });
}

TDlgFindText& SearchCommands::FindTextDialog() {
    return MadeOnFirstUse(m_findTextDialog, [this] { return new TDlgFindText(&m_window); });
}

bool SearchCommands::CanFind() const {
    return m_session.Entries().Count() > 0;
}

bool SearchCommands::CanFindAgain() const {
    return m_session.Entries().Count() > 0 && (!IsEmptyText(m_findDate) || !IsEmptyText(m_findText));
}

bool SearchCommands::CanNextOverlap() const {
    return m_session.Overlaps().Count() > 0;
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
            m_session.SelectRow(FindFirstNotLess(m_session.Entries(), m_findDate));
        }
    }
    UpdateActions();
}

void SearchCommands::FindAgainClick() {
    if (!CanFindAgain()) {
        return;
    }
    const ShortText sought = m_lastFindWasText ? m_findText : m_findDate;
    int row = -1;
    {
        const TemporaryStatus searching(m_status, stSearching);
        row = m_lastFindWasText ? FindNextHoldingText(m_session.Entries(), m_session.SelectedIndex(), sought)
                                : FindNextMatching(m_session.Entries(), m_session.SelectedIndex(), sought);
    }
    if (row >= 0) {
        m_session.SelectRow(row);
    } else {
        ShowInformationBox(&m_window, QStringLiteral("No entries matching\r") + FromWindows1252(sought) +
                                          QStringLiteral("\rafter current row"));
    }
    UpdateActions();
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
    UpdateActions();
}

void SearchCommands::NextOverlapClick() {
    if (!CanNextOverlap()) {
        return;
    }
    const int row = m_session.Overlaps().NextOverlapping(m_session.SelectedIndex());
    if (row >= 0) {
        m_session.SelectRow(row);
    } else {
        ShowInformationBox(&m_window, QStringLiteral("No overlapping recordings\rafter current row"));
    }
    UpdateActions();
}
