// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "model/entryline.h"
#include "model/entrytime.h"
#include "model/foldorder.h"
#include "support/civildate.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t SecondsPerMinute = 60;
// More than a usual change of a zone's offset: the list is searched from this far before now, read as
// local time, so that no entry still ahead is missed when the offset changes between now and its start.
constexpr std::int64_t ZoneChangeMargin = 3 * 3600 + 60;
// "yyyy-mm-dd hh:mm": the part of the line that the search compares.
constexpr std::size_t StartKeyLength = 16;
constexpr std::size_t MarkOffset = EntryColumns::Offset(EntryColumns::Mark);

void PutDigits(char* text, std::int64_t value, std::size_t width) {
    for (std::size_t i = width; i > 0; --i) {
        text[i - 1] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The search key of a local time: the date and start-time columns as an entry line has them, of a
// year from 0 to 9999.
std::string StartKey(std::int64_t localSeconds) {
    const std::int64_t days = FloorDiv(localSeconds, SecondsPerDay);
    const std::int64_t minute = (localSeconds - days * SecondsPerDay) / SecondsPerMinute;
    const CivilDay civil = CivilFromDays(days);
    char key[StartKeyLength] = {};
    PutDigits(key, std::clamp<std::int64_t>(civil.Year, 0, 9999), 4);
    key[4] = '-';
    PutDigits(key + 5, civil.Month, 2);
    key[7] = '-';
    PutDigits(key + 8, civil.Day, 2);
    key[10] = ' ';
    PutDigits(key + 11, minute / 60, 2);
    key[13] = ':';
    PutDigits(key + 14, minute % 60, 2);
    return std::string(key, StartKeyLength);
}

// The first line whose first key.size() columns are not less than key. The list is sorted in the fold
// order, which orders these columns' prefixes as well, so a binary search finds it.
int FirstNotBefore(const EntryList& entries, std::string_view key) {
    return entries.PartitionPoint([key](std::string_view line) {
        return CompareFoldedOnly(line.substr(0, std::min(line.size(), key.size())), key) < 0;
    });
}

char MarkOf(std::string_view line) noexcept {
    return line.size() > MarkOffset ? line[MarkOffset] : '\0';
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string Columns(std::string_view line, std::size_t column, std::size_t width) {
    return column - 1 < line.size() ? std::string(line.substr(column - 1, width)) : std::string();
}

} // namespace

int SystemUtcOffsetAt(std::int64_t utcSeconds) {
    const auto time = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff);
}

void RefreshSystemZone() {
    tzset();
}

std::int64_t LocalSeconds(int year, int month, int day, int minuteOfDay) noexcept {
    return DaysFromCivil(year, month, day) * SecondsPerDay +
           static_cast<std::int64_t>(minuteOfDay) * SecondsPerMinute;
}

std::int64_t LocalToUtc(std::int64_t localSeconds, const UtcOffsetAt& offsetAt) {
    // The offsets a day before and a day after; no zone changes its offset twice within two days.
    const int before = offsetAt(localSeconds - SecondsPerDay);
    const int after = offsetAt(localSeconds + SecondsPerDay);
    std::optional<std::int64_t> earliest;
    for (const int offset : {before, after}) {
        const std::int64_t candidate = localSeconds - offset;
        if (offsetAt(candidate) == offset && (!earliest || candidate < *earliest)) {
            earliest = candidate;
        }
    }
    if (earliest) {
        return *earliest;
    }
    if (after <= before) {
        return localSeconds - before;
    }
    // The clock skips this time: the first instant that has the new offset.
    std::int64_t low = localSeconds - after;   // still the old offset
    std::int64_t high = localSeconds - before; // the new one
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (offsetAt(middle) == before) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return high;
}

std::optional<std::int64_t> EntryLocalStart(std::string_view line) noexcept {
    const std::optional<EntryTime> time = EntryTimeOf(line);
    if (!time) {
        return std::nullopt;
    }
    return time->Day * SecondsPerDay + static_cast<std::int64_t>(time->Start) * SecondsPerMinute;
}

namespace {

// One plan in the making: what each line that is to be reminded adds to it.
class Planner {
public:
    Planner(const ReminderOptions& options, std::int64_t nowUtc, const UtcOffsetAt& offsetAt,
            const RemindedLines& reminded)
        : m_options(options), m_now(nowUtc), m_offsetAt(offsetAt), m_reminded(reminded),
          m_lead(static_cast<std::int64_t>(std::clamp(options.MinutesBefore, 0, MaxMinutesBefore)) *
                 SecondsPerMinute) {}

    // Takes in the line at row; true when it is one to remind after now, written with all its digits:
    // no line after it in the list is reminded earlier.
    bool Consider(int row, std::string_view line) {
        if (!RemindsMark(m_options, MarkOf(line))) {
            return false;
        }
        const std::optional<std::int64_t> localStart = EntryLocalStart(line);
        if (!localStart) {
            return false;
        }
        const std::int64_t start = LocalToUtc(*localStart, m_offsetAt);
        // Within its start minute an entry still counts as starting, so that a reminder with no lead
        // time is not lost to a timer that fires a moment late.
        if (start + SecondsPerMinute <= m_now || m_reminded.contains(std::string(line))) {
            return false;
        }
        const std::int64_t remindAt = start - m_lead;
        if (remindAt <= m_now) {
            const std::int64_t left = start - m_now;
            m_plan.Due.push_back(
                {row, std::string(line), start,
                 left <= 0 ? 0 : static_cast<int>((left + SecondsPerMinute - 1) / SecondsPerMinute)});
            return false;
        }
        m_plan.NextUtc = std::min(m_plan.NextUtc.value_or(remindAt), remindAt);
        return IsFullyWritten(line);
    }

    // The plan, due entries in list order, one for each set of identical lines.
    ReminderPlan Finish() {
        std::sort(m_plan.Due.begin(), m_plan.Due.end(),
                  [](const DueReminder& a, const DueReminder& b) { return a.Row < b.Row; });
        const auto copies =
            std::unique(m_plan.Due.begin(), m_plan.Due.end(),
                        [](const DueReminder& a, const DueReminder& b) { return a.Line == b.Line; });
        m_plan.Due.erase(copies, m_plan.Due.end());
        return std::move(m_plan);
    }

private:
    const ReminderOptions& m_options;
    std::int64_t m_now;
    const UtcOffsetAt& m_offsetAt;
    const RemindedLines& m_reminded;
    std::int64_t m_lead;
    ReminderPlan m_plan;
};

} // namespace

ReminderPlan PlanReminders(const EntryList& entries, const ReminderOptions& options, std::int64_t nowUtc,
                           const UtcOffsetAt& offsetAt, const RemindedLines& reminded) {
    if (!options.Enabled || entries.Count() == 0) {
        return {};
    }
    Planner planner(options, nowUtc, offsetAt, reminded);
    // The earliest local time whose entries may still be starting: now read with the smallest offset of
    // the last day (a clock that jumped ahead, even by a whole day, skipped times that start at the
    // jump), and a margin for an offset that changes between now and an entry's start.
    const std::int64_t lastMinute = nowUtc - SecondsPerMinute;
    const std::int64_t earliestLocal =
        std::min(nowUtc + offsetAt(nowUtc) - ZoneChangeMargin,
                 lastMinute + std::min(offsetAt(nowUtc), offsetAt(nowUtc - SecondsPerDay)));
    const std::string key = StartKey(earliestLocal);
    const int from = FirstNotBefore(entries, key);
    // From there on the lines written with all their digits stand in the order of their starts; the
    // others never stand after their place in that order, so the first line to remind after now ends
    // the search, however far down the list it is.
    int row = from;
    entries.FindFrom(from, [&](std::string_view line) { return planner.Consider(row++, line); });
    // Lines of the days from the key's on that stand before it: a blank before a one-digit month (at
    // the start of the key's year), day (of its month) or hour (of its day). Each is searched for only
    // when the key's own month, day or hour has one digit: otherwise all such lines start before the key.
    for (const std::size_t digit : {std::size_t{5}, std::size_t{8}, std::size_t{11}}) {
        if (key[digit] != '0') {
            continue;
        }
        const std::string blankLed = key.substr(0, digit) + ' '; // "yyyy- ", "yyyy-mm- ", "yyyy-mm-dd  "
        for (int at = FirstNotBefore(entries, blankLed + key[digit + 1]);
             at < from && entries.LineView(at).starts_with(blankLed); ++at) {
            planner.Consider(at, entries.LineView(at));
        }
    }
    return planner.Finish();
}

std::string ReminderSummary(std::string_view line) {
    std::string summary = Trimmed(Columns(line, EntryColumns::TimeFrom, EntryColumns::TimeWidth));
    for (const std::string& part : {Trimmed(Columns(line, EntryColumns::Channel, EntryColumns::ChannelWidth)),
                                    Trimmed(Columns(line, EntryColumns::Title, 255))}) {
        if (!part.empty()) {
            if (!summary.empty()) {
                summary += ' ';
            }
            summary += part;
        }
    }
    return summary;
}

std::string ReminderBody(std::string_view line, int minutesLeft, std::string_view channelDescription) {
    std::string body;
    if (minutesLeft <= 0) {
        body = "now";
    } else if (minutesLeft == 1) {
        body = "in 1 minute";
    } else {
        body = "in " + std::to_string(minutesLeft) + " minutes";
    }
    const std::string timeTo = Columns(line, EntryColumns::TimeTo, EntryColumns::TimeWidth);
    if (EntryMinuteOf(timeTo)) {
        body += ", until " + timeTo;
    }
    const std::string description = Trimmed(channelDescription);
    if (!description.empty()) {
        body += " (" + description + ")";
    }
    switch (MarkOf(line)) {
    case '+':
        body += "\nRecord it";
        break;
    case '-':
        body += "\nDo not record";
        break;
    default:
        body += "\nRecord: not decided";
        break;
    }
    return body;
}
