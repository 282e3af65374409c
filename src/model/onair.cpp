// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/onair.h"

#include <algorithm>
#include <string>

#include "model/entrytime.h"
#include "support/civildate.h"

namespace {

// Finds the entries running at a given minute by searching the sorted list instead of reading it
// whole. DateFieldsOf gives each spelling of a day, OnAirRows jumps to each spelling with
// LowerBound and tests the lines there with IsOnAir, and FirstRowFromNow combines that result with
// a search for the current minute.
constexpr std::int64_t MinutesPerDay = 1440;

std::string TwoPlaces(int value, char lead) {
    return std::string(1, value < 10 ? lead : static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// The ways a date field can hold the day: its month and its day with two digits, or with a blank and
// one digit where they have one digit.
std::vector<std::string> DateFieldsOf(std::int64_t day) {
    const CivilDay date = CivilFromDays(day);
    if (date.Year < 1 || date.Year > 9999) {
        return {};
    }
    // Adding 10000 and dropping the first digit keeps leading zeros: 987 becomes 10987, then
    // "0987".
    const std::string year = std::to_string(date.Year + 10000).substr(1);
    std::vector<std::string> fields;
    for (const char monthLead : {'0', ' '}) {
        for (const char dayLead : {'0', ' '}) {
            std::string field =
                year + "-" + TwoPlaces(date.Month, monthLead) + "-" + TwoPlaces(date.Day, dayLead);
            // A two-digit month or day looks the same with either lead. Without this test its rows
            // would be reported more than once: 2024-12-25 has one spelling, 2024-03-07 has four.
            if (std::find(fields.begin(), fields.end(), field) == fields.end()) {
                fields.push_back(std::move(field));
            }
        }
    }
    return fields;
}

} // namespace

bool IsOnAir(std::string_view line, ClockMinute now) noexcept {
    const std::optional<EntryTime> time = EntryTimeOf(line);
    if (!time || !time->End) {
        return false;
    }
    const std::int64_t moment = now.Day * MinutesPerDay + now.Minute;
    const std::int64_t start = time->Day * MinutesPerDay + time->Start;
    // End may exceed 1440, so an entry past midnight compares correctly with a moment on the next
    // day.
    return start <= moment && moment < time->Day * MinutesPerDay + *time->End;
}

std::vector<int> OnAirRows(const EntryList& entries, ClockMinute now) {
    std::vector<int> rows;
    for (const std::int64_t day : {now.Day - 1, now.Day}) {
        for (const std::string& field : DateFieldsOf(day)) {
            // Lines that begin with the field stand together: digits, blanks and "-" fold to themselves.
            for (int row = entries.LowerBound(field); row < entries.Count(); ++row) {
                const std::string_view line = entries.LineView(row);
                if (!line.starts_with(field)) {
                    break;
                }
                if (IsOnAir(line, now)) {
                    rows.push_back(row);
                }
            }
        }
    }
    // The spellings are not visited in list order, since a blank sorts before "0"; FirstRowFromNow
    // relies on the front being the lowest row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int FirstRowFromNow(const EntryList& entries, ClockMinute now) {
    if (entries.Count() == 0) {
        return -1;
    }
    const std::vector<std::string> today = DateFieldsOf(now.Day);
    int row = entries.Count() - 1;
    if (!today.empty()) {
        // The front spelling is the one with zeros, so 9:05 on 7 March 2024 searches for
        // "2024-03-07 09:05".
        const std::string key =
            today.front() + " " + TwoPlaces(now.Minute / 60, '0') + ":" + TwoPlaces(now.Minute % 60, '0');
        // LowerBound gives Count() when every line sorts before the key; the minimum then keeps
        // the last row.
        row = std::min(row, entries.LowerBound(key));
    }
    const std::vector<int> onAir = OnAirRows(entries, now);
    // An entry still running began before now, so its row can lie above the one found by the key.
    return onAir.empty() ? row : std::min(row, onAir.front());
}
