// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entrytime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/civildate.h"

namespace {

// The one reading of an entry line's date and times that clashes, reminders, the calendar export and
// the dialogs share: which lines have a date and a start, and what end they have.
TEST(EntryTimeTest, TheDateStartAndEndALineStandsFor) {
    struct Case {
        const char* Line;
        bool HasTime;
        int Year = 0, Month = 0, Day = 0, Start = 0;
        std::optional<int> End = std::nullopt; // minutes from the day's start
        bool FullyWritten = false;
    };
    constexpr int H = 60;
    const std::vector<Case> cases = {
        {"2026-12-24 20:15-21:45 ARD  + Concert", true, 2026, 12, 24, 20 * H + 15, 21 * H + 45, true},
        // A blank before a one-digit month, day or hour, as the dialogs' masks leave them.
        {"2031- 3- 5 20:00-21:00 K1   + Month and day", true, 2031, 3, 5, 20 * H, 21 * H, false},
        {"2031-03- 5 20:00-21:00 K1   + Day", true, 2031, 3, 5, 20 * H, 21 * H, false},
        {"2031-03-05  9:30- 9:45 K1   + Hour", true, 2031, 3, 5, 9 * H + 30, 9 * H + 45, false},
        // Ends: past midnight on the next day, at 24:00, none when blank, equal or no time at all.
        {"2026-12-24 23:30-01:00 K1   + Late", true, 2026, 12, 24, 23 * H + 30, 25 * H, true},
        {"2026-12-24 23:00-24:00 K1   + Last hour", true, 2026, 12, 24, 23 * H, 24 * H, true},
        {"2026-12-24 24:00-01:00 K1   + Midnight", true, 2026, 12, 24, 24 * H, 25 * H, true},
        {"2026-12-24 12:00-  :   K1   + No end", true, 2026, 12, 24, 12 * H, std::nullopt, true},
        {"2026-12-24 12:00-12:00 K1   + Equal", true, 2026, 12, 24, 12 * H, std::nullopt, true},
        {"2026-12-24 24:00-00:00 K1   + Nothing", true, 2026, 12, 24, 24 * H, std::nullopt, true},
        {"2026-12-24 12:00-12:60 K1   + Bad end", true, 2026, 12, 24, 12 * H, std::nullopt, true},
        {"2026-12-24 12:00", true, 2026, 12, 24, 12 * H, std::nullopt, true},
        {"2026-12-24 12:00 13:00 K1   + No dash before the end", true, 2026, 12, 24, 12 * H, std::nullopt,
         true},
        // Leap days by the Gregorian rule, in every year with four digits.
        {"2000-02-29 08:00-09:00", true, 2000, 2, 29, 8 * H, 9 * H, true},
        {"0001-01-01 08:00-09:00", true, 1, 1, 1, 8 * H, 9 * H, true},
        {"9999-12-31 08:00-09:00", true, 9999, 12, 31, 8 * H, 9 * H, true},
        {"1900-02-29 08:00-09:00", false},
        {"2100-02-29 08:00-09:00", false},
        {"2026-02-30 08:00-09:00", false},
        {"2026-04-31 08:00-09:00", false},
        {"2026-13-01 08:00-09:00", false},
        {"2026-00-01 08:00-09:00", false},
        {"2026-01-00 08:00-09:00", false},
        {"0000-01-01 08:00-09:00", false},
        // No date or no start: blanks, another form, a blank after the digit, separators out of place.
        {"    -  -     :  -  :        ? Blank", false},
        {"2026-  -   20:00-21:00", false},
        {"2026-3 -05 20:00-21:00", false},
        {"2026-03-5  20:00-21:00", false},
        {"2026/03/05 20:00-21:00", false},
        {"2026-12-24   :  -21:00", false},
        {"2026-12-24 9:30 -21:00", false},
        {"2026-12-24 25:00-26:00", false},
        {"2026-12-24 24:01-01:00", false},
        {"2026-12-24 20.30-21.00", false},
        {"2026-12-24x20:30-21:00", false},
        {"2026-12-24 20:3", false},
        {"2026-12-24", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.Line << '"');
        const std::optional<EntryTime> time = EntryTimeOf(c.Line);
        ASSERT_EQ(time.has_value(), c.HasTime);
        if (!c.HasTime) {
            continue;
        }
        EXPECT_EQ(time->Day, DaysFromCivil(c.Year, c.Month, c.Day));
        EXPECT_EQ(time->Start, c.Start);
        EXPECT_EQ(time->End, c.End);
        EXPECT_EQ(IsFullyWritten(c.Line), c.FullyWritten);
    }
}

} // namespace
