// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/edithistory.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "platform/errorreport.h"
#include "support/failure.h"
#include "ui/session/entrylistmodel.h"

namespace {

// A step with more lines than this changes the list in one go and has the views start afresh, rather
// than telling them of every row.
constexpr std::size_t BulkLines = 512;

std::vector<std::string> Texts(const std::vector<ShortText>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const ShortText& line : lines) {
        texts.push_back(line.Str());
    }
    return texts;
}

std::vector<std::string> TableLines(const ChannelTable& table) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i) {
        lines.emplace_back(table.LineView(i));
    }
    return lines;
}

template <class Change> void RunEdit(const TEditTarget& target, std::size_t lines, Change&& change) {
    if (lines > BulkLines) {
        target.Model->ChangeAll([&] { change(); });
    } else {
        change();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Entry lines.

// Inserts and removes lines through the model, or on the list itself inside one reset of the model.
class TEntryLinesCommand::Editor {
public:
    Editor(const TEditTarget& target, bool bulk) : m_target(target), m_bulk(bulk) {}

    int Add(std::string_view line) const {
        const ShortText text(line);
        const int row = m_bulk ? m_target.Entries->Add(text) : m_target.Model->AddLine(text);
        if (row < 0) {
            throw Failure("Unable to insert a line");
        }
        return row;
    }
    void RemoveAt(int row) const {
        if (m_bulk) {
            m_target.Entries->RemoveAt(row);
        } else {
            m_target.Model->RemoveLine(row);
        }
    }
    // The row of the line: the one it was known to stand at, or else looked up.
    int RowOf(std::string_view line, int known) const {
        const EntryList& entries = *m_target.Entries;
        if (known >= 0 && known < entries.Count() && entries.LineView(known) == line) {
            return known;
        }
        const int row = entries.Find(line);
        if (row < 0) {
            throw Failure("The entry " + std::string(line) + " is not in the list");
        }
        return row;
    }
    int Count() const { return m_target.Entries->Count(); }

private:
    const TEditTarget& m_target;
    bool m_bulk;
};

TEntryLinesCommand::TEntryLinesCommand(const TEditTarget& target, const QString& text,
                                       std::vector<ShortText> removed, std::vector<ShortText> inserted,
                                       int removedRow, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_target(target), m_removed(Texts(removed)), m_inserted(Texts(inserted)) {
    if (removedRow >= 0 && !m_removed.empty()) {
        m_removedRows.push_back(removedRow);
    }
}

void TEntryLinesCommand::redo() {
    const Editor edit(m_target, m_removed.size() + m_inserted.size() > BulkLines);
    RunEdit(m_target, m_removed.size() + m_inserted.size(), [&] {
        std::vector<int> removedRows;
        std::vector<int> insertedRows;
        removedRows.reserve(m_removed.size());
        insertedRows.reserve(m_inserted.size());
        try {
            for (std::size_t k = 0; k < m_removed.size(); ++k) {
                const int row = edit.RowOf(m_removed[k], k < m_removedRows.size() ? m_removedRows[k] : -1);
                edit.RemoveAt(row);
                removedRows.push_back(row);
            }
            for (const std::string& line : m_inserted) {
                insertedRows.push_back(edit.Add(line));
            }
        } catch (...) {
            // Half a step is no step: the list goes back to what it was.
            for (std::size_t k = insertedRows.size(); k-- > 0;) {
                edit.RemoveAt(insertedRows[k]);
            }
            for (std::size_t k = removedRows.size(); k-- > 0;) {
                edit.Add(m_removed[k]);
            }
            throw;
        }
        m_removedRows = std::move(removedRows);
        m_insertedRows = std::move(insertedRows);
    });
    if (!m_inserted.empty()) {
        m_target.EntriesChanged(m_insertedRows.back());
    } else if (!m_removed.empty()) {
        m_target.EntriesChanged(std::min(m_removedRows.back(), edit.Count() - 1));
    }
}

void TEntryLinesCommand::undo() {
    const Editor edit(m_target, m_removed.size() + m_inserted.size() > BulkLines);
    int restored = -1;
    RunEdit(m_target, m_removed.size() + m_inserted.size(), [&] {
        for (std::size_t k = m_inserted.size(); k-- > 0;) {
            const int row = edit.RowOf(m_inserted[k], m_insertedRows[k]);
            edit.RemoveAt(row);
            m_insertedRows[k] = row;
        }
        for (std::size_t k = m_removed.size(); k-- > 0;) {
            restored = edit.Add(m_removed[k]);
        }
    });
    if (!m_removed.empty()) {
        m_target.EntriesChanged(restored);
    } else if (!m_inserted.empty()) {
        m_target.EntriesChanged(std::min(m_insertedRows.front(), edit.Count() - 1));
    }
}

QString EditStepName::OnEntries(const char* command, int count) {
    return QStringLiteral("%1 %2 entries").arg(QString::fromLatin1(command)).arg(count);
}

// ---------------------------------------------------------------------------------------------------
// Runs of rows.

TEntryRowsCommand::TEntryRowsCommand(const TEditTarget& target, const QString& text, std::vector<RowRun> runs,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), m_target(target), m_runs(std::move(runs)) {}

void TEntryRowsCommand::redo() {
    if (m_runs.empty()) {
        return;
    }
    m_removed = m_target.Model->TakeRuns(m_runs);
    m_target.EntriesChanged(std::min(m_runs.front().First, m_target.Entries->Count() - 1));
}

void TEntryRowsCommand::undo() {
    if (m_runs.empty()) {
        return;
    }
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(RowsIn(m_runs)));
    for (const RowRun& run : m_runs) {
        for (int row = run.First; row < run.First + run.Count; ++row) {
            rows.push_back(row);
        }
    }
    m_target.Model->PutBack(rows, std::exchange(m_removed, EntryList()));
    m_target.EntriesChanged(m_runs.front().First);
}

// ---------------------------------------------------------------------------------------------------
// The channel table.

TChannelTableCommand::TChannelTableCommand(const TEditTarget& target, const QString& text,
                                           const ChannelTable& before, const ChannelTable& after,
                                           QUndoCommand* parent)
    : QUndoCommand(text, parent), m_target(target), m_before(TableLines(before)), m_after(TableLines(after)) {
}

void TChannelTableCommand::Put(const std::vector<std::string>& lines) const {
    std::vector<ShortText> table;
    table.reserve(lines.size());
    for (const std::string& line : lines) {
        table.emplace_back(line);
    }
    // The lines come from a table, so its rules keep every one of them in its order.
    m_target.Channels->Assign(table);
    m_target.ChannelsChanged();
}

void TChannelTableCommand::redo() {
    Put(m_after);
}

void TChannelTableCommand::undo() {
    Put(m_before);
}

TImportMemoryCommand::TImportMemoryCommand(const TEditTarget& target, const QString& text,
                                           ImportMemoryChange after, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_target(target), m_other(std::move(after)) {}

void TImportMemoryCommand::Swap() {
    if (m_other.Links) {
        std::swap(*m_target.Links, *m_other.Links);
    }
    if (m_other.History) {
        std::swap(*m_target.History, *m_other.History);
    }
}

void TImportMemoryCommand::redo() {
    Swap();
}

void TImportMemoryCommand::undo() {
    Swap();
}

std::unique_ptr<QUndoCommand> MakeEditStep(const TEditTarget& target, const QString& text,
                                           std::vector<ShortText> removed, std::vector<ShortText> inserted,
                                           const ChannelTable* channels, int removedRow,
                                           ImportMemoryChange memory) {
    const bool lines = !removed.empty() || !inserted.empty();
    const bool remembers = memory.Links || memory.History;
    if (!lines && channels == nullptr) {
        return nullptr;
    }
    if (!lines && !remembers) {
        return std::make_unique<TChannelTableCommand>(target, text, *target.Channels, *channels);
    }
    if (channels == nullptr && !remembers) {
        return std::make_unique<TEntryLinesCommand>(target, text, std::move(removed), std::move(inserted),
                                                    removedRow);
    }
    // All in one step: the table first, so that undo takes back the lines first; what imports remember
    // last, so that lines the list cannot take leave it as it was.
    auto step = std::make_unique<QUndoCommand>(text);
    if (channels != nullptr) {
        new TChannelTableCommand(target, text, *target.Channels, *channels, step.get());
    }
    if (lines) {
        new TEntryLinesCommand(target, text, std::move(removed), std::move(inserted), removedRow, step.get());
    }
    if (remembers) {
        new TImportMemoryCommand(target, text, std::move(memory), step.get());
    }
    return step;
}

// ---------------------------------------------------------------------------------------------------
// The history.

TEditHistory::TEditHistory(QWidget* window) : QUndoStack(window), m_window(window) {
    UndoAction = createUndoAction(this, QStringLiteral("&Undo"));
    RedoAction = createRedoAction(this, QStringLiteral("&Redo"));
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The actions run the steps under the general error report, and never while a dialog is open.
    disconnect(UndoAction, &QAction::triggered, this, nullptr);
    disconnect(RedoAction, &QAction::triggered, this, nullptr);
    connect(UndoAction, &QAction::triggered, this, [this] {
        RunGuarded(m_window, [this] {
            if (!m_blocked && canUndo()) {
                undo();
            }
        });
    });
    connect(RedoAction, &QAction::triggered, this, [this] {
        RunGuarded(m_window, [this] {
            if (!m_blocked && canRedo()) {
                redo();
            }
        });
    });
    connect(this, &QUndoStack::canUndoChanged, this, &TEditHistory::UpdateActions);
    connect(this, &QUndoStack::canRedoChanged, this, &TEditHistory::UpdateActions);
    connect(this, &QUndoStack::indexChanged, this, [this] {
        if (!m_resetting) {
            emit Moved(isClean());
        }
    });
    window->installEventFilter(this);
}

TEditHistory::~TEditHistory() {
    // The stack empties itself as it goes and tells of it, when this part of it and the window it
    // would tell are already gone.
    disconnect(this, nullptr, nullptr, nullptr);
}

void TEditHistory::Push(std::unique_ptr<QUndoCommand> step) {
    push(step.get());
    step.release(); // the stack owns it now
}

void TEditHistory::Reset() {
    m_resetting = true;
    clear();
    m_resetting = false;
}

void TEditHistory::UpdateActions() {
    UndoAction->setEnabled(canUndo() && !m_blocked);
    RedoAction->setEnabled(canRedo() && !m_blocked);
}

bool TEditHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window &&
        (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)) {
        m_blocked = event->type() == QEvent::WindowBlocked;
        UpdateActions();
    }
    return QUndoStack::eventFilter(watched, event);
}

// Here rather than in the folder's shared meta-object file, so that the unit links on its own.
#include "moc_edithistory.cpp"
