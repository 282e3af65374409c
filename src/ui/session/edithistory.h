// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's edit history: every change of the entry list or the channel table is one step on a
// QUndoStack that can be taken back and done again. A step keeps only the lines it changed.

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/channellinks.h"
#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/importhistory.h"
#include "support/shorttext.h"

class EntryListModel;
class QAction;
class QWidget;

// The names the steps carry; the Edit menu shows them behind "Undo" and "Redo".
namespace EditStepName {
inline const QString AddEntry = QStringLiteral("Add entry");
inline const QString ChangeEntry = QStringLiteral("Change entry");
inline const QString DeleteEntry = QStringLiteral("Delete entry");
inline const QString CutEntry = QStringLiteral("Cut entry");
inline const QString PasteEntry = QStringLiteral("Paste entry");
inline const QString RepeatEntry = QStringLiteral("Repeat entry");
inline const QString ChannelList = QStringLiteral("Channel list");
inline const QString DeletePastEntries = QStringLiteral("Delete past entries");
// "Delete 3 entries", "Cut 3 entries", "Paste 3 entries": a command on several entries at once.
QString OnEntries(const char* command, int count);
} // namespace EditStepName

// What the steps work on, and what the window does after one has run. It must outlive the steps.
struct TEditTarget {
    EntryList* Entries = nullptr;
    // The entry list is changed through its model, so that the views and observers hear of it.
    EntryListModel* Model = nullptr;
    ChannelTable* Channels = nullptr;
    // After a change of the entry list: select this row (-1: none) and bring the commands up to date.
    std::function<void(int row)> EntriesChanged;
    // After a change of the channel table: redraw the list and bring the commands up to date.
    std::function<void()> ChannelsChanged;
    // What imports remember beside the list; a step that changes them takes its change back on undo.
    ChannelLinks* Links = nullptr;
    ImportHistory* History = nullptr;
};

// What a step changes of what imports remember: each part given is what it is after the step.
struct ImportMemoryChange {
    std::optional<ChannelLinks> Links;
    std::optional<ImportHistory> History;
};

// Replaces some lines of the entry list by others: redo removes the removed lines and inserts the
// inserted ones at their sorted places, undo does the opposite, so the list comes back byte for byte.
// After redo the last inserted line is selected (after a pure removal, the row that took the removed
// line's place, or the new last row); after undo the first removed line (after undoing a pure insertion,
// the row the Delete rule picks).
class TEntryLinesCommand final : public QUndoCommand {
public:
    // removedRow: the row of the first removed line when the caller knows it (the selected row), so
    // that of equal lines that very row goes; every other removed line is looked up in the list.
    TEntryLinesCommand(const TEditTarget& target, const QString& text, std::vector<ShortText> removed,
                       std::vector<ShortText> inserted, int removedRow = -1, QUndoCommand* parent = nullptr);

    // Throws Failure when the list cannot take a line or a removed line is not in it; the list is
    // then as it was before.
    void redo() override;
    void undo() override;

private:
    class Editor;

    const TEditTarget& m_target;
    std::vector<std::string> m_removed;
    std::vector<std::string> m_inserted;
    // Where the lines stood when the step was last done; the history brings the list back to exactly
    // that state before the step runs again.
    std::vector<int> m_removedRows;
    std::vector<int> m_insertedRows;
};

// Removes runs of rows of the entry list in one go; undo puts the lines back where they stood. Unlike
// TEntryLinesCommand it never looks a line up, so a million rows cost one pass over the list, and the
// whole list moves out and back in without a copy. After
// redo the row that took the first removed row's place is selected (or the new last row), after undo
// the first restored row.
class TEntryRowsCommand final : public QUndoCommand {
public:
    TEntryRowsCommand(const TEditTarget& target, const QString& text, std::vector<RowRun> runs,
                      QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    const TEditTarget& m_target;
    std::vector<RowRun> m_runs;
    // While the step is done: the lines it removed, in list order.
    EntryList m_removed;
};

// Replaces the whole channel table: redo puts in the lines after, undo the lines before.
class TChannelTableCommand final : public QUndoCommand {
public:
    TChannelTableCommand(const TEditTarget& target, const QString& text, const ChannelTable& before,
                         const ChannelTable& after, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void Put(const std::vector<std::string>& lines) const;

    const TEditTarget& m_target;
    std::vector<std::string> m_before;
    std::vector<std::string> m_after;
};

// Puts in the channel links and the import history a step leaves; undo brings back those before.
// It holds one state of each, the one not in the document: redo and undo swap them.
class TImportMemoryCommand final : public QUndoCommand {
public:
    TImportMemoryCommand(const TEditTarget& target, const QString& text, ImportMemoryChange after,
                         QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void Swap();

    const TEditTarget& m_target;
    ImportMemoryChange m_other;
};

// One step that replaces the removed lines of the entry list by the inserted ones and, when channels is
// given, the channel table by it, and puts in what memory gives; nothing when there is neither a line
// nor the table to change.
std::unique_ptr<QUndoCommand> MakeEditStep(const TEditTarget& target, const QString& text,
                                           std::vector<ShortText> removed, std::vector<ShortText> inserted,
                                           const ChannelTable* channels = nullptr, int removedRow = -1,
                                           ImportMemoryChange memory = {});

// The history itself, with the Edit menu's Undo and Redo actions. The actions name the step they take
// back or do again, are greyed when there is none, and also while a dialog of the window is open.
// Moved tells whether the list and the table are now as they were last loaded or saved.
class TEditHistory final : public QUndoStack {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditHistory)
public:
    explicit TEditHistory(QWidget* window);
    ~TEditHistory() override;

    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;

    // Runs the step and keeps it. A step that fails on its first run is dropped and its failure goes on.
    void Push(std::unique_ptr<QUndoCommand> step);
    // Empties the history; the present state counts as the one last loaded or saved. Moved is not told.
    void Reset();

signals:
    void Moved(bool clean);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateActions();

    QWidget* m_window;
    bool m_blocked = false;
    bool m_resetting = false;
};
