// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/remindergroups.h"

#include <algorithm>

#include "model/entryline.h"

namespace {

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
