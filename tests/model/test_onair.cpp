// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "model/entrytime.h"
#include "model/onair.h"

namespace {

// These tests check which broadcasts are on the air at a given clock minute, first for a single
// line and then for a whole list. Each time is built here as a day number paired with a minute of
// that day, so 23:30 becomes minute 1410. The list tests fill an EntryList, ask for the rows on
// the air, and ask for the row a view should begin at. The date must be valid, because the day is
// dereferenced without a check.
ClockMinute At(const char* date, int hour, int minute) {
    return {*EntryDayOf(date), hour * 60 + minute};
}

struct OnAirCase {
    const char* What;
    ClockMinute Now;
    bool OnAir;
};

class OnAirTest : public ::testing::TestWithParam<OnAirCase> {};

// "2026-03-14 23:30-00:30": from the minute of its start up to, not including, the minute of its end,
// past midnight.
TEST_P(OnAirTest, FromTheStartToTheEnd) {
    EXPECT_EQ(IsOnAir("2026-03-14 23:30-00:30 ARD  ? Late", GetParam().Now), GetParam().OnAir)
        << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, OnAirTest,
    ::testing::Values(OnAirCase{"a minute before the start", At("2026-03-14", 23, 29), false},
                      OnAirCase{"the minute of the start", At("2026-03-14", 23, 30), true},
                      OnAirCase{"midnight", At("2026-03-15", 0, 0), true},
                      OnAirCase{"the last minute", At("2026-03-15", 0, 29), true},
                      OnAirCase{"the minute of the end", At("2026-03-15", 0, 30), false},
                      OnAirCase{"the same time a day later", At("2026-03-15", 23, 45), false}));

TEST(OnAirRows, OnlyTheRowsOnAirAmongManyDays) {
    EntryList entries;
    entries.Assign({"2026-03-13 23:00-23:59 ARD  ? two days before",
                    "2026-03-14 23:30-00:30 ARD  ? past midnight", "2026-03-15 00:00-00:15 ZDF  ? just over",
                    "2026-03-15 00:10-01:00 ZDF  ? on too", "2026-03-15  0:20-01:00 BR3  ? one-digit hour",
                    "2026-03-15 00:20-      BR3  ? no end", "2026-03-15 01:00-02:00 ARD  ? later",
                    // The Add dialog leaves a blank before a one-digit month.
                    "2026- 3-14 23:50-00:40 WDR  ? blank-led month, past midnight",
                    "2026- 3-15 00:05-00:45 WDR  ? blank-led month"});
    const ClockMinute now = At("2026-03-15", 0, 20);
    const std::vector<int> rows = OnAirRows(entries, now);
    std::vector<int> expected;
    for (int row = 0; row < entries.Count(); ++row) {
        if (IsOnAir(entries.LineView(row), now)) {
            expected.push_back(row);
        }
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows.size(), 5U);
    EXPECT_EQ(FirstRowFromNow(entries, now), rows.front());
}

// An empty list gives -1, but a list whose entries are all past gives its last row. Row b still
// counts at 12:59, and at 13:00, the minute of its end, the answer moves on to row c.
TEST(FirstRowFromNow, TheNextStartWhenNothingIsOnAndTheEndWhenAllIsPast) {
    EntryList entries;
    EXPECT_EQ(FirstRowFromNow(entries, At("2026-03-15", 12, 0)), -1);
    entries.Assign({"2026-03-14 20:00-21:00 ARD  ? a", "2026-03-15 12:00-13:00 ARD  ? b",
                    "2026-03-16 12:00-13:00 ARD  ? c"});
    EXPECT_EQ(FirstRowFromNow(entries, At("2026-03-15", 11, 0)), 1);
    EXPECT_EQ(FirstRowFromNow(entries, At("2026-03-15", 12, 59)), 1);
    EXPECT_EQ(FirstRowFromNow(entries, At("2026-03-15", 13, 0)), 2);
    EXPECT_EQ(FirstRowFromNow(entries, At("2026-03-17", 0, 0)), 2);
}

} // namespace
