// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/remindergroups.h"

namespace {

// These tests cover how due reminders are gathered by start into groups, how a group is turned
// into notification texts, and how snoozed lines are reminded again until their broadcast is over.
// The grouping and text tests build their reminders by hand around one shared instant. The later
// tests work from entry lines and convert local times with a fixed offset, so they do not depend
// on the machine's zone.
constexpr std::int64_t At2015 = 1'800'000'000;

// The default start is the same for each reminder, so two of them differ in instant only where a
// test passes another one.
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

// News follows Late in the input but still joins the first group, so a group is not limited to
// neighbours. Late starts 300 seconds after the others and stands alone.
TEST(ReminderGroups, EntriesOfOneStartMakeOneGroupInListOrder) {
    const std::vector<ReminderGroup> groups =
        GroupByStart({Due(0, Concert), Due(1, Film), Due(2, Late, At2015 + 300), Due(3, News)});
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(Lines(groups[0]), (std::vector<std::string>{Concert, Film, News}));
    EXPECT_EQ(Lines(groups[1]), (std::vector<std::string>{Late}));
    EXPECT_TRUE(GroupByStart({}).empty());
}

// Both reminders carry the same StartUtc, so only the written time separates them. The first is
// then used twice because a summary names the shared time only for a group of several.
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

// Up to five entries are named and the rest counted, so seven give five lines and "and 2 more". A
// line without a channel shows its title alone, and one without a title its channel alone. The
// channel name passed in is not used for several entries.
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

namespace {

// A zone one hour east of Greenwich all year.
int OneHourEast(std::int64_t /*utc*/) {
    return 3600;
}

// Subtracts the zone's hour to get from local time to UTC, so 21:45 on 24 December becomes 20:45
// UTC.
std::int64_t Local(int month, int day, int hour, int minute) {
    return LocalSeconds(2026, month, day, hour * 60 + minute) - 3600;
}

} // namespace

// An entry with no end, or with an end equal to its start, counts as one minute long, so 20:15 is
// over at 20:16. An invalid date gives no instant.
TEST(ReminderGroups, ABroadcastIsOverAtItsStartPlusItsDuration) {
    struct Case {
        std::string Line;
        std::optional<std::int64_t> Over;
    };
    const std::vector<Case> cases = {
        {Concert, Local(12, 24, 21, 45)},
        {"2026-12-24 23:30-00:30 ARD  ? Past midnight", Local(12, 25, 0, 30)},
        {"2026-12-24 20:15-      ARD  ? No end", Local(12, 24, 20, 16)},
        {"2026-12-24 20:15-20:15 ARD  ? No duration", Local(12, 24, 20, 16)},
        {"2026-12-24 20:15-24:00 ARD  ? To midnight", Local(12, 25, 0, 0)},
        {"2026-13-24 20:15-21:00 ARD  ? No date", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryOverUtc(c.Line, OneHourEast), c.Over) << c.Line;
    }
}

// The result follows the list and not the snoozed lines, so News, ending 20:30, comes before
// Concert. Concert was snoozed twice but appears once, the deleted line is dropped, and Late is
// left out because it was not snoozed. At 20:29 both have started and have 0 minutes left; at
// 20:30 News is over.
TEST(ReminderGroups, RemindAgainWhileTheBroadcastIsNotOver) {
    EntryList list;
    for (const std::string& line : {Concert, News, Late}) {
        list.Add(ShortText(line));
    }
    const std::string gone = "2026-12-24 20:15-23:00 ARD  ? Deleted since";
    const std::vector<std::string> snoozed = {Concert, News, gone, Concert};
    struct Case {
        std::int64_t At;
        std::vector<std::string> Lines;
        std::vector<int> MinutesLeft;
    };
    const std::vector<Case> cases = {
        {Local(12, 24, 20, 10), {News, Concert}, {5, 5}},
        {Local(12, 24, 20, 29), {News, Concert}, {0, 0}},
        {Local(12, 24, 20, 30), {Concert}, {0}},
        {Local(12, 24, 21, 45), {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<DueReminder> due = RemindAgain(list, snoozed, c.At, OneHourEast);
        std::vector<std::string> lines;
        std::vector<int> left;
        for (const DueReminder& d : due) {
            lines.push_back(d.Line);
            left.push_back(d.MinutesLeft);
            EXPECT_EQ(list.LineView(d.Row), d.Line);
        }
        EXPECT_EQ(lines, c.Lines);
        EXPECT_EQ(left, c.MinutesLeft);
    }
}
