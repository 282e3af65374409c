#include "model/reminders.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "model/entryline.h"
#include "model/foldorder.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t SecondsPerMinute = 60;
// More than any time zone's change of offset: the list is searched from this far before now, read as
// local time, so that no entry still ahead is missed when the offset changes between now and its start.
constexpr std::int64_t ZoneChangeMargin = 3 * 3600 + 60;
// How many entries ahead of the due ones a plan looks at for the next one to remind (the others being of
// a mark not reminded, or reminded already). When none is found among them, the plan looks again later.
constexpr int LookAheadLimit = 512;
// "yyyy-mm-dd hh:mm": the part of the line that the search compares.
constexpr std::size_t StartKeyLength = 16;

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t Year;
    unsigned Month;
    unsigned Day;
};

Civil CivilFromDays(std::int64_t z) noexcept {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool IsLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) noexcept {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool ReadDigits(std::string_view text, std::size_t from, std::size_t count, int& value) noexcept {
    if (text.size() < from + count) {
        return false;
    }
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "hh:mm" with all four digits, 00:00 to 24:00, at a place of text: the minute of the day.
std::optional<int> ReadStrictClockTime(std::string_view text, std::size_t from) noexcept {
    int hour = 0;
    int minute = 0;
    if (!ReadDigits(text, from, 2, hour) || text.size() < from + 5 || text[from + 2] != ':' ||
        !ReadDigits(text, from + 3, 2, minute)) {
        return std::nullopt;
    }
    if (!(hour <= 23 && minute <= 59) && !(hour == 24 && minute == 0)) {
        return std::nullopt;
    }
    return hour * 60 + minute;
}

// The search key of a local time: the date and start-time columns as an entry line has them.
std::string StartKey(std::int64_t localSeconds) {
    const std::int64_t days = FloorDiv(localSeconds, SecondsPerDay);
    const std::int64_t minute = (localSeconds - days * SecondsPerDay) / SecondsPerMinute;
    const Civil civil = CivilFromDays(days);
    char key[64];
    std::snprintf(key, sizeof key, "%04lld-%02u-%02u %02lld:%02lld", static_cast<long long>(civil.Year),
                  civil.Month, civil.Day, static_cast<long long>(minute / 60),
                  static_cast<long long>(minute % 60));
    return key;
}

// The first line whose date and start columns are not less than key. The list is sorted in the fold
// order, which orders these columns' prefixes as well, so a binary search finds it.
int FirstStartNotBefore(const EntryList& entries, std::string_view key) {
    int low = 0;
    int high = entries.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const std::string_view line = entries.LineView(middle);
        if (CompareFoldedOnly(line.substr(0, std::min(line.size(), StartKeyLength)), key) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

char MarkOf(std::string_view line) noexcept {
    return line.size() >= 29 ? line[28] : '\0';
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

bool RemindsMark(const ReminderOptions& options, char mark) noexcept {
    switch (mark) {
    case '+':
        return options.RemindYes;
    case '-':
        return options.RemindNo;
    default:
        return options.RemindNeutral;
    }
}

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
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * SecondsPerDay +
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
    int year = 0;
    int month = 0;
    int day = 0;
    if (line.size() < StartKeyLength || !ReadDigits(line, 0, 4, year) || line[4] != '-' ||
        !ReadDigits(line, 5, 2, month) || line[7] != '-' || !ReadDigits(line, 8, 2, day)) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const std::optional<int> minuteOfDay = ReadStrictClockTime(line, 11);
    if (!minuteOfDay) {
        return std::nullopt;
    }
    return LocalSeconds(year, month, day, *minuteOfDay);
}

ReminderPlan PlanReminders(const EntryList& entries, const ReminderOptions& options, std::int64_t nowUtc,
                           const UtcOffsetAt& offsetAt, const RemindedLines& reminded) {
    ReminderPlan plan;
    if (!options.Enabled || entries.Count() == 0) {
        return plan;
    }
    const std::int64_t lead =
        static_cast<std::int64_t>(std::clamp(options.MinutesBefore, 0, MaxMinutesBefore)) * SecondsPerMinute;
    const std::int64_t nowLocal = nowUtc + offsetAt(nowUtc);
    const int count = entries.Count();
    int lookedAhead = 0;
    std::optional<std::int64_t> lastAhead;
    for (int row = FirstStartNotBefore(entries, StartKey(nowLocal - ZoneChangeMargin)); row < count; ++row) {
        const std::string_view line = entries.LineView(row);
        const std::optional<std::int64_t> localStart = EntryLocalStart(line);
        if (!localStart) {
            continue;
        }
        const std::int64_t start = LocalToUtc(*localStart, offsetAt);
        // Within its start minute an entry still counts as starting, so that a reminder with no lead
        // time is not lost to a timer that fires a moment late.
        if (start + SecondsPerMinute <= nowUtc) {
            continue;
        }
        const std::int64_t remindAt = start - lead;
        const bool wanted = RemindsMark(options, MarkOf(line)) && !reminded.contains(std::string(line));
        if (remindAt <= nowUtc) {
            if (wanted) {
                const std::int64_t left = start - nowUtc;
                plan.Due.push_back(
                    {row, std::string(line), start,
                     left <= 0 ? 0 : static_cast<int>((left + SecondsPerMinute - 1) / SecondsPerMinute)});
            }
            continue;
        }
        if (wanted) {
            plan.NextUtc = remindAt;
            return plan;
        }
        lastAhead = remindAt;
        if (++lookedAhead >= LookAheadLimit) {
            // Many entries ahead that are not to be reminded: look on from the last of them later.
            plan.NextUtc = std::max(*lastAhead, nowUtc + SecondsPerMinute);
            return plan;
        }
    }
    return plan;
}

std::string ReminderSummary(std::string_view line) {
    std::string summary = Trimmed(Columns(line, 12, 5));
    for (const std::string& part : {Trimmed(Columns(line, 24, 4)), Trimmed(Columns(line, 31, 255))}) {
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
    const std::string timeTo = Columns(line, 18, 5);
    if (ReadStrictClockTime(timeTo, 0)) {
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
