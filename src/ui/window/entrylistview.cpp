// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/entrylistview.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <climits>

TEntryListView::TEntryListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
}

int TEntryListView::RowCount() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int TEntryListView::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    return verticalScrollMode() == ScrollPerItem ? value * m_rowHeight : value;
}

int TEntryListView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int TEntryListView::TopRow() const {
    return verticalOffset() / m_rowHeight;
}

int TEntryListView::RowsPerPage() const {
    return std::max(1, viewport()->height() / m_rowHeight);
}

int TEntryListView::RowAt(int y) const {
    if (y < 0) {
        return -1;
    }
    const long long row = (static_cast<long long>(y) + verticalOffset()) / m_rowHeight;
    return row < RowCount() ? static_cast<int>(row) : -1;
}

void TEntryListView::doItemsLayout() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = RowCount() > 0 ? model()->index(0, 0, rootIndex()) : QModelIndex();
    const QSize size = first.isValid() && itemDelegate() != nullptr ? itemDelegate()->sizeHint(option, first)
                                                                    : QSize(0, fontMetrics().height());
    m_rowHeight = std::max(1, size.height());
    m_rowWidth = std::max(0, size.width());
    // Qt's list view would place every row here; the rows of this one are placed by arithmetic.
    QAbstractItemView::doItemsLayout();
}

void TEntryListView::selectAll() {
    const int count = RowCount();
    if (selectionModel() == nullptr || count == 0 || selectionMode() == NoSelection ||
        selectionMode() == SingleSelection) {
        return;
    }
    selectionModel()->select(
        QItemSelection(model()->index(0, 0, rootIndex()), model()->index(count - 1, 0, rootIndex())),
        QItemSelectionModel::ClearAndSelect);
}

void TEntryListView::updateGeometries() {
    const int count = RowCount();
    const int visible = RowsPerPage();
    QScrollBar* vertical = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        vertical->setRange(0, std::max(0, count - visible));
        vertical->setSingleStep(1);
        vertical->setPageStep(visible);
    } else {
        const long long height = static_cast<long long>(count) * m_rowHeight;
        vertical->setRange(
            0, static_cast<int>(std::clamp<long long>(height - viewport()->height(), 0, INT_MAX)));
        vertical->setSingleStep(m_rowHeight);
        vertical->setPageStep(viewport()->height());
    }
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_rowWidth - viewport()->width()));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    horizontal->setPageStep(viewport()->width());
    QAbstractItemView::updateGeometries();
}

QSize TEntryListView::viewportSizeHint() const {
    const long long height = static_cast<long long>(RowCount()) * m_rowHeight;
    return {m_rowWidth, static_cast<int>(std::min<long long>(height, INT_MAX))};
}

QRect TEntryListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) {
        return {};
    }
    // As in Qt's own list, a row reaches across the whole viewport when the viewport is the wider.
    const long long top = static_cast<long long>(index.row()) * m_rowHeight - verticalOffset();
    return {-horizontalOffset(), static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2)),
            std::max(m_rowWidth, viewport()->width()), m_rowHeight};
}

QModelIndex TEntryListView::indexAt(const QPoint& point) const {
    const int row = RowAt(point.y());
    return row >= 0 ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void TEntryListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    const int top = TopRow();
    const int visible = RowsPerPage();
    int newTop = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top) {
            newTop = row;
        } else if (row >= top + visible) {
            newTop = row - visible + 1;
        }
        break;
    case PositionAtTop:
        newTop = row;
        break;
    case PositionAtBottom:
        newTop = row - visible + 1;
        break;
    case PositionAtCenter:
        newTop = row - visible / 2;
        break;
    }
    newTop = std::max(newTop, 0);
    verticalScrollBar()->setValue(verticalScrollMode() == ScrollPerItem ? newTop : newTop * m_rowHeight);
}

QModelIndex TEntryListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return model()->index(cursorAction == MoveEnd ? count - 1 : 0, 0, rootIndex());
    }
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= RowsPerPage();
        break;
    case MovePageDown:
        row += RowsPerPage();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // One column: sideways keys move the text, not the row.
        horizontalScrollBar()->triggerAction(cursorAction == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                      : QAbstractSlider::SliderSingleStepAdd);
        break;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

void TEntryListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (selectionModel() == nullptr || RowCount() == 0) {
        return;
    }
    const QRect area = rect.normalized();
    const int first = RowAt(std::max(area.top(), 0));
    if (first < 0) {
        return;
    }
    int last = RowAt(area.bottom());
    if (last < 0) {
        last = RowCount() - 1;
    }
    selectionModel()->select(
        QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())), command);
}

QRegion TEntryListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() == rootIndex() && range.left() == 0) {
            const QRect top = visualRect(model()->index(range.top(), 0, rootIndex()));
            const QRect bottom = visualRect(model()->index(range.bottom(), 0, rootIndex()));
            region += top.united(bottom).intersected(viewport()->rect());
        }
    }
    return region;
}

void TEntryListView::scrollContentsBy(int dx, int dy) {
    QAbstractItemView::scrollContentsBy(dx, dy);
}

void TEntryListView::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const QRect area = event->rect();
    const int first = RowAt(std::max(area.top(), 0));
    if (first < 0) {
        return;
    }
    const int last = std::min(RowCount() - 1, first + area.height() / m_rowHeight + 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = state;
        if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void TEntryListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void TEntryListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    scheduleDelayedItemsLayout();
}

void TEntryListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    scheduleDelayedItemsLayout();
}

void TEntryListView::TellRowToAccessibility(const QModelIndex& index, bool asFocus) {
    if (!QAccessible::isActive() || !index.isValid()) {
        return;
    }
    QAccessibleEvent event(this, asFocus ? QAccessible::Focus : QAccessible::SelectionAdd);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void TEntryListView::focusInEvent(QFocusEvent* event) {
    QAbstractItemView::focusInEvent(event);
    // After the focus event of the list itself, which the widget's focus change sends next.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                TellRowToAccessibility(currentIndex(), true);
        },
        Qt::QueuedConnection);
}

void TEntryListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        TellRowToAccessibility(current, true);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void TEntryListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (!selected.isEmpty()) {
        // The first row of the first range: a selection of a million rows is not made into indexes.
        TellRowToAccessibility(selected.constFirst().topLeft(), false);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}
