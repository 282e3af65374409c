// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/civildate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace chrono = std::chrono;

namespace {

// Every day from 1600 to 2400 against the standard library's calendar: there and back, and the weekday.
TEST(CivilDateTest, EveryDayOfEightCenturiesMatchesTheStandardCalendar) {
    // 801 years hold two whole 400-year cycles, with the common years 1700, 1800 and 1900 as well
    // as the leap years 1600 and 2000. Days before 1970 have negative counts, so rounding below
    // zero is tested too.
    const chrono::sys_days first = chrono::year{1600} / 1 / 1;
    const chrono::sys_days last = chrono::year{2400} / 12 / 31;
    for (chrono::sys_days day = first; day <= last; day += chrono::days{1}) {
        const chrono::year_month_day date(day);
        const std::int64_t count = day.time_since_epoch().count();
        const int year = static_cast<int>(date.year());
        const int month = static_cast<int>(static_cast<unsigned>(date.month()));
        const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
        // ASSERT ends the test at the first wrong day, which keeps a mistake from being reported
        // up to 292560 times.
        ASSERT_EQ(DaysFromCivil(year, month, dayOfMonth), count) << count;
        const CivilDay back = CivilFromDays(count);
        ASSERT_EQ(back.Year, year) << count;
        ASSERT_EQ(back.Month, month) << count;
        ASSERT_EQ(back.Day, dayOfMonth) << count;
        // Weekdays run from Monday as 1 to Sunday as 7; count 0, a Thursday, gives 4.
        ASSERT_EQ(WeekdayOfDays(count), static_cast<int>(chrono::weekday(day).iso_encoding())) << count;
        const chrono::year_month_day_last monthEnd(date.year(), chrono::month_day_last(date.month()));
        ASSERT_EQ(DaysInMonth(year, month), static_cast<int>(static_cast<unsigned>(monthEnd.day())));
        ASSERT_EQ(IsGregorianLeapYear(year), date.year().is_leap());
    }
}

// The built-in division cuts towards zero, so -7 / 2 would be -3 where FloorDiv gives -4. Exact
// quotients such as -8 / 2 must not drop by one.
TEST(CivilDateTest, FloorDivisionRoundsDown) {
    EXPECT_EQ(FloorDiv(7, 2), 3);
    EXPECT_EQ(FloorDiv(-7, 2), -4);
    EXPECT_EQ(FloorDiv(-8, 2), -4);
    EXPECT_EQ(FloorDiv(0, 60), 0);
}

} // namespace
