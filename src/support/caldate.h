// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's calendar: one date as day number, day of year, calendar date and ISO 8601 week date,
// valid from 1 January 1901 to 31 December 2099, and today's local date in all four forms.

#include <cstdint>

// One date in all its forms; Kind names the form given, Status the outcome of the last conversion.
struct TCalDate {
    std::uint8_t Kind = 0;
    std::uint8_t Status = 0;
    std::int32_t DayNumber = 0;
    std::uint16_t OrdYear = 0;
    std::uint16_t YearDay = 0;
    std::uint16_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    std::uint16_t WeekYear = 0;
    std::uint8_t Week = 0;
    std::uint8_t WeekDay = 0; // 1 = Monday .. 7 = Sunday

    friend bool operator==(const TCalDate&, const TCalDate&) = default;
};

inline constexpr std::uint8_t ckToday = 0;
inline constexpr std::uint8_t ckDayNumber = 1;
inline constexpr std::uint8_t ckYearDay = 2;
inline constexpr std::uint8_t ckDate = 3;
inline constexpr std::uint8_t ckWeekDate = 4;

inline constexpr std::uint8_t csOk = 0;
inline constexpr std::uint8_t csNormalised = 1;
inline constexpr std::uint8_t csOutOfRange = 2;
inline constexpr std::uint8_t csBadKind = 3;

inline constexpr std::int32_t FirstDayNumber = 694325; // Tuesday 1 January 1901
inline constexpr std::int32_t LastDayNumber = 767008;  // Thursday 31 December 2099
inline constexpr std::int32_t WeekOrigin = 691769;     // Monday 1 January 1894, week 1 of 1894

// Days of the year before the first of each month: row 0 common years, row 1 leap years.
extern const std::uint16_t MonthStarts[2][12];
// Weeks from week 1 of the first year of a 28-year cycle to week 1 of each of its years.
extern const std::uint16_t YearWeekStarts[28];

// A local calendar date as the system clock gives it.
struct CivilDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};
using TodayFunction = CivilDate (*)();

// The system's current local date.
CivilDate SystemToday();

// Completes every form from the one named by d.Kind; true exactly when d.Status becomes csOk. On
// csOutOfRange and csBadKind only d.Status changes. The second form takes today's date from today.
bool CompleteDate(TCalDate& d);
bool CompleteDate(TCalDate& d, TodayFunction today);

// The steps CompleteDate is made of.
void SetToday(TCalDate& d, TodayFunction today);
void DayFromYearDay(TCalDate& d);
void DayFromDate(TCalDate& d);
void DayFromWeekDate(TCalDate& d);
void YearDayFromDay(TCalDate& d);
void DateFromDay(TCalDate& d);
void WeekDateFromDay(TCalDate& d);
bool IsLeapYear(std::int32_t year);
