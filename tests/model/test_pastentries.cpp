// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/entrytime.h"
#include "model/pastentries.h"

namespace {

// These tests decide which entries are over by the midnight that begins a given day, and gather
// them into runs of neighbouring rows. An end exactly at that midnight counts as over, and a line
// without a readable date does not. The date passed here must be valid, as its day is read without
// a check.
std::int64_t Day(const char* date) {
    return *EntryDayOf(date);
}

struct EndsCase {
    const char* Line;
    bool Over; // by the start of 2026-03-15
};

class EndsBeforeTest : public ::testing::TestWithParam<EndsCase> {};

TEST_P(EndsBeforeTest, ByTheMidnightOfTheDay) {
    EXPECT_EQ(EndsBefore(GetParam().Line, Day("2026-03-15")), GetParam().Over) << GetParam().Line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EndsBeforeTest,
    ::testing::Values(EndsCase{"2026-03-14 20:00-21:00 ARD  ? the day before", true},
                      EndsCase{"2026-03-14 23:00-24:00 ARD  ? up to midnight", true},
                      EndsCase{"2026-03-14 23:00-00:00 ARD  ? up to midnight, written 00:00", true},
                      EndsCase{"2026-03-14 23:00-00:01 ARD  ? a minute past midnight", false},
                      EndsCase{"2026-03-14 23:00-      ARD  ? no end: its start", true},
                      EndsCase{"2026-03-15 00:00-01:00 ARD  ? on the day", false},
                      EndsCase{"2026- 3-14 20:00-21:00 ARD  ? one-digit month", true},
                      EndsCase{"2026-03-14                    no times", true},
                      EndsCase{"2026-03-15                    no times, on the day", false},
                      EndsCase{"not a date at all", false}, EndsCase{"", false}));

TEST(PastEntryRuns, RunsInListOrderWithAndWithoutTheMarkedOnes) {
    EntryList entries;
    entries.Assign({"2026-03-13 20:00-21:00 ARD  + kept when marked", "2026-03-13 21:00-22:00 ARD  ? a",
                    "2026-03-14 20:00-21:00 ARD  - b", "2026-03-14 22:00-23:00 ARD  + kept when marked",
                    "2026-03-15 20:00-21:00 ARD  ? today", "2026-03-16 20:00-21:00 ARD  + later"});
    EXPECT_EQ(PastEntryRuns(entries, Day("2026-03-15"), false), (std::vector<RowRun>{{0, 4}}));
    EXPECT_EQ(PastEntryRuns(entries, Day("2026-03-15"), true), (std::vector<RowRun>{{1, 2}}));
    EXPECT_EQ(RowsIn(PastEntryRuns(entries, Day("2026-03-17"), true)), 3);
    EXPECT_TRUE(PastEntryRuns(entries, Day("2026-03-13"), false).empty());

    // Over the 512 lines read at a time: the rows past the first block keep their place.
    std::vector<std::string> many;
    std::vector<RowRun> unmarked;
    for (int i = 0; i < 1200; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "2026-03-13 %02d:%02d-      ARD  %c x", i / 60, i % 60,
                      i % 2 == 0 ? '+' : '?');
        many.push_back(line);
        if (i % 2 == 1) {
            unmarked.push_back({i, 1});
        }
    }
    entries.Assign(many);
    EXPECT_EQ(PastEntryRuns(entries, Day("2026-03-15"), false), (std::vector<RowRun>{{0, 1200}}));
    EXPECT_EQ(PastEntryRuns(entries, Day("2026-03-15"), true), unmarked);
}

} // namespace
