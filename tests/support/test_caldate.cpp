// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/caldate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace chrono = std::chrono;

void PrintTo(const TCalDate& d, std::ostream* os) {
    *os << "{Kind " << int(d.Kind) << ", Status " << int(d.Status) << ", DayNumber " << d.DayNumber << ", "
        << d.OrdYear << "/" << d.YearDay << ", " << d.Year << "-" << int(d.Month) << "-" << int(d.Day) << ", "
        << d.WeekYear << "-W" << int(d.Week) << "-" << int(d.WeekDay) << "}";
}

namespace {

// The day number of 1 January 1970, day 0 of the system clock.
constexpr std::int32_t DayNumberOfUnixEpoch = 719527;

// The complete record for a day, computed with the standard library and the ISO rule that a day
// belongs to the week (and week-year) of the Thursday of its week.
TCalDate Expected(chrono::sys_days day, std::uint8_t kind) {
    const chrono::year_month_day ymd{day};
    const unsigned isoWeekDay = chrono::weekday{day}.iso_encoding();
    const chrono::sys_days thursday = day - chrono::days(isoWeekDay - 1) + chrono::days(3);
    const chrono::year weekYear = chrono::year_month_day{thursday}.year();
    const int thursdayOfYear = (thursday - chrono::sys_days{weekYear / chrono::January / 1}).count();
    const int yearDay = (day - chrono::sys_days{ymd.year() / chrono::January / 1}).count() + 1;

    TCalDate d;
    d.Kind = kind;
    d.Status = csOk;
    d.DayNumber = static_cast<std::int32_t>(day.time_since_epoch().count()) + DayNumberOfUnixEpoch;
    d.OrdYear = static_cast<std::uint16_t>(int(ymd.year()));
    d.YearDay = static_cast<std::uint16_t>(yearDay);
    d.Year = static_cast<std::uint16_t>(int(ymd.year()));
    d.Month = static_cast<std::uint8_t>(unsigned(ymd.month()));
    d.Day = static_cast<std::uint8_t>(unsigned(ymd.day()));
    d.WeekYear = static_cast<std::uint16_t>(int(weekYear));
    d.Week = static_cast<std::uint8_t>(thursdayOfYear / 7 + 1);
    d.WeekDay = static_cast<std::uint8_t>(isoWeekDay);
    return d;
}

TCalDate Expected(int year, unsigned month, unsigned day, std::uint8_t kind) {
    return Expected(chrono::sys_days{chrono::year{year} / chrono::month{month} / chrono::day{day}}, kind);
}

// A record whose every field holds a value no conversion produces, so that a field left unwritten
// or read by mistake shows.
TCalDate Scrambled(std::uint8_t kind) {
    return {kind, 0xEE, -12345, 0xBEEF, 0xBEEF, 0xBEEF, 0xEE, 0xEE, 0xBEEF, 0xEE, 0xEE};
}

// Only the fields of the given form of the expected record, the rest scrambled.
TCalDate GivenForm(const TCalDate& expected, std::uint8_t kind) {
    TCalDate d = Scrambled(kind);
    switch (kind) {
    case ckDayNumber:
        d.DayNumber = expected.DayNumber;
        break;
    case ckYearDay:
        d.OrdYear = expected.OrdYear;
        d.YearDay = expected.YearDay;
        break;
    case ckDate:
        d.Year = expected.Year;
        d.Month = expected.Month;
        d.Day = expected.Day;
        break;
    case ckWeekDate:
        d.WeekYear = expected.WeekYear;
        d.Week = expected.Week;
        d.WeekDay = expected.WeekDay;
        break;
    default:
        break;
    }
    return d;
}

CivilDate FixedToday() {
    return {2026, 12, 22};
}
CivilDate TodayBeforeRange() {
    return {1900, 12, 31};
}
CivilDate TodayAfterRange() {
    return {2100, 1, 1};
}

TEST(CompleteDateTest, EveryDayOfTheRangeFromEachFormMatchesTheStandardCalendar) {
    const chrono::sys_days first{chrono::year{1901} / chrono::January / 1};
    const chrono::sys_days last{chrono::year{2099} / chrono::December / 31};
    for (std::uint8_t kind : {ckDayNumber, ckYearDay, ckDate, ckWeekDate}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        for (chrono::sys_days day = first; day <= last; day += chrono::days(1)) {
            const TCalDate expected = Expected(day, kind);
            TCalDate d = GivenForm(expected, kind);
            const bool ok = CompleteDate(d);
            if (!ok || !(d == expected)) {
                ADD_FAILURE() << "for " << testing::PrintToString(expected) << " got "
                              << testing::PrintToString(d);
                break;
            }
        }
    }
}

TEST(CompleteDateTest, RangeEndsAndKnownDates) {
    struct Case {
        std::int32_t dayNumber;
        TCalDate expected;
    };
    const std::vector<Case> cases = {
        {694325, {ckDayNumber, csOk, 694325, 1901, 1, 1901, 1, 1, 1901, 1, 2}},
        {767008, {ckDayNumber, csOk, 767008, 2099, 365, 2099, 12, 31, 2099, 53, 4}},
        {730484, {ckDayNumber, csOk, 730484, 2000, 1, 2000, 1, 1, 1999, 52, 6}},
        {730543, {ckDayNumber, csOk, 730543, 2000, 60, 2000, 2, 29, 2000, 9, 2}},
        {730544, {ckDayNumber, csOk, 730544, 2000, 61, 2000, 3, 1, 2000, 9, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayNumber);
        TCalDate d{};
        d.Kind = ckDayNumber;
        d.DayNumber = c.dayNumber;
        EXPECT_TRUE(CompleteDate(d));
        EXPECT_EQ(d, c.expected);
    }
}

TEST(CompleteDateTest, OutOfFormInputIsNormalised) {
    struct Case {
        const char* name;
        TCalDate given;
        int year;
        unsigned month;
        unsigned day;
        std::uint8_t status;
    };
    auto date = [](int y, int m, int d) {
        TCalDate r = Scrambled(ckDate);
        r.Year = static_cast<std::uint16_t>(y);
        r.Month = static_cast<std::uint8_t>(m);
        r.Day = static_cast<std::uint8_t>(d);
        return r;
    };
    auto yearDay = [](int y, int n) {
        TCalDate r = Scrambled(ckYearDay);
        r.OrdYear = static_cast<std::uint16_t>(y);
        r.YearDay = static_cast<std::uint16_t>(n);
        return r;
    };
    auto weekDate = [](int y, int w, int d) {
        TCalDate r = Scrambled(ckWeekDate);
        r.WeekYear = static_cast<std::uint16_t>(y);
        r.Week = static_cast<std::uint8_t>(w);
        r.WeekDay = static_cast<std::uint8_t>(d);
        return r;
    };
    const std::vector<Case> cases = {
        {"31 December 2008 lies in week 1 of 2009", date(2008, 12, 31), 2008, 12, 31, csOk},
        {"3 January 2010 lies in week 53 of 2009", date(2010, 1, 3), 2010, 1, 3, csOk},
        {"week 53 of a 53-week year", weekDate(2009, 53, 7), 2010, 1, 3, csOk},
        {"29 February of a common year", date(2001, 2, 29), 2001, 3, 1, csNormalised},
        {"month 0", date(2001, 0, 15), 2000, 12, 15, csNormalised},
        {"month 13", date(2001, 13, 1), 2002, 1, 1, csNormalised},
        {"month 15 takes the leap row of the year it lands in", date(2023, 15, 1), 2024, 3, 1, csNormalised},
        {"month 255", date(2001, 255, 1), 2022, 3, 1, csNormalised},
        {"day 0", date(2001, 3, 0), 2001, 2, 28, csNormalised},
        {"day 31 of a 30-day month", date(2001, 4, 31), 2001, 5, 1, csNormalised},
        {"day 255", date(2000, 2, 255), 2000, 10, 12, csNormalised},
        {"32 December 1900 comes into the range", date(1900, 12, 32), 1901, 1, 1, csNormalised},
        {"day 366 of a common year", yearDay(2001, 366), 2002, 1, 1, csNormalised},
        {"day 366 of a leap year", yearDay(2004, 366), 2004, 12, 31, csOk},
        {"day of year 0", yearDay(2001, 0), 2000, 12, 31, csNormalised},
        {"days of year run on over years", yearDay(1899, 1000), 1901, 9, 27, csNormalised},
        {"week 53 of a 52-week year", weekDate(2001, 53, 1), 2001, 12, 31, csNormalised},
        {"weekday 0", weekDate(2002, 10, 0), 2002, 3, 3, csNormalised},
        {"weekday 8", weekDate(2002, 10, 8), 2002, 3, 11, csNormalised},
        {"week 0", weekDate(2002, 0, 1), 2001, 12, 24, csNormalised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCalDate d = c.given;
        TCalDate expected = Expected(c.year, c.month, c.day, c.given.Kind);
        expected.Status = c.status;
        EXPECT_EQ(CompleteDate(d), c.status == csOk);
        EXPECT_EQ(d, expected);
    }
}

TEST(CompleteDateTest, FailureChangesOnlyTheStatus) {
    struct Case {
        const char* name;
        TCalDate given;
        std::uint8_t status;
    };
    auto with = [](std::uint8_t kind, auto change) {
        TCalDate d = Scrambled(kind);
        change(d);
        return d;
    };
    const std::vector<Case> cases = {
        {"day before the range", with(ckDayNumber, [](TCalDate& d) { d.DayNumber = 694324; }), csOutOfRange},
        {"day after the range", with(ckDayNumber, [](TCalDate& d) { d.DayNumber = 767009; }), csOutOfRange},
        {"31 December 1900", with(ckDate, [](TCalDate& d) { d.Year = 1900, d.Month = 12, d.Day = 31; }),
         csOutOfRange},
        {"1 January 2100", with(ckDate, [](TCalDate& d) { d.Year = 2100, d.Month = 1, d.Day = 1; }),
         csOutOfRange},
        {"year 0, month 0", with(ckDate, [](TCalDate& d) { d.Year = 0, d.Month = 0, d.Day = 1; }),
         csOutOfRange},
        {"day of year past 2099", with(ckYearDay, [](TCalDate& d) { d.OrdYear = 2099, d.YearDay = 366; }),
         csOutOfRange},
        {"Friday of the last week of 2099",
         with(ckWeekDate, [](TCalDate& d) { d.WeekYear = 2099, d.Week = 53, d.WeekDay = 5; }), csOutOfRange},
        {"week-year before the week origin",
         with(ckWeekDate, [](TCalDate& d) { d.WeekYear = 1850, d.Week = 255, d.WeekDay = 255; }),
         csOutOfRange},
        {"kind 5", Scrambled(5), csBadKind},
        {"kind 255", Scrambled(255), csBadKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCalDate d = c.given;
        TCalDate expected = c.given;
        expected.Status = c.status;
        EXPECT_FALSE(CompleteDate(d, FixedToday));
        EXPECT_EQ(d, expected);
    }
}

TEST(CompleteDateTest, TodayComesFromTheSuppliedClock) {
    TCalDate d = Scrambled(ckToday);
    EXPECT_TRUE(CompleteDate(d, FixedToday));
    EXPECT_EQ(d, Expected(2026, 12, 22, ckToday));

    for (TodayFunction today : {TodayBeforeRange, TodayAfterRange}) {
        TCalDate outside = Scrambled(ckToday);
        EXPECT_FALSE(CompleteDate(outside, today));
        TCalDate expected = Scrambled(ckToday);
        expected.Status = csOutOfRange;
        EXPECT_EQ(outside, expected);
    }
}

// The local date is within a day of the UTC date, whatever the machine's time zone.
TEST(CompleteDateTest, TodayFromTheSystemClock) {
    const auto utcDay = chrono::floor<chrono::days>(chrono::system_clock::now());
    const std::int32_t utcDayNumber =
        static_cast<std::int32_t>(utcDay.time_since_epoch().count()) + DayNumberOfUnixEpoch;
    TCalDate d{};
    d.Kind = ckToday;
    EXPECT_TRUE(CompleteDate(d));
    EXPECT_LE(std::abs(d.DayNumber - utcDayNumber), 1);
    EXPECT_EQ(d, Expected(chrono::sys_days{chrono::days{d.DayNumber - DayNumberOfUnixEpoch}}, ckToday));
}

TEST(IsLeapYearTest, EveryFourthYearExcept1900) {
    for (int year : {1900, 1901, 1902, 1903, 2001, 2099, 2097}) {
        SCOPED_TRACE(year);
        EXPECT_FALSE(IsLeapYear(year));
    }
    for (int year : {1904, 1996, 2000, 2096}) {
        SCOPED_TRACE(year);
        EXPECT_TRUE(IsLeapYear(year));
    }
}

} // namespace
