// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/listsession.h"

#include <QItemSelectionModel>
#include <QWidget>

#include "ui/session/entrylistmodel.h"
#include "ui/session/overlapwatch.h"
#include "ui/session/rowselection.h"

ListSession::ListSession(QWidget& window)
    : QObject(&window), m_window(window), m_model(new EntryListModel(m_document.Entries, this)),
      // Before any view, so that a view that repaints at once already finds the rows' clashes.
      m_overlaps(new OverlapWatch(m_document.Entries, *m_model, this)),
      m_selection(new QItemSelectionModel(m_model, this)), m_target{&m_document.Entries,
                                                                    m_model,
                                                                    &m_document.Channels,
                                                                    [this](int row) { SelectRow(row); },
                                                                    [this] { emit Changed(); },
                                                                    &m_document.Links,
                                                                    &m_document.History},
      m_history(new TEditHistory(&window)) {
    m_model->SetOverlaps(m_overlaps);
    connect(m_history, &TEditHistory::Moved, this, [this](bool clean) { m_document.Modified = !clean; });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(m_model, signal, this, &ListSession::Changed);
    }
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset drops the selection without a word.
        emit Changed();
        emit SelectionChanged();
    });
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ListSession::SelectionChanged);
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &ListSession::SelectionChanged);
}

ListSession::~ListSession() {
    // The history's steps point into the document: they go first.
    delete m_history;
}

void ListSession::SetDataFile(ShortText path) {
    m_dataFile = path;
    emit DataFileChanged();
}

int ListSession::SelectedIndex() const {
    return ChosenRow(*m_selection);
}

int ListSession::SelectedCount() const {
    return ::SelectedCount(*m_selection);
}

std::vector<RowRun> ListSession::SelectedRuns() const {
    return ::SelectedRuns(*m_selection);
}

bool ListSession::IsRowSelected(int row) const {
    return row >= 0 && m_selection->isRowSelected(row);
}

void ListSession::SelectRow(int row) {
    if (row < 0) {
        m_selection->clear();
        return;
    }
    m_selection->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    emit RowSelected(row);
}

void ListSession::ApplyEdit(const QString& step, std::vector<ShortText> removed,
                            std::vector<ShortText> inserted, std::optional<ChannelTable> channels,
                            int removedRow, ImportMemoryChange memory) {
    const ChannelTable* after = channels ? &*channels : nullptr;
    if (auto edit = MakeEditStep(m_target, step, std::move(removed), std::move(inserted), after, removedRow,
                                 std::move(memory))) {
        m_history->Push(std::move(edit));
    }
}

void ListSession::RemoveRows(const QString& step, std::vector<RowRun> runs) {
    if (!runs.empty()) {
        m_history->Push(std::make_unique<TEntryRowsCommand>(m_target, step, std::move(runs)));
    }
}

void ListSession::AddImportedEntries(const CompactLines& lines, const std::vector<ShortText>& newChannelLines,
                                     const QString& step, std::vector<ShortText> movedFrom,
                                     ChannelLinks links, ImportHistory history) {
    if (lines.empty()) {
        // Nothing the user could take back: only programmes found in the list already are noted.
        m_document.Links = std::move(links);
        m_document.History = std::move(history);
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
    std::vector<ShortText> inserted;
    inserted.reserve(lines.size());
    for (std::size_t i = lines.size(); i-- > 0;) {
        inserted.push_back(lines[i]);
    }
    ApplyEdit(step, std::move(movedFrom), std::move(inserted), std::move(channels), -1,
              ImportMemoryChange{std::move(links), std::move(history)});
}

// Here rather than in the folder's shared meta-object file, so that the unit links on its own.
#include "moc_listsession.cpp"
