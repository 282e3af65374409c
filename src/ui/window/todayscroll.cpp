// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/todayscroll.h"

#include <QItemSelectionModel>
#include <QListView>

#include "model/datesearch.h"
#include "support/caldate.h"

ShortText TodayText() {
    TCalDate today{};
    today.Kind = ckToday;
    CompleteDate(today);
    if (today.Status != csOk) {
        return ShortText();
    }
    ShortText year;
    ShortText month;
    ShortText day;
    ValueToText(today.Year, year, 10, 4);
    ValueToText(today.Month, month, 10, 2);
    ValueToText(today.Day, day, 10, 2);
    return ShortText(year.Str() + "-" + month.Str() + "-" + day.Str());
}

void ScrollToToday(QListView& list, const EntryList& entries, ShortText today) {
    if (entries.Count() == 0 || IsEmptyText(today) || list.model() == nullptr) {
        return;
    }
    const int row = FindFirstNotLess(entries, today);
    list.doItemsLayout();
    list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtTop);
    const QModelIndex top = list.indexAt(QPoint(0, 0));
    if (top.isValid() && list.selectionModel() != nullptr) {
        list.selectionModel()->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
        // Setting the current row may have scrolled it into view from below; the top stays the top.
        list.scrollTo(top, QAbstractItemView::PositionAtTop);
    }
}

void ShowRowAtTop(QListView& list, int row) {
    if (list.model() == nullptr || list.selectionModel() == nullptr || row < 0 ||
        row >= list.model()->rowCount()) {
        return;
    }
    const QModelIndex index = list.model()->index(row, 0);
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list.scrollTo(index, QAbstractItemView::PositionAtTop);
}
