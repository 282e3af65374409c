// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list being worked on: the document, its model, its edit history, the selection, the clashes, the
// data file's name and today. Every unit that works on the list takes this and hears of its changes.

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "model/channeltable.h"
#include "model/compactlines.h"
#include "model/entrylist.h"
#include "model/scheduledocument.h"
#include "support/shorttext.h"
#include "ui/session/edithistory.h"

class EntryListModel;
class OverlapWatch;
class QItemSelectionModel;
class QWidget;

class ListSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSession)
public:
    // window: the parent of the questions about the list, whose dialogs grey Undo and Redo.
    explicit ListSession(QWidget& window);
    ~ListSession() override;

    QWidget& Window() const { return m_window; }
    ScheduleDocument& Document() { return m_document; }
    const ScheduleDocument& Document() const { return m_document; }
    const EntryList& Entries() const { return m_document.Entries; }
    const ChannelTable& Channels() const { return m_document.Channels; }
    bool Modified() const { return m_document.Modified; }
    EntryListModel& Model() const { return *m_model; }
    TEditHistory& History() const { return *m_history; }
    QItemSelectionModel& Selection() const { return *m_selection; }
    OverlapWatch& Overlaps() const { return *m_overlaps; }

    // The data file the list was read from or saved to, empty for a new list.
    ShortText DataFile() const { return m_dataFile; }
    void SetDataFile(ShortText path);
    // Today as an entry's date: the date a new entry and Delete past entries start with.
    ShortText Today() const { return m_today; }
    void SetToday(ShortText today) { m_today = today; }

    // The row a command on one entry works on (see ChosenRow); -1 when none is selected.
    int SelectedIndex() const;
    int SelectedCount() const;
    std::vector<RowRun> SelectedRuns() const;
    bool IsRowSelected(int row) const;
    // Selects the row alone and makes it the current one (-1: nothing selected); the views bring it
    // into sight.
    void SelectRow(int row);

    // One step of the history that replaces the removed lines by the inserted ones and, when given,
    // the channel table by channels and what imports remember by memory; it selects the last inserted
    // line. removedRow is the row of the first removed line when known (the selected row).
    void ApplyEdit(const QString& step, std::vector<ShortText> removed, std::vector<ShortText> inserted,
                   std::optional<ChannelTable> channels = std::nullopt, int removedRow = -1,
                   ImportMemoryChange memory = {});
    // One step of the history that removes the runs of rows (in list order).
    void RemoveRows(const QString& step, std::vector<RowRun> runs);
    // Entries taken from a guide, with the channel lines made for them: the lines (in list order) are
    // added as one step named step, the first one selected; movedFrom, the entries of programmes the
    // guide moved, are removed in the same step. links and history, what the list remembers after the
    // import, come in with the step and go with its undo; with no line to add they come in alone.
    void AddImportedEntries(const CompactLines& lines, const std::vector<ShortText>& newChannelLines,
                            const QString& step, std::vector<ShortText> movedFrom, ChannelLinks links,
                            ImportHistory history);

signals:
    // The entries or the channel table changed (an edit, a load, New).
    void Changed();
    // Other rows are selected, or another row is the current one.
    void SelectionChanged();
    // The list has another data file (or none): opened, saved under a new name, or a new list.
    void DataFileChanged();
    // A row the program selected, for the views to scroll to.
    void RowSelected(int row);

private:
    QWidget& m_window;
    ScheduleDocument m_document;
    EntryListModel* m_model;
    OverlapWatch* m_overlaps;
    QItemSelectionModel* m_selection;
    TEditTarget m_target;
    TEditHistory* m_history;
    ShortText m_dataFile;
    ShortText m_today;
};
