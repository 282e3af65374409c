// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Planning desktop reminders for the entry list: which entries are due now and when to look again.
// Entries carry local wall-clock times; the time zone comes in as the UTC offset at an instant, and
// "now" as seconds since 1970 UTC, so that the planner needs no clock of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/entrylist.h"
#include "model/reminderoptions.h"

// The UTC offset of the local time zone at an instant, in seconds east of Greenwich.
using UtcOffsetAt = std::function<int(std::int64_t utcSeconds)>;

// The machine's time zone as the C library knows it (TZ, else /etc/localtime). Call
// RefreshSystemZone first to notice a zone changed while the program runs.
int SystemUtcOffsetAt(std::int64_t utcSeconds);
void RefreshSystemZone();

// Local wall-clock seconds since 1970-01-01 00:00 of a calendar day and a minute of that day.
std::int64_t LocalSeconds(int year, int month, int day, int minuteOfDay) noexcept;
// The instant at which the local clock shows this time. A time the clock skips (the hour lost when it
// goes forward) happens at the first moment after the skip; a time shown twice (the hour repeated when it
// goes back) happens the first time.
std::int64_t LocalToUtc(std::int64_t localSeconds, const UtcOffsetAt& offsetAt);
// The local start of an entry, its date at its start time as the entry time rule reads them
// (entrytime.h); nullopt for a line with no date or no start time.
std::optional<std::int64_t> EntryLocalStart(std::string_view line) noexcept;

// Lines already reminded in this run: each entry line is reminded once, also when it comes back
// through a reload or an undo.
using RemindedLines = std::unordered_set<std::string>;

struct DueReminder {
    int Row; // the line's position in the list when planned
    std::string Line;
    std::int64_t StartUtc;
    int MinutesLeft; // whole minutes to the start, rounded up; 0 once it is the start minute
};

struct ReminderPlan {
    std::vector<DueReminder> Due;        // to remind now, in list order
    std::optional<std::int64_t> NextUtc; // when to plan again; nullopt when nothing lies ahead
};

// An entry is due from MinutesBefore minutes before its start until its start minute has passed; the
// earliest reminder after now, however far down the list, is the next planning time. Identical lines
// are one broadcast: one reminder. Starts from a binary search of the sorted list around now, so a plan
// looks only at the entries near now and up to the next one to remind.
ReminderPlan PlanReminders(const EntryList& entries, const ReminderOptions& options, std::int64_t nowUtc,
                           const UtcOffsetAt& offsetAt, const RemindedLines& reminded);

// The notification's texts, in the entry's own bytes (Windows-1252). Summary: start time, channel and
// title ("20:15 ARD Christmas concert"). Body: "in 5 minutes, until 21:45 (Das Erste)" and, on a line of
// its own, what the record mark says; channelDescription may be empty.
std::string ReminderSummary(std::string_view line);
std::string ReminderBody(std::string_view line, int minutesLeft, std::string_view channelDescription);
