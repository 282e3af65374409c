// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry list as the main window's list view sees it: one row per entry line, shown as its display
// line, and the delegate that draws a row the way the old owner-drawn list did.

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <functional>
#include <span>
#include <string_view>

#include "model/entrylist.h"
#include "support/shorttext.h"
#include "ui/session/settings.h"

class NowWatch;
class OverlapWatch;

class EntryListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryListModel)
public:
    // The list stays owned by the document.
    explicit EntryListModel(EntryList& entries, QObject* parent = nullptr);

    // The index of a row without the generic checks: the list view asks for every row at each layout.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Adds the line at its sorted place and tells the views; returns its row.
    int AddLine(ShortText line);
    void RemoveLine(int row);
    // Removes runs of rows (ascending) and puts lines back at rows (ascending), as EntryList does: the
    // views hear of one removal or insertion per run, or of one reset when the runs are many.
    void RemoveRuns(std::span<const RowRun> runs);
    void InsertAtRows(std::span<const int> rows, std::span<const std::string_view> lines);
    // The same by EntryList::TakeRuns and PutBack: the removed lines move out and back in.
    EntryList TakeRuns(std::span<const RowRun> runs);
    void PutBack(std::span<const int> rows, EntryList taken);
    // Runs a change of the whole list (load, New), telling the views also when the change fails.
    void ChangeAll(const std::function<void()>& change);

    // Rows that clash are told by this from now on: their accessible description and their drawing.
    void SetOverlaps(const OverlapWatch* overlaps) { m_overlaps = overlaps; }
    bool IsOverlapping(int row) const;
    // Rows on air now are told by this from now on, as clashes are.
    void SetNowWatch(const NowWatch* now) { m_now = now; }
    bool IsOnAir(int row) const;
    // Whether the display lines show each entry's duration; the views are laid out again by their owner.
    void SetShowDuration(bool show) { m_showDuration = show; }
    // Where the record mark stands in the display line (0-based).
    int DisplayMarkColumn() const;

    ShortText DisplayLine(int row) const;
    // The length of the longest display line, for the list's sideways scrolling.
    int LongestDisplayLength() const;

private:
    void MeasureAll();

    EntryList& m_entries;
    bool m_showDuration = true;
    int m_longestLine = 0;
    const OverlapWatch* m_overlaps = nullptr;
    const NowWatch* m_now = nullptr;
};

// ListBoxDrawItem: fills the row, then draws the display line in one piece at the row's top-left
// corner in the list font and colour (the highlight colours for the selected row).
class EntryRowDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryRowDelegate)
public:
    // The font and the row height are the main window's, read at every drawing.
    EntryRowDelegate(const EntryListModel& model, const TListFont& font, const int& rowHeight,
                     QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintOverlap(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintOnAir(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const EntryListModel& m_model;
    const TListFont& m_font;
    const int& m_rowHeight;
};
