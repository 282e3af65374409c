// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/caldate.h"

#include <algorithm>
#include <ctime>

const std::uint16_t MonthStarts[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Index 3 is 156 (not the 157 of the historical years 1894..1897) because the cycle is the one that
// repeats from 1901 on, with every fourth year a leap year.
const std::uint16_t YearWeekStarts[28] = {0,    52,   104,  156,  209,  261,  313,  365, 417, 469,
                                          522,  574,  626,  678,  730,  783,  835,  887, 939, 991,
                                          1043, 1096, 1148, 1200, 1252, 1304, 1356, 1409};

namespace {

constexpr std::int32_t DaysInFourYears = 1461;
constexpr std::int32_t WeeksInCycle = 1461; // 28 years
constexpr std::int32_t DaysInCycle = 10227;

std::int32_t YearStart(std::int32_t year) {
    const std::int32_t k = year - 1901;
    return FirstDayNumber + 365 * k + k / 4;
}

struct OrdinalDay {
    std::int32_t Year;
    std::int32_t ZeroBasedDay;
};

// Valid only for day numbers in FirstDayNumber..LastDayNumber.
OrdinalDay OrdinalFromDay(std::int32_t dayNumber) {
    std::int32_t d = dayNumber - FirstDayNumber;
    const std::int32_t q = d / DaysInFourYears;
    d = d % DaysInFourYears;
    std::int32_t r = d / 365;
    std::int32_t e = d % 365;
    if (r == 4) { // the last day of the leap year
        r = 3;
        e += 365;
    }
    return {1901 + 4 * q + r, e};
}

const std::uint16_t* MonthStartsOf(std::int32_t year) {
    return MonthStarts[IsLeapYear(year) ? 1 : 0];
}

} // namespace

CivilDate SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsLeapYear(std::int32_t year) {
    return year % 4 == 0 && year != 1900;
}

void SetToday(TCalDate& d, TodayFunction today) {
    const CivilDate date = today();
    // A date the record cannot hold becomes year 0, which lies outside the valid range.
    const bool fits = date.Year >= 1 && date.Year <= 65535 && date.Month >= 1 && date.Month <= 12 &&
                      date.Day >= 1 && date.Day <= 31;
    d.Year = fits ? static_cast<std::uint16_t>(date.Year) : 0;
    d.Month = fits ? static_cast<std::uint8_t>(date.Month) : 1;
    d.Day = fits ? static_cast<std::uint8_t>(date.Day) : 1;
    DayFromDate(d);
}

void DayFromYearDay(TCalDate& d) {
    d.DayNumber = YearStart(d.OrdYear) + d.YearDay - 1;
    d.Status = csOk;
}

void DayFromDate(TCalDate& d) {
    std::int32_t y = d.Year;
    std::int32_t m = d.Month;
    while (m < 1) {
        m += 12;
        --y;
    }
    while (m > 12) {
        m -= 12;
        ++y;
    }
    d.DayNumber = YearStart(y) + MonthStartsOf(y)[m - 1] + d.Day - 1;
    d.Status = csOk;
}

void DayFromWeekDate(TCalDate& d) {
    std::int32_t y = d.WeekYear - 1894;
    const std::int32_t w = d.Week - 1;
    const std::int32_t e = d.WeekDay - 1;
    std::int32_t n = WeekOrigin;
    if (y < 0) {
        const std::int32_t c = (-y) / 28 + 1;
        y += 28 * c;
        n -= DaysInCycle * c;
    }
    n += 7 * (WeeksInCycle * (y / 28) + YearWeekStarts[y % 28] + w) + e;
    d.DayNumber = n;
    d.Status = csOk;
}

void YearDayFromDay(TCalDate& d) {
    d.Status = csOk;
    const OrdinalDay ordinal = OrdinalFromDay(d.DayNumber);
    const std::int32_t yearDay = ordinal.ZeroBasedDay + 1;
    if (d.Kind == ckYearDay && (ordinal.Year != d.OrdYear || yearDay != d.YearDay)) {
        d.Status = csNormalised;
    }
    d.OrdYear = static_cast<std::uint16_t>(ordinal.Year);
    d.YearDay = static_cast<std::uint16_t>(yearDay);
}

void DateFromDay(TCalDate& d) {
    d.Status = csOk;
    const OrdinalDay ordinal = OrdinalFromDay(d.DayNumber);
    const std::uint16_t* starts = MonthStartsOf(ordinal.Year);
    int m = 12;
    while (starts[m - 1] > ordinal.ZeroBasedDay) {
        --m;
    }
    const std::int32_t day = ordinal.ZeroBasedDay - starts[m - 1] + 1;
    if (d.Kind == ckDate && (ordinal.Year != d.Year || m != d.Month || day != d.Day)) {
        d.Status = csNormalised;
    }
    d.Year = static_cast<std::uint16_t>(ordinal.Year);
    d.Month = static_cast<std::uint8_t>(m);
    d.Day = static_cast<std::uint8_t>(day);
}

void WeekDateFromDay(TCalDate& d) {
    d.Status = csOk;
    const std::int32_t days = d.DayNumber - WeekOrigin;
    std::int32_t w = days / 7;
    const std::int32_t e = days % 7;
    const std::int32_t c = 28 * (w / WeeksInCycle);
    w = w % WeeksInCycle;
    int i = 27;
    while (YearWeekStarts[i] > w) {
        --i;
    }
    const std::int32_t weekYear = 1894 + c + i;
    const std::int32_t week = w - YearWeekStarts[i] + 1;
    const std::int32_t weekDay = e + 1;
    if (d.Kind == ckWeekDate && (weekYear != d.WeekYear || week != d.Week || weekDay != d.WeekDay)) {
        d.Status = csNormalised;
    }
    d.WeekYear = static_cast<std::uint16_t>(weekYear);
    d.Week = static_cast<std::uint8_t>(week);
    d.WeekDay = static_cast<std::uint8_t>(weekDay);
}

bool CompleteDate(TCalDate& d) {
    return CompleteDate(d, SystemToday);
}

bool CompleteDate(TCalDate& d, TodayFunction today) {
    TCalDate w = d;
    switch (w.Kind) {
    case ckToday:
        SetToday(w, today);
        break;
    case ckDayNumber:
        w.Status = csOk;
        break;
    case ckYearDay:
        DayFromYearDay(w);
        break;
    case ckDate:
        DayFromDate(w);
        break;
    case ckWeekDate:
        DayFromWeekDate(w);
        break;
    default:
        w.Status = csBadKind;
        break;
    }
    std::uint8_t worst = w.Status;
    if (worst <= csNormalised) {
        if (w.DayNumber < FirstDayNumber || w.DayNumber > LastDayNumber) {
            worst = csOutOfRange;
        } else {
            for (void (*step)(TCalDate&) : {YearDayFromDay, DateFromDay, WeekDateFromDay}) {
                step(w);
                worst = std::max(worst, w.Status);
            }
        }
    }
    w.Status = worst;
    if (worst <= csNormalised) {
        d = w;
    } else {
        d.Status = worst;
    }
    return worst == csOk;
}
