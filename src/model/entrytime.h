// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reading of an entry line's date and times that every feature shares (clashes, reminders,
// calendar export, the entry dialogs' check): the day, start and end a line stands for, or none.
//
// A date is "yyyy-mm-dd" of a year 0001 to 9999 and a day the calendar has; its month and day are two
// digits, or a blank and a digit, as the entry dialogs' date field stores a one-digit month or day. A
// clock time is "hh:mm" from 00:00 to 24:00; its hour is two digits or a blank and a digit, its minutes
// two digits. The line holds them where its columns put them, with the blank and the "-" between.

#include <cstdint>
#include <optional>
#include <string_view>

// Days from 1970-01-01 of a date field (columns 1-10); nullopt when it is blank or no date.
std::optional<std::int64_t> EntryDayOf(std::string_view dateField) noexcept;
// The minute of the day, 0 to 1440, of a clock-time field (five characters); nullopt otherwise.
std::optional<int> EntryMinuteOf(std::string_view timeField) noexcept;

struct EntryTime {
    std::int64_t Day = 0; // days from 1970-01-01
    int Start = 0;        // minute of that day, 0 to 1440
    // Minutes from the start of Day, after Start: an end before the start is on the next day. None when
    // the end is blank or no clock time, or when it gives no time at all (equal to the start, or
    // 24:00 to 00:00).
    std::optional<int> End;
};

// The date and times of an entry line; nullopt for a line with no date or no start time.
std::optional<EntryTime> EntryTimeOf(std::string_view line) noexcept;

// True when the line's date and start time are written with all their digits: then its place in the
// sorted list is the place of its start among such lines. A line with a one-digit month, day or hour
// after a blank sorts before the lines of its own day (a blank comes before the digits).
bool IsFullyWritten(std::string_view line) noexcept;
