// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/entrycommands.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "channels/Zorvcadd.h"
#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "channels/Zorvechn.h"
#include "model/entryline.h"
#include "model/scheduledocument.h"
#include "platform/clipboardtext.h"
#include "platform/firstuse.h"
#include "platform/messagebox.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/ZORVedel.h"
#include "ui/dialogs/entrydialog.h"
#include "ui/session/listhost.h"
#include "ui/session/overlapwatch.h"
#include "ui/session/rowselection.h"

EntryCommands::EntryCommands(ListHost& host, ScheduleDocument& document, TEditTarget target,
                             const QAbstractItemView& list, const OverlapWatch& overlaps,
                             const ShortText& today, const bool& showHints, QObject* parent)
    : QObject(parent), m_host(host), m_document(document), m_target(std::move(target)), m_list(list),
      m_overlaps(overlaps), m_today(today), m_showHints(showHints),
      m_history(new TEditHistory(&host.HostWindow())) {
    connect(m_history, &TEditHistory::Moved, this, [this](bool clean) { m_document.Modified = !clean; });
}

TDlgAdd& EntryCommands::AddDialog() {
    return MadeOnFirstUse(m_addDialog, [this] {
        auto* dialog = new TDlgAdd(&m_host.HostWindow());
        dialog->SetOverlapText([this](ShortText line) { return m_overlaps.DialogText(line, -1); });
        OfferChannelList(*dialog);
        return dialog;
    });
}

TDlgChange& EntryCommands::ChangeDialog() {
    return MadeOnFirstUse(m_changeDialog, [this] {
        auto* dialog = new TDlgChange(&m_host.HostWindow());
        dialog->SetOverlapText(
            [this](ShortText line) { return m_overlaps.DialogText(line, m_host.SelectedIndex()); });
        OfferChannelList(*dialog);
        return dialog;
    });
}

TDlgDelete& EntryCommands::DeleteDialog() {
    return MadeOnFirstUse(m_deleteDialog, [this] { return new TDlgDelete(&m_host.HostWindow()); });
}

TDlgChnList& EntryCommands::ChannelListDialog() {
    return MadeOnFirstUse(m_channelListDialog, [this] {
        QWidget* window = &m_host.HostWindow();
        return new TDlgChnList(*new TDlgChnAdd(window), *new TDlgChnChg(window), *new TDlgChnDel(window),
                               window);
    });
}

ShortText EntryCommands::SelectedLine() const {
    return m_document.Entries.Line(m_host.SelectedIndex());
}

bool EntryCommands::CanChange() const {
    return m_host.SelectedIndex() > -1;
}
bool EntryCommands::CanDelete() const {
    return m_host.SelectedIndex() > -1;
}
bool EntryCommands::CanCut() const {
    const int index = m_host.SelectedIndex();
    return index >= 0 && m_list.selectionModel()->isRowSelected(index);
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

void EntryCommands::ApplyEdit(const QString& step, std::vector<ShortText> removed,
                              std::vector<ShortText> inserted, std::optional<ChannelTable> channels,
                              int removedRow) {
    const ChannelTable* after = channels ? &*channels : nullptr;
    if (auto edit =
            MakeEditStep(m_target, step, std::move(removed), std::move(inserted), after, removedRow)) {
        m_history->Push(std::move(edit));
    }
}

void EntryCommands::RemoveRows(const QString& step, std::vector<RowRun> runs) {
    if (!runs.empty()) {
        m_history->Push(std::make_unique<TEntryRowsCommand>(m_target, step, std::move(runs)));
    }
}

void EntryCommands::InsertEntry(ShortText line, const QString& step) {
    // The step selects the new row, and the history sets Modified.
    ApplyEdit(step.isEmpty() ? EditStepName::AddEntry : step, {}, {line});
}

void EntryCommands::DeleteSelectedEntry(const QString& step) {
    // The step removes the selected row and selects by the neighbour rule of the old list, on full-width
    // indexes: a list here can hold more rows than a 16-bit index reaches.
    const int index = m_host.SelectedIndex();
    ApplyEdit(step.isEmpty() ? EditStepName::DeleteEntry : step, {m_document.Entries.Line(index)}, {},
              std::nullopt, index);
}

void EntryCommands::AddImportedEntries(const std::vector<ShortText>& lines,
                                       const std::vector<ShortText>& newChannelLines, const QString& step) {
    if (lines.empty()) {
        return;
    }
    std::optional<ChannelTable> channels;
    if (!newChannelLines.empty()) {
        channels = m_document.Channels;
        for (const ShortText& line : newChannelLines) {
            channels->Add(line);
        }
    }
    // The step selects the line it inserts last: in reverse list order, the first new entry.
    ApplyEdit(step, {}, std::vector<ShortText>(lines.rbegin(), lines.rend()), std::move(channels));
}

void EntryCommands::AddClick() {
    TDlgAdd& dialog = AddDialog();
    dialog.Preset(m_today, m_document.Channels);
    if (!RunEntryDialog(dialog)) {
        return;
    }
    InsertEntry(ComposeEntryFromDialog(dialog));
    m_host.UpdateCommands();
}

void EntryCommands::ChangeClick() {
    if (!CanChange()) {
        return;
    }
    TDlgChange& dialog = ChangeDialog();
    dialog.Preset(SelectedLine(), m_document.Channels);
    if (!RunEntryDialog(dialog)) {
        return;
    }
    const int index = m_host.SelectedIndex();
    ApplyEdit(EditStepName::ChangeEntry, {m_document.Entries.Line(index)}, {ComposeEntryFromDialog(dialog)},
              std::nullopt, index);
    m_host.UpdateCommands();
}

void EntryCommands::DeleteClick() {
    if (!CanDelete()) {
        return;
    }
    if (SelectedCount(*m_list.selectionModel()) > 1) {
        DeleteSeveral("Delete", true);
        return;
    }
    TDlgDelete& dialog = DeleteDialog();
    dialog.Preset(SelectedLine(), m_document.Channels);
    if (dialog.exec() == QDialog::Accepted) {
        DeleteSelectedEntry();
    }
}

void EntryCommands::DeleteSeveral(const char* command, bool ask) {
    std::vector<RowRun> runs = SelectedRuns(*m_list.selectionModel());
    const int count = RowsIn(runs);
    if (ask && AskYesNoDefaultYes(&m_host.HostWindow(), QStringLiteral("Delete %1 entries?").arg(count)) !=
                   MsgAnswer::Yes) {
        return;
    }
    RemoveRows(EditStepName::OnEntries(command, count), std::move(runs));
}

void EntryCommands::CopySeveral() const {
    std::vector<int> rows;
    for (const RowRun& run : SelectedRuns(*m_list.selectionModel())) {
        for (int row = run.First; row < run.First + run.Count; ++row) {
            rows.push_back(row);
        }
    }
    WriteClipboardLines(static_cast<int>(rows.size()), [this, &rows](int k) {
        return MakeClipboardText(m_document.Entries.Line(rows[static_cast<std::size_t>(k)]));
    });
}

void EntryCommands::CopyEntry() {
    if (!CanCopy()) {
        return;
    }
    if (SelectedCount(*m_list.selectionModel()) > 1) {
        CopySeveral();
    } else {
        WriteClipboardText(MakeClipboardText(SelectedLine()));
    }
}

void EntryCommands::CutEntry() {
    if (!CanCut()) {
        return;
    }
    if (SelectedCount(*m_list.selectionModel()) > 1) {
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
    m_host.UpdateCommands();
}

void EntryCommands::PasteSeveral(const std::vector<ShortText>& texts) {
    // The step selects the line it inserts last: in reverse order, the first pasted entry.
    std::vector<ShortText> lines;
    lines.reserve(texts.size());
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        lines.push_back(EntryFromClipboardText(*text));
    }
    const QString step = EditStepName::OnEntries("Paste", static_cast<int>(lines.size()));
    ApplyEdit(step, {}, std::move(lines));
    m_host.UpdateCommands();
}

void EntryCommands::RepeatEntry() {
    if (!CanRepeat()) {
        return;
    }
    InsertEntry(SelectedLine(), EditStepName::RepeatEntry);
    m_host.UpdateCommands();
}

void EntryCommands::ChannelListClick() {
    EditChannelList();
}

bool EntryCommands::EditChannelList() {
    // The dialog edits a copy, so that the whole of its changes is one step.
    ChannelTable edited = m_document.Channels;
    if (!ChannelListDialog().EditChannels(edited, m_showHints)) {
        return false;
    }
    ApplyEdit(EditStepName::ChannelList, {}, {}, std::move(edited));
    return true;
}

void EntryCommands::OfferChannelList(TEntryDialog& dialog) {
    // F4 in an entry dialog edits the channels as in the window, one step of the history of its own.
    dialog.SetChannelListCommand(
        [this]() -> const ChannelTable* { return EditChannelList() ? &m_document.Channels : nullptr; });
}
