// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's list: a list view whose rows all have the height and width of the first, placed
// one below the other, so that nothing about the list is worked out row by row. A list of a million
// entries is laid out, scrolled and painted in the time its visible rows take.

#include <QListView>

class TEntryListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEntryListView)
public:
    explicit TEntryListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    // One range from the first row to the last: Qt's list view would look at every row for hidden ones.
    void selectAll() override;

protected:
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Coming back to the list (at the start, after a dialog, after Go to now from the menu), a screen
    // reader is told the current row, not only the list.
    void focusInEvent(QFocusEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    int RowCount() const;
    // The first row at the top of the viewport, and how many rows fit into it wholly (at least one).
    int TopRow() const;
    int RowsPerPage() const;
    // The row at a height in the viewport, or -1 above or below the rows.
    int RowAt(int y) const;
    void TellRowToAccessibility(const QModelIndex& index, bool asFocus);

    int m_rowHeight = 1;
    int m_rowWidth = 0;
};
