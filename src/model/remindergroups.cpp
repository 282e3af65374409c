// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/remindergroups.h"

#include <algorithm>

#include "model/entryline.h"
#include "model/entrytime.h"

namespace {

// Turns due reminders into notification groups with their texts, and makes a new due list when
// reminders are to come again. GroupByStart makes the groups and GroupTexts words one of them,
// letting the first member's start time stand for the whole group. RemindAgain starts from the
// text of entry lines, looks each up in the current list and uses EntryOverUtc to drop broadcasts
// that have ended. No state is kept between calls.
constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t SecondsPerDay = 86400;

std::string Trimmed(ShortText text) {
    return std::string(TrimRight(TrimLeft(text)).View());
}

std::string StartTimeOf(const DueReminder& due) {
    return Trimmed(EntryTimeFromOf(ShortText(due.Line)));
}

// "ARD Christmas concert": what the entry is, without its time, which the group's summary gives.
std::string EntryName(const DueReminder& due) {
    const ShortText line(due.Line);
    std::string name = Trimmed(EntryChannelOf(line));
    const std::string title = Trimmed(EntryTitleOf(line));
    if (!name.empty() && !title.empty()) {
        name += ' ';
    }
    return name + title;
}

} // namespace

std::vector<ReminderGroup> GroupByStart(const std::vector<DueReminder>& due) {
    std::vector<ReminderGroup> groups;
    for (const DueReminder& reminder : due) {
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const ReminderGroup& group) {
            // The instant alone is not enough: where the clock jumps from 02:00 to 03:00,
            // LocalToUtc gives entries at 02:30 and 03:00 the same StartUtc, yet the summary can
            // show only one time.
            return group.front().StartUtc == reminder.StartUtc &&
                   StartTimeOf(group.front()) == StartTimeOf(reminder);
        });
        if (same == groups.end()) {
            groups.push_back({reminder});
        } else {
            same->push_back(reminder);
        }
    }
    return groups;
}

ReminderTexts GroupTexts(const ReminderGroup& group, std::string_view firstChannelDescription) {
    if (group.empty()) {
        return {};
    }
    const DueReminder& first = group.front();
    if (group.size() == 1) {
        return {ReminderSummary(first.Line),
                ReminderBody(first.Line, first.MinutesLeft, firstChannelDescription)};
    }
    ReminderTexts texts{std::to_string(group.size()) + " broadcasts start at " + StartTimeOf(first), {}};
    const std::size_t named = std::min(group.size(), NamedInGroup);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) {
            texts.Body += '\n';
        }
        texts.Body += EntryName(group[i]);
    }
    if (group.size() > named) {
        texts.Body += "\nand " + std::to_string(group.size() - named) + " more";
    }
    return texts;
}

std::optional<std::int64_t> EntryOverUtc(std::string_view line, const UtcOffsetAt& offsetAt) {
    const std::optional<EntryTime> time = EntryTimeOf(line);
    if (!time) {
        return std::nullopt;
    }
    const std::int64_t day = time->Day * SecondsPerDay;
    // Without an end, one minute is added after the conversion: a 20:15 entry is over at 20:16.
    if (!time->End) {
        return LocalToUtc(day + time->Start * SecondsPerMinute, offsetAt) + SecondsPerMinute;
    }
    // End is counted from midnight of the entry's own day, so 00:15 after a 23:30 start has to
    // arrive here as 1455.
    return LocalToUtc(day + *time->End * SecondsPerMinute, offsetAt);
}

std::vector<DueReminder> RemindAgain(const EntryList& entries, const std::vector<std::string>& lines,
                                     std::int64_t atUtc, const UtcOffsetAt& offsetAt) {
    std::vector<DueReminder> due;
    for (const std::string& line : lines) {
        const int row = entries.Find(line);
        const bool already =
            std::any_of(due.begin(), due.end(), [&](const DueReminder& d) { return d.Line == line; });
        const std::optional<std::int64_t> over = EntryOverUtc(line, offsetAt);
        if (row < 0 || already || !over || atUtc >= *over) {
            continue;
        }
        // The optional holds a value here: EntryOverUtc gave a result, so EntryTimeOf could read
        // this line, and EntryLocalStart needs nothing more.
        const std::int64_t start = LocalToUtc(*EntryLocalStart(line), offsetAt);
        const std::int64_t left = start - atUtc;
        // Rounds up to whole minutes: 61 seconds left give (61 + 59) / 60 = 2, and 60 give 1. A
        // broadcast already running gets 0.
        due.push_back({row, line, start,
                       left <= 0 ? 0 : static_cast<int>((left + SecondsPerMinute - 1) / SecondsPerMinute)});
    }
    // The loop followed the order of lines, which need not be the list's.
    std::sort(due.begin(), due.end(),
              [](const DueReminder& a, const DueReminder& b) { return a.Row < b.Row; });
    return due;
}
