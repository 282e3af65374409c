// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/civildate.h"

namespace {

// Days of a 400-year cycle; the calendar repeats after it, counted from 1 March of year 0.
constexpr std::int64_t DaysPerEra = 146097;
// The count DaysFromCivil reaches for 1970-01-01 before subtracting: 4 * 146097 + 135080.
constexpr std::int64_t MarchFirstOfYearZeroTo1970 = 719468;

} // namespace

// Division in C++ rounds towards zero, so a negative inexact quotient is lowered by one: -1 / 400
// becomes -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    return a / b - ((a % b != 0) && (a < 0) ? 1 : 0);
}

bool IsGregorianLeapYear(std::int64_t year) noexcept {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(std::int64_t year, int month) noexcept {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeapYear(year) ? 29 : Days[month - 1];
}

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) noexcept {
    // Years run from March, so that the leap day is the last day of a year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // The fraction yields the days before each month counted from March: 0, 31, 61 and so on.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * DaysPerEra + dayOfEra - MarchFirstOfYearZeroTo1970;
}

CivilDay CivilFromDays(std::int64_t days) noexcept {
    days += MarchFirstOfYearZeroTo1970;
    const std::int64_t era = FloorDiv(days, DaysPerEra);
    const std::int64_t dayOfEra = days - era * DaysPerEra;
    // Takes out the leap days before dividing. On the last day of an era, 146096, the terms give
    // 145999 / 365 = 399; without the final one it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromCivil; 0 is March and 11 February.
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The floor keeps days before 1970 right: -4 gives -4 + 7 + 3 + 1 = 7, a Sunday.
int WeekdayOfDays(std::int64_t days) noexcept {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(days - FloorDiv(days + 3, 7) * 7 + 3) + 1;
}
