// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/rowselection.h"

#include <QItemSelectionModel>
#include <algorithm>

std::vector<RowRun> SelectedRuns(const QItemSelectionModel& selection) {
    std::vector<RowRun> runs;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (range.isValid() && range.left() == 0) {
            runs.push_back({range.top(), range.bottom() - range.top() + 1});
        }
    }
    std::sort(runs.begin(), runs.end(), [](const RowRun& a, const RowRun& b) { return a.First < b.First; });
    std::vector<RowRun> joined;
    for (const RowRun& run : runs) {
        if (!joined.empty() && run.First <= joined.back().First + joined.back().Count) {
            RowRun& last = joined.back();
            last.Count = std::max(last.First + last.Count, run.First + run.Count) - last.First;
        } else {
            joined.push_back(run);
        }
    }
    return joined;
}

int SelectedCount(const QItemSelectionModel& selection) {
    return RowsIn(SelectedRuns(selection));
}

int ChosenRow(const QItemSelectionModel& selection) {
    const QModelIndex current = selection.currentIndex();
    if (current.isValid() && selection.isSelected(current)) {
        return current.row();
    }
    const std::vector<RowRun> runs = SelectedRuns(selection);
    return runs.empty() ? -1 : runs.front().First;
}
