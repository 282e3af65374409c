// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entrytime.h"

#include "model/entryline.h"
#include "support/civildate.h"

namespace {

// Reads the date and clock times from fixed columns of an entry line and turns them into a day
// number and minutes. EntryTimeOf checks the length, cuts the fields out and hands them to
// EntryDayOf and EntryMinuteOf, which both read digits through NumberAt. A bad date or start
// rejects the line, while a bad end only leaves End unset.
constexpr int MinutesPerDay = 1440;
constexpr std::size_t DateOffset = EntryColumns::Offset(EntryColumns::Date);
constexpr std::size_t FromOffset = EntryColumns::Offset(EntryColumns::TimeFrom);
constexpr std::size_t ToOffset = EntryColumns::Offset(EntryColumns::TimeTo);

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// count digits at text[at..]; -1 when one is not a digit. With blankLead the first may be a blank.
int NumberAt(std::string_view text, std::size_t at, std::size_t count, bool blankLead) noexcept {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (IsDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
        } else if (!(blankLead && i == at && text[i] == ' ')) {
            // A blank passes only in the first place and adds nothing: " 7" gives 7, while "7 "
            // and two blanks give -1.
            return -1;
        }
    }
    return value;
}

bool AllDigits(std::string_view text, std::initializer_list<std::size_t> places) noexcept {
    for (const std::size_t at : places) {
        if (!IsDigit(text[at])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::int64_t> EntryDayOf(std::string_view date) noexcept {
    if (date.size() != EntryColumns::DateWidth || date[4] != '-' || date[7] != '-') {
        return std::nullopt;
    }
    const int year = NumberAt(date, 0, 4, false);
    const int month = NumberAt(date, 5, 2, true);
    const int day = NumberAt(date, 8, 2, true);
    // The month is checked before DaysInMonth is asked about it; a -1 from NumberAt fails the same
    // lower bounds.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day);
}

std::optional<int> EntryMinuteOf(std::string_view time) noexcept {
    if (time.size() != EntryColumns::TimeWidth || time[2] != ':') {
        return std::nullopt;
    }
    const int hour = NumberAt(time, 0, 2, true);
    const int minute = NumberAt(time, 3, 2, false);
    if (hour < 0 || minute < 0 || !IsDigit(time[1])) {
        return std::nullopt;
    }
    // 24:00 is taken and gives 1440; 24:01 is refused.
    if (!(hour <= 23 && minute <= 59) && !(hour == 24 && minute == 0)) {
        return std::nullopt;
    }
    return hour * 60 + minute;
}

std::optional<EntryTime> EntryTimeOf(std::string_view line) noexcept {
    // The length test comes first because it keeps the index and the substr calls below inside the
    // line.
    if (line.size() < FromOffset + EntryColumns::TimeWidth || line[FromOffset - 1] != ' ') {
        return std::nullopt;
    }
    const std::optional<std::int64_t> day = EntryDayOf(line.substr(DateOffset, EntryColumns::DateWidth));
    const std::optional<int> start = EntryMinuteOf(line.substr(FromOffset, EntryColumns::TimeWidth));
    if (!day || !start) {
        return std::nullopt;
    }
    EntryTime time{*day, *start, std::nullopt};
    if (line.size() >= ToOffset + EntryColumns::TimeWidth && line[ToOffset - 1] == '-') {
        if (const std::optional<int> end = EntryMinuteOf(line.substr(ToOffset, EntryColumns::TimeWidth))) {
            // From 23:30 to 00:15 is 1410 and 15, so the end becomes 1455.
            const int endOnDay = *end < *start ? *end + MinutesPerDay : *end;
            if (endOnDay > *start) {
                time.End = endOnDay;
            }
        }
    }
    return time;
}

bool IsFullyWritten(std::string_view line) noexcept {
    // The length test covers the highest place read. Only the leading places of month, day and
    // hour are looked at, as these are where EntryTimeOf accepts a blank.
    return line.size() > FromOffset + 1 && AllDigits(line, {5, 8, FromOffset});
}
