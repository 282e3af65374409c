// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's geometry: boxes at a scale in 5-minute steps, overlapping programmes of a channel in lanes,
// programmes across midnight and the local hours and days across Europe/Berlin's clock changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/gridlayout.h"
#include "support/civildate.h"

namespace {

// A moment given as a UTC date and time.
std::int64_t Utc(int year, int month, int day, int hour, int minute) {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

// Europe/Berlin in 2026: summer time from 29 March 01:00 UTC to 25 October 01:00 UTC.
int Berlin(std::int64_t utc) {
    return utc >= Utc(2026, 3, 29, 1, 0) && utc < Utc(2026, 10, 25, 1, 0) ? 7200 : 3600;
}

// A moment on Berlin's clock.
std::int64_t Local(int year, int month, int day, int hour, int minute) {
    return MomentOfLocal(Utc(year, month, day, hour, minute), Berlin);
}

} // namespace

TEST(GridLayout, BoxesLieOnFiveMinuteStepsAtTheScale) {
    const std::int64_t origin = Utc(2026, 3, 14, 20, 0);
    struct Case {
        const char* name;
        int startMinute; // after origin
        int stopMinute;
        double pixelsPerMinute;
        int left;
        int width;
    };
    const Case cases[] = {
        {"on steps", 15, 105, 2.0, 30, 180},
        {"rounded to the nearest step", 13, 103, 2.0, 30, 180},
        {"rounded down to the nearer step", 12, 27, 1.0, 10, 15},
        {"before the origin", -30, 10, 3.0, -90, 120},
        {"shorter than a step is one step", 20, 21, 2.0, 40, 10},
        {"no stop is one step", 20, 20, 2.0, 40, 10},
        {"a fraction of a pixel a minute", 60, 120, 0.5, 30, 30},
    };
    for (const Case& c : cases) {
        const GridScale scale{origin, c.pixelsPerMinute};
        const GridSpan span{origin + c.startMinute * 60, origin + c.stopMinute * 60};
        const GridBox box = BoxOf(span, GridLane{}, scale, 40, 30);
        EXPECT_EQ(box.Left, c.left) << c.name;
        EXPECT_EQ(box.Width, c.width) << c.name;
        EXPECT_EQ(box.Top, 40) << c.name;
        EXPECT_EQ(box.Height, 30) << c.name;
    }
    // Back from an x to the moment: the box's left edge is its step.
    const GridScale scale{origin, 2.0};
    EXPECT_EQ(scale.TimeAt(30), origin + 15 * 60);
    EXPECT_EQ(scale.TimeAt(-1), origin - 30);
}

TEST(GridLayout, OverlappingProgrammesShareTheRowInLanes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> minutes; // start, stop of each, by start
        std::vector<std::pair<int, int>> lanes;   // lane, lanes of each
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one after another", {{0, 60}, {60, 90}, {90, 120}}, {{0, 1}, {0, 1}, {0, 1}}},
        {"two at once", {{0, 60}, {30, 90}}, {{0, 2}, {1, 2}}},
        {"a long one under two short ones", {{0, 120}, {0, 60}, {60, 120}}, {{0, 2}, {1, 2}, {1, 2}}},
        {"the group ends, the next has the row", {{0, 60}, {30, 90}, {90, 120}}, {{0, 2}, {1, 2}, {0, 1}}},
        {"three at once, a lane freed is taken again",
         {{0, 100}, {10, 30}, {20, 40}, {35, 50}},
         {{0, 3}, {1, 3}, {2, 3}, {1, 3}}},
        {"a chain of overlaps is one group", {{0, 40}, {30, 70}, {60, 100}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"the same start twice", {{0, 30}, {0, 30}}, {{0, 2}, {1, 2}}},
        {"programmes without a stop take a step", {{0, 0}, {3, 3}, {5, 5}}, {{0, 2}, {1, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<GridSpan> spans;
        for (const auto& [start, stop] : c.minutes) {
            spans.push_back({start * 60, stop * 60});
        }
        const std::vector<GridLane> lanes = ChannelLanes(spans);
        ASSERT_EQ(lanes.size(), c.lanes.size()) << c.name;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            EXPECT_EQ(lanes[i].Lane, c.lanes[i].first) << c.name << ", programme " << i;
            EXPECT_EQ(lanes[i].Lanes, c.lanes[i].second) << c.name << ", programme " << i;
        }
    }
}

TEST(GridLayout, LanesDivideTheRowHeightWithNothingLeftOver) {
    const GridScale scale{0, 1.0};
    const GridSpan span{0, 3600};
    struct Case {
        GridLane lane;
        int top;
        int height;
    };
    const Case cases[] = {
        {{0, 1}, 100, 31}, {{0, 2}, 100, 15}, {{1, 2}, 115, 16}, {{0, 3}, 100, 10}, {{2, 3}, 120, 11},
    };
    for (const Case& c : cases) {
        const GridBox box = BoxOf(span, c.lane, scale, 100, 31);
        EXPECT_EQ(box.Top, c.top) << int(c.lane.Lane) << " of " << int(c.lane.Lanes);
        EXPECT_EQ(box.Height, c.height) << int(c.lane.Lane) << " of " << int(c.lane.Lanes);
    }
    // More lanes than pixels: every box still shows, in its row.
    const GridBox crowded = BoxOf(span, {9, 10}, scale, 0, 4);
    EXPECT_GE(crowded.Height, 1);
    EXPECT_LE(crowded.Top + crowded.Height, 4);
}

TEST(GridLayout, AProgrammeAcrossMidnightIsOneBoxAsLongAsItRuns) {
    const std::int64_t start = Local(2026, 3, 14, 23, 30);
    const std::int64_t stop = Local(2026, 3, 15, 1, 0);
    const GridScale scale{LocalDayStart(start, Berlin), 2.0};
    const GridBox box = BoxOf({start, stop}, {}, scale, 0, 20);
    EXPECT_EQ(box.Left, (23 * 60 + 30) * 2);
    EXPECT_EQ(box.Width, 90 * 2);
    // It begins on the 14th and ends on the next day, which starts at the box's midnight.
    EXPECT_EQ(LocalDayStart(stop, Berlin), Local(2026, 3, 15, 0, 0));
    EXPECT_EQ(scale.X(Local(2026, 3, 15, 0, 0)), 24 * 60 * 2);
}

TEST(GridLayout, ClockChangesLengthenAndShortenTheNightNotTheProgrammes) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t stop;
        int minutes; // as long as it runs
    };
    // Sunday 29 March: 02:00 becomes 03:00. Sunday 25 October: 03:00 becomes 02:00 again.
    const Case cases[] = {
        {"spring night 01:30-03:30 runs an hour", Local(2026, 3, 29, 1, 30), Local(2026, 3, 29, 3, 30), 60},
        {"autumn night 01:30-03:30 runs three hours", Local(2026, 10, 25, 1, 30), Local(2026, 10, 25, 3, 30),
         180},
        {"autumn evening 20:15-21:45 before it", Local(2026, 10, 24, 20, 15), Local(2026, 10, 24, 21, 45),
         90},
    };
    for (const Case& c : cases) {
        const GridScale scale{LocalDayStart(c.start, Berlin), 1.0};
        EXPECT_EQ(BoxOf({c.start, c.stop}, {}, scale, 0, 20).Width, c.minutes) << c.name;
    }
    struct Day {
        const char* name;
        int month;
        int day;
        int hours;
    };
    const Day days[] = {
        {"the spring day", 3, 29, 23}, {"the autumn day", 10, 25, 25}, {"an ordinary day", 10, 24, 24}};
    for (const Day& d : days) {
        const std::int64_t midnight = Local(2026, d.month, d.day, 0, 0);
        const std::int64_t next = LocalDayStart(midnight + 27 * 3600, Berlin);
        EXPECT_EQ((next - midnight) / 3600, d.hours) << d.name;
        EXPECT_EQ(LocalDayStart(midnight + 1, Berlin), midnight) << d.name;
        EXPECT_EQ(HourMarks(midnight, next, Berlin).size(), static_cast<std::size_t>(d.hours)) << d.name;
    }
}

TEST(GridLayout, HourMarksFollowTheLocalClock) {
    const auto hours = [](std::int64_t from, std::int64_t to) {
        std::vector<int> shown;
        for (const GridHour& mark : HourMarks(from, to, Berlin)) {
            shown.push_back(mark.Hour);
        }
        return shown;
    };
    EXPECT_EQ(hours(Local(2026, 3, 29, 0, 0), Local(2026, 3, 29, 5, 0)), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(hours(Local(2026, 10, 25, 0, 0), Local(2026, 10, 25, 4, 0)), (std::vector<int>{0, 1, 2, 2, 3}));
    EXPECT_EQ(hours(Local(2026, 3, 14, 22, 10), Local(2026, 3, 15, 1, 0)), (std::vector<int>{23, 0}));
    EXPECT_EQ(hours(Local(2026, 3, 14, 22, 0), Local(2026, 3, 14, 22, 0)), std::vector<int>{});
}

TEST(GridLayout, LocalTimesTheClockSkipsOrShowsTwice) {
    // The skipped 02:30 is the moment an hour later on the clock, 03:30 summer time.
    EXPECT_EQ(Local(2026, 3, 29, 2, 30), Utc(2026, 3, 29, 1, 30));
    // The doubled 02:30 is the first one, in summer time.
    EXPECT_EQ(Local(2026, 10, 25, 2, 30), Utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(Local(2026, 10, 25, 3, 30), Utc(2026, 10, 25, 2, 30));
    // Prime time in summer and in winter.
    EXPECT_EQ(Local(2026, 7, 1, 20, 15), Utc(2026, 7, 1, 18, 15));
    EXPECT_EQ(Local(2026, 12, 1, 20, 15), Utc(2026, 12, 1, 19, 15));
}

TEST(GridLayout, ItemsGoToTheirRowsByStart) {
    const std::vector<GridSpan> spans = {{300, 400}, {100, 200}, {100, 150}, {50, 60}, {0, 10}};
    const std::vector<int> rowOf = {0, 0, 0, -1, 5};
    const std::vector<std::vector<int>> rows = ItemsByRow(spans, rowOf, 2);
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 2, 0}, {}}));
}
