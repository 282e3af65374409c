// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/entrycommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <algorithm>

#include "channels/Zorvcadd.h"
#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "channels/Zorvechn.h"
#include "model/channelentries.h"
#include "model/entryline.h"
#include "model/scheduledocument.h"
#include "platform/clipboardtext.h"
#include "platform/errorreport.h"
#include "platform/firstuse.h"
#include "platform/messagebox.h"
#include "ui/commands/commandaction.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/ZORVedel.h"
#include "ui/dialogs/entrydialog.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"

EntryCommands::EntryCommands(ListSession& session, QWidget& window)
    : QObject(&window), m_session(session), m_window(window),
      m_add(Command("&Add", {Qt::Key_Insert}, &EntryCommands::AddClick)),
      m_change(Command("&Change", {Qt::Key_Enter, Qt::Key_Return}, &EntryCommands::ChangeClick)),
      m_delete(Command("&Delete", {Qt::Key_Delete}, &EntryCommands::DeleteClick)),
      m_selectAll(Command("&Select all", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
                          &EntryCommands::SelectAllClick)),
      m_cut(Command("&Cut entry", {QKeySequence(Qt::CTRL | Qt::Key_X)}, &EntryCommands::CutEntry)),
      m_copy(Command("C&opy entry", {QKeySequence(Qt::CTRL | Qt::Key_C)}, &EntryCommands::CopyEntry)),
      m_paste(Command("&Paste entry", {QKeySequence(Qt::CTRL | Qt::Key_V)}, &EntryCommands::PasteEntry)),
      m_repeat(Command("&Repeat entry", {QKeySequence(Qt::CTRL | Qt::Key_R)}, &EntryCommands::RepeatEntry)),
      m_channelList(Command("Channel &list", {Qt::Key_F4}, &EntryCommands::ChannelListClick)) {
    for (auto signal : {&ListSession::Changed, &ListSession::SelectionChanged}) {
        connect(&session, signal, this, &EntryCommands::UpdateActions);
    }
    // Paste follows the clipboard, which other programs change.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { RunGuarded(&m_window, [this] { UpdatePaste(); }); });
    UpdateActions();
    UpdatePaste();
}

QAction* EntryCommands::Command(const char* caption, const QList<QKeySequence>& keys,
                                void (EntryCommands::*handler)()) {
    return MakeCommandAction(*this, m_window, caption, keys, [this, handler] { (this->*handler)(); });
}

void EntryCommands::UpdateActions() {
    m_change->setEnabled(CanChange());
    m_delete->setEnabled(CanDelete());
    m_cut->setEnabled(CanCut());
    m_copy->setEnabled(CanCopy());
    m_repeat->setEnabled(CanRepeat());
}

void EntryCommands::UpdatePaste() {
    m_paste->setEnabled(CanPaste());
}

TDlgAdd& EntryCommands::AddDialog() {
    return MadeOnFirstUse(m_addDialog, [this] {
        auto* dialog = new TDlgAdd(&m_window);
        dialog->SetOverlapText([this](ShortText line) { return m_session.Overlaps().DialogText(line, -1); });
        OfferChannelList(*dialog);
        return dialog;
    });
}

TDlgChange& EntryCommands::ChangeDialog() {
    return MadeOnFirstUse(m_changeDialog, [this] {
        auto* dialog = new TDlgChange(&m_window);
        dialog->SetOverlapText([this](ShortText line) {
            return m_session.Overlaps().DialogText(line, m_session.SelectedIndex());
        });
        OfferChannelList(*dialog);
        return dialog;
    });
}

TDlgDelete& EntryCommands::DeleteDialog() {
    return MadeOnFirstUse(m_deleteDialog, [this] { return new TDlgDelete(&m_window); });
}

TDlgChnList& EntryCommands::ChannelListDialog() {
    return MadeOnFirstUse(m_channelListDialog, [this] {
        QWidget* window = &m_window;
        auto* dialog = new TDlgChnList(*new TDlgChnAdd(window), *new TDlgChnChg(window),
                                       *new TDlgChnDel(window), window);
        dialog->SetEntryCounter(
            [this](ShortText ident) { return CountEntriesOnChannel(m_session.Entries(), ident); });
        return dialog;
    });
}

ShortText EntryCommands::SelectedLine() const {
    return m_session.Entries().Line(m_session.SelectedIndex());
}

bool EntryCommands::CanChange() const {
    return m_session.SelectedIndex() > -1;
}
bool EntryCommands::CanDelete() const {
    return m_session.SelectedIndex() > -1;
}
bool EntryCommands::CanCut() const {
    const int index = m_session.SelectedIndex();
    return m_session.IsRowSelected(index);
}
bool EntryCommands::CanCopy() const {
    return CanCut();
}
bool EntryCommands::CanRepeat() const {
    return CanCut();
}
bool EntryCommands::CanPaste() const {
    return ClipboardHasText() && IsMarkedEntryText(ReadClipboardText());
}

void EntryCommands::InsertEntry(ShortText line, const QString& step) {
    // The step selects the new row, and the history sets Modified.
    m_session.ApplyEdit(step.isEmpty() ? EditStepName::AddEntry : step, {}, {line});
}

void EntryCommands::DeleteSelectedEntry(const QString& step) {
    // The step removes the selected row and selects by the neighbour rule of the old list, on full-width
    // indexes: a list here can hold more rows than a 16-bit index reaches.
    const int index = m_session.SelectedIndex();
    m_session.ApplyEdit(step.isEmpty() ? EditStepName::DeleteEntry : step, {m_session.Entries().Line(index)},
                        {}, std::nullopt, index);
}

void EntryCommands::AddClick() {
    TDlgAdd& dialog = AddDialog();
    dialog.Preset(m_session.Today(), m_session.Channels());
    if (!RunEntryDialog(dialog)) {
        return;
    }
    InsertEntry(ComposeEntryFromDialog(dialog));
}

void EntryCommands::ChangeClick() {
    if (!CanChange()) {
        return;
    }
    TDlgChange& dialog = ChangeDialog();
    dialog.Preset(SelectedLine(), m_session.Channels());
    if (!RunEntryDialog(dialog)) {
        return;
    }
    const int index = m_session.SelectedIndex();
    m_session.ApplyEdit(EditStepName::ChangeEntry, {m_session.Entries().Line(index)},
                        {ComposeEntryFromDialog(dialog)}, std::nullopt, index);
}

void EntryCommands::DeleteClick() {
    if (!CanDelete()) {
        return;
    }
    if (m_session.SelectedCount() > 1) {
        DeleteSeveral("Delete", true);
        return;
    }
    TDlgDelete& dialog = DeleteDialog();
    dialog.Preset(SelectedLine(), m_session.Channels());
    if (dialog.exec() == QDialog::Accepted) {
        DeleteSelectedEntry();
    }
}

void EntryCommands::DeleteSeveral(const char* command, bool ask) {
    std::vector<RowRun> runs = m_session.SelectedRuns();
    const int count = RowsIn(runs);
    if (ask &&
        AskYesNoDefaultYes(&m_window, QStringLiteral("Delete %1 entries?").arg(count)) != MsgAnswer::Yes) {
        return;
    }
    m_session.RemoveRows(EditStepName::OnEntries(command, count), std::move(runs));
}

void EntryCommands::CopySeveral() const {
    std::vector<int> rows;
    for (const RowRun& run : m_session.SelectedRuns()) {
        for (int row = run.First; row < run.First + run.Count; ++row) {
            rows.push_back(row);
        }
    }
    WriteClipboardLines(static_cast<int>(rows.size()), [this, &rows](int k) {
        return MakeClipboardText(m_session.Entries().Line(rows[static_cast<std::size_t>(k)]));
    });
}

void EntryCommands::CopyEntry() {
    if (!CanCopy()) {
        return;
    }
    if (m_session.SelectedCount() > 1) {
        CopySeveral();
    } else {
        WriteClipboardText(MakeClipboardText(SelectedLine()));
    }
}

void EntryCommands::CutEntry() {
    if (!CanCut()) {
        return;
    }
    if (m_session.SelectedCount() > 1) {
        CopySeveral();
        DeleteSeveral("Cut", false);
        return;
    }
    WriteClipboardText(MakeClipboardText(SelectedLine()));
    DeleteSelectedEntry(EditStepName::CutEntry);
}

void EntryCommands::PasteEntry() {
    if (!CanPaste()) {
        return;
    }
    // Several entries come as lines that all carry the marker; any other text of several lines is
    // taken as it always was, by its first line.
    const std::vector<ShortText> texts = ReadClipboardLines();
    if (texts.size() > 1 && std::all_of(texts.begin(), texts.end(), IsMarkedEntryText)) {
        PasteSeveral(texts);
        return;
    }
    InsertEntry(EntryFromClipboardText(ReadClipboardText()), EditStepName::PasteEntry);
}

void EntryCommands::PasteSeveral(const std::vector<ShortText>& texts) {
    // The step selects the line it inserts last: in reverse order, the first pasted entry.
    std::vector<ShortText> lines;
    lines.reserve(texts.size());
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        lines.push_back(EntryFromClipboardText(*text));
    }
    const QString step = EditStepName::OnEntries("Paste", static_cast<int>(lines.size()));
    m_session.ApplyEdit(step, {}, std::move(lines));
}

void EntryCommands::RepeatEntry() {
    if (!CanRepeat()) {
        return;
    }
    InsertEntry(SelectedLine(), EditStepName::RepeatEntry);
}

void EntryCommands::SelectAllClick() {
    const int count = m_session.Entries().Count();
    if (count > 0) {
        const EntryListModel& model = m_session.Model();
        m_session.Selection().select(QItemSelection(model.index(0), model.index(count - 1)),
                                     QItemSelectionModel::ClearAndSelect);
    }
}

void EntryCommands::ChannelListClick() {
    EditChannelList();
}

bool EntryCommands::EditChannelList() {
    // The dialog edits a copy, so that the whole of its changes is one step, the entries it changed the
    // identifier of and their channel links with them.
    ChannelTable edited = m_session.Channels();
    TDlgChnList& dialog = ChannelListDialog();
    if (!dialog.EditChannels(edited, m_showHints)) {
        return false;
    }
    const std::vector<ChannelRename>& renames = dialog.EntryRenames();
    RenamedEntries entries = RenameEntryChannels(m_session.Entries(), renames);
    if (entries.Removed.empty()) {
        m_session.ApplyEdit(EditStepName::ChannelList, {}, {}, std::move(edited));
        return true;
    }
    ImportMemoryChange memory;
    memory.Links = m_session.Document().Links;
    RenameChannelLinks(*memory.Links, renames);
    // The selected entry stays selected, changed or not: an entry dialog open on it (F4 there) changes
    // that very entry when it closes.
    ShortText selected;
    if (m_session.SelectedIndex() > -1) {
        selected = SelectedLine();
        const auto at = std::find(entries.Removed.begin(), entries.Removed.end(), selected);
        if (at != entries.Removed.end()) {
            selected = entries.Inserted[static_cast<std::size_t>(at - entries.Removed.begin())];
        }
    }
    m_session.ApplyEdit(EditStepName::ChannelList, std::move(entries.Removed), std::move(entries.Inserted),
                        std::move(edited), -1, std::move(memory));
    m_session.SelectRow(selected.Length() > 0 ? m_session.Entries().Find(selected.View()) : -1);
    return true;
}

void EntryCommands::OfferChannelList(TEntryDialog& dialog) {
    // F4 in an entry dialog edits the channels as in the window, one step of the history of its own.
    dialog.SetChannelListCommand(
        [this]() -> const ChannelTable* { return EditChannelList() ? &m_session.Channels() : nullptr; });
}
