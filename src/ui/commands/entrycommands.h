// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that change the entries: Add, Change, Delete, Cut, Copy, Paste, Repeat, the channel
// list and lines imported from a guide, each one step of the edit history, with their dialogs and the
// checks of whether they are available. Delete, Cut and Copy take every selected row, Paste every
// entry line of the clipboard; Change and Repeat the chosen row (see ChosenRow).

#include <QObject>
#include <optional>
#include <vector>

#include "model/channeltable.h"
#include "support/shorttext.h"
#include "ui/session/edithistory.h"

class ListHost;
class OverlapWatch;
class QAbstractItemView;
struct ScheduleDocument;
class TDlgAdd;
class TDlgChange;
class TDlgChnList;
class TDlgDelete;
class TEntryDialog;

class EntryCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryCommands)
public:
    // today is the date a new entry starts with; showHints whether the channel list shows its hints.
    EntryCommands(ListHost& host, ScheduleDocument& document, TEditTarget target,
                  const QAbstractItemView& list, const OverlapWatch& overlaps, const ShortText& today,
                  const bool& showHints, QObject* parent);

    bool CanChange() const;
    bool CanDelete() const;
    bool CanCut() const;
    bool CanCopy() const;
    bool CanRepeat() const;
    bool CanPaste() const;

    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void CutEntry();
    void CopyEntry();
    void PasteEntry();
    void RepeatEntry();
    void ChannelListClick();

    // One step of the history that replaces the removed lines by the inserted ones and, when given,
    // the channel table by channels; it selects the last inserted line. removedRow is the row of the
    // first removed line when known (the selected row).
    void ApplyEdit(const QString& step, std::vector<ShortText> removed, std::vector<ShortText> inserted,
                   std::optional<ChannelTable> channels = std::nullopt, int removedRow = -1);
    // One step of the history that removes the runs of rows (in list order).
    void RemoveRows(const QString& step, std::vector<RowRun> runs);
    // step empty: "Add entry", "Delete entry".
    void InsertEntry(ShortText line, const QString& step = {});
    void DeleteSelectedEntry(const QString& step = {});
    // Entries taken from a guide, with the channel lines made for them: the lines (in list order) are
    // added, the first one selected.
    void AddImportedEntries(const std::vector<ShortText>& lines,
                            const std::vector<ShortText>& newChannelLines, const QString& step);
    TEditHistory* History() const { return m_history; }

private:
    TDlgAdd& AddDialog();
    TDlgChange& ChangeDialog();
    TDlgDelete& DeleteDialog();
    TDlgChnList& ChannelListDialog();
    // The channel list on a copy of the table; true when its changes were taken, as one step.
    bool EditChannelList();
    void OfferChannelList(TEntryDialog& dialog);
    ShortText SelectedLine() const;
    // Several rows selected: their clipboard texts in list order onto the clipboard, and their removal
    // as one step named after the command ("Delete 3 entries"), asked for once when ask is set.
    void CopySeveral() const;
    void DeleteSeveral(const char* command, bool ask);
    void PasteSeveral(const std::vector<ShortText>& texts);

    ListHost& m_host;
    ScheduleDocument& m_document;
    TEditTarget m_target;
    const QAbstractItemView& m_list;
    const OverlapWatch& m_overlaps;
    const ShortText& m_today;
    const bool& m_showHints;
    TEditHistory* m_history;
    TDlgAdd* m_addDialog = nullptr;
    TDlgChange* m_changeDialog = nullptr;
    TDlgDelete* m_deleteDialog = nullptr;
    TDlgChnList* m_channelListDialog = nullptr;
};
