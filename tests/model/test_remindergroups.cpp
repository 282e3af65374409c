// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/remindergroups.h"

namespace {

constexpr std::int64_t At2015 = 1'800'000'000;

DueReminder Due(int row, const std::string& line, std::int64_t startUtc = At2015, int minutesLeft = 5) {
    return {row, line, startUtc, minutesLeft};
}

std::vector<std::string> Lines(const ReminderGroup& group) {
    std::vector<std::string> lines;
    for (const DueReminder& due : group) {
        lines.push_back(due.Line);
    }
    return lines;
}

const std::string Concert = "2026-12-24 20:15-21:45 ARD  + Christmas concert";
const std::string News = "2026-12-24 20:15-20:30 ZDF  - News";
const std::string Film = "2026-12-24 20:15-22:00 ARTE ? Film";
const std::string Late = "2026-12-24 20:20-21:00 ARD  ? Late";

} // namespace

TEST(ReminderGroups, EntriesOfOneStartMakeOneGroupInListOrder) {
    const std::vector<ReminderGroup> groups =
        GroupByStart({Due(0, Concert), Due(1, Film), Due(2, Late, At2015 + 300), Due(3, News)});
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(Lines(groups[0]), (std::vector<std::string>{Concert, Film, News}));
    EXPECT_EQ(Lines(groups[1]), (std::vector<std::string>{Late}));
    EXPECT_TRUE(GroupByStart({}).empty());
}

TEST(ReminderGroups, TwoTimesOfOneInstantStaySeparate) {
    // 02:30 skipped by the clock happens at 03:00: each keeps the time the user wrote.
    const std::vector<ReminderGroup> groups = GroupByStart(
        {Due(0, "2026-03-29 02:30-03:30 ARD  ? Skipped"), Due(1, "2026-03-29 03:00-04:00 ZDF  ? Night")});
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(GroupTexts({groups[0].front(), groups[0].front()}, "").Summary, "2 broadcasts start at 02:30");
}

TEST(ReminderGroups, OneEntryKeepsItsOwnTexts) {
    const ReminderTexts texts = GroupTexts({Due(0, Concert, At2015, 3)}, "Das Erste");
    EXPECT_EQ(texts.Summary, ReminderSummary(Concert));
    EXPECT_EQ(texts.Body, ReminderBody(Concert, 3, "Das Erste"));
    EXPECT_EQ(texts.Summary, "20:15 ARD Christmas concert");
}

TEST(ReminderGroups, SeveralAreCountedAndNamedUpToFive) {
    struct Case {
        std::vector<std::string> Lines;
        std::string Summary;
        std::string Body;
    };
    const std::string noChannel = "2026-12-24 20:15-21:00      ? Untitled channel";
    const std::string noTitle = "2026-12-24 20:15-21:00 K12  ?";
    const std::vector<Case> cases = {
        {{Concert, News, Film}, "3 broadcasts start at 20:15", "ARD Christmas concert\nZDF News\nARTE Film"},
        {{Concert, noChannel, noTitle},
         "3 broadcasts start at 20:15",
         "ARD Christmas concert\nUntitled channel\nK12"},
        {{Concert, News, Film, News, Film},
         "5 broadcasts start at 20:15",
         "ARD Christmas concert\nZDF News\nARTE Film\nZDF News\nARTE Film"},
        {{Concert, News, Film, News, Film, Concert, News},
         "7 broadcasts start at 20:15",
         "ARD Christmas concert\nZDF News\nARTE Film\nZDF News\nARTE Film\nand 2 more"},
    };
    for (const Case& c : cases) {
        ReminderGroup group;
        for (const std::string& line : c.Lines) {
            group.push_back(Due(static_cast<int>(group.size()), line));
        }
        const ReminderTexts texts = GroupTexts(group, "Das Erste");
        EXPECT_EQ(texts.Summary, c.Summary);
        EXPECT_EQ(texts.Body, c.Body);
    }
}
