// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reminders that come together: the entries due at one moment that start in the same minute make one
// notification, whose texts say how many start and when and name them. An entry alone keeps the texts of
// its own reminder. And what "Remind again in 5 minutes" reminds of.

#include <string>
#include <string_view>
#include <vector>

#include "model/reminders.h"

// How many entries a group's notification names; the others are counted ("and 2 more").
inline constexpr std::size_t NamedInGroup = 5;

using ReminderGroup = std::vector<DueReminder>;

// The due reminders of one plan, in groups of the same start (the same instant shown as the same start
// time), each in list order; the groups in the order of their first entry.
std::vector<ReminderGroup> GroupByStart(const std::vector<DueReminder>& due);

struct ReminderTexts {
    std::string Summary;
    std::string Body;
};

// The notification's texts, in the entries' own bytes (Windows-1252). One entry: ReminderSummary and
// ReminderBody with its channel's description. Several: "3 broadcasts start at 20:15", and a line with
// the channel and title of each of the first five ("ARD Christmas concert"), then "and 2 more".
ReminderTexts GroupTexts(const ReminderGroup& group, std::string_view firstChannelDescription);

// "Remind again in 5 minutes" comes back this much later.
inline constexpr std::int64_t SnoozeSeconds = 5 * 60;

// The instant an entry's broadcast is over: its start plus its duration (an end before the start is on
// the next day); for one without a duration, the end of its start minute. nullopt without a valid date
// and start time.
std::optional<std::int64_t> EntryOverUtc(std::string_view line, const UtcOffsetAt& offsetAt);

// The entries of lines (each once) that are still in the list and whose broadcast is not over at atUtc,
// as reminders due at atUtc, in list order: what a reminder asked to come again at atUtc reminds of.
std::vector<DueReminder> RemindAgain(const EntryList& entries, const std::vector<std::string>& lines,
                                     std::int64_t atUtc, const UtcOffsetAt& offsetAt);
