// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dates of the Gregorian calendar (extended back before its introduction) as day counts from
// 1970-01-01 and back, weekdays and leap years: plain arithmetic for every year, with no range of its own.

#include <cstdint>

struct CivilDay {
    std::int64_t Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
};

bool IsGregorianLeapYear(std::int64_t year) noexcept;
// 28 to 31; month 1..12.
int DaysInMonth(std::int64_t year, int month) noexcept;
// Days from 1970-01-01 to the date (negative before it); month 1..12, day 1..31.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) noexcept;
CivilDay CivilFromDays(std::int64_t days) noexcept;
// 1 = Monday .. 7 = Sunday.
int WeekdayOfDays(std::int64_t days) noexcept;
// The largest integer not above a / b, for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept;
