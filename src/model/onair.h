// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries on air at a moment: from the minute of their start up to (not including) the minute of
// their end, an end before the start being on the next day.

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/entrylist.h"

// A moment of the machine's local clock: a day (days from 1970-01-01) and its minute, 0 to 1439.
struct ClockMinute {
    std::int64_t Day = 0;
    int Minute = 0;
    friend bool operator==(const ClockMinute&, const ClockMinute&) = default;
};

// True when the entry has a start and an end and is on air at the moment.
bool IsOnAir(std::string_view line, ClockMinute now) noexcept;

// The rows on air at the moment, ascending. Only the lines of the day and the day before can be, so
// only they are read, however long the list.
std::vector<int> OnAirRows(const EntryList& entries, ClockMinute now);

// The first row of an entry on air at the moment or starting at it or later; the last row when every
// entry lies before; -1 for an empty list.
int FirstRowFromNow(const EntryList& entries, ClockMinute now);
