// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows selected in the main list, read from the selection's ranges: a list of a million selected
// rows is counted and walked without a look at each row.

#include <vector>

#include "model/entrylist.h"

class QItemSelectionModel;

// The selected rows as runs in list order, touching runs joined.
std::vector<RowRun> SelectedRuns(const QItemSelectionModel& selection);
int SelectedCount(const QItemSelectionModel& selection);
// The row a command on one entry works on: the current row when it is selected, else the first
// selected row; -1 when none is selected.
int ChosenRow(const QItemSelectionModel& selection);
