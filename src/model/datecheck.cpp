// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datecheck.h"

#include <string_view>

#include "model/entryline.h"
#include "support/civildate.h"

namespace {

constexpr std::size_t DateWidth = EntryColumns::DateWidth;
constexpr int Blank = -1;
constexpr int Wrong = -2;

// A field's value; Blank when it holds only blanks, Wrong when it holds anything but digits between
// its blanks.
int FieldValue(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return Blank;
    }
    const std::size_t last = field.find_last_not_of(' ');
    int value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (field[i] < '0' || field[i] > '9') {
            return Wrong;
        }
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

// With no year given, 29 February is a day that exists.
constexpr int AnyLeapYear = 2000;

} // namespace

bool IsPossibleDate(ShortText text) {
    const std::string_view view = text.View();
    if (view.size() != DateWidth || view[4] != '-' || view[7] != '-') {
        return false;
    }
    const int year = FieldValue(view.substr(0, 4));
    const int month = FieldValue(view.substr(5, 2));
    const int day = FieldValue(view.substr(8, 2));
    if (year == Wrong || month == Wrong || day == Wrong) {
        return false;
    }
    if (month != Blank && (month < 1 || month > 12)) {
        return false;
    }
    if (day == Blank) {
        return true;
    }
    const int longest = month == Blank ? 31 : DaysInMonth(year == Blank ? AnyLeapYear : year, month);
    return day >= 1 && day <= longest;
}
