// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries that are over by a day: what Delete past entries and `zorv --delete-before` remove.

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/entrylist.h"

// True when the entry is over by the start of the day (days from 1970-01-01): its end, or its start
// when it has no end, comes no later than that midnight; an end past midnight counts on the next day.
// A line with a date and no start time is over when its date is before the day; a line with no date
// never is.
bool EndsBefore(std::string_view line, std::int64_t day) noexcept;

// The rows of the entries over by the day, as runs in list order; entries marked + stay when
// keepMarked is set.
std::vector<RowRun> PastEntryRuns(const EntryList& entries, std::int64_t day, bool keepMarked);
