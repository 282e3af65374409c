// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/reminders.h"

namespace {

// Central European time in 2026: clocks go forward at 01:00 UTC on 29 March (02:00 becomes 03:00) and
// back at 01:00 UTC on 25 October (03:00 becomes 02:00).
const std::int64_t SpringForward = LocalSeconds(2026, 3, 29, 60);
// LocalSeconds counts a calendar time without applying a zone, so minute 60 of the day is directly
// 01:00 UTC.
const std::int64_t FallBack = LocalSeconds(2026, 10, 25, 60);

// The offset changes at the very second of each switch, with the first one included in summer time
// and the second one excluded. Only the summer of 2026 is known here, and any instant outside it
// gets the winter offset of one hour.
int Berlin(std::int64_t utc) {
    return utc >= SpringForward && utc < FallBack ? 7200 : 3600;
}

// "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss" of Berlin's clock as an instant.
std::int64_t At(const std::string& local) {
    // Text up to the minute is 16 characters long, so anything longer carries seconds from index
    // 17.
    const int seconds = local.size() > 16 ? std::stoi(local.substr(17, 2)) : 0;
    const std::int64_t minute = LocalSeconds(
        std::stoi(local.substr(0, 4)), std::stoi(local.substr(5, 2)), std::stoi(local.substr(8, 2)),
        std::stoi(local.substr(11, 2)) * 60 + std::stoi(local.substr(14, 2)));
    // The minute is converted first and the seconds are added to the instant. A time that occurs
    // twice in autumn gives the first of the two.
    return LocalToUtc(minute, Berlin) + seconds;
}

// The fields not set keep their defaults, which the cases rely on: reminders are on, the lead is
// five minutes and entries marked - are reminded too.
ReminderOptions Lead(int minutes) {
    ReminderOptions options;
    options.MinutesBefore = minutes;
    return options;
}

ReminderOptions WithoutNo() {
    ReminderOptions options;
    options.RemindNo = false;
    return options;
}

ReminderOptions Disabled() {
    ReminderOptions options;
    options.Enabled = false;
    return options;
}

const std::string Concert = "2026-12-24 20:15-21:45 ARD  + Christmas concert";
const std::string News = "2026-12-24 21:45-22:00 ZDF  - News";

// Holds just the parts of a reminder that a case states. The row is checked against the list
// instead, so a case need not know how its lines are sorted.
struct Due {
    std::string Line;
    int MinutesLeft;
    bool operator==(const Due&) const = default;
};

// GoogleTest finds this through the type's namespace and uses it to print readable values when a
// comparison fails, so it has to stay in the same namespace as Due.
void PrintTo(const Due& due, std::ostream* os) {
    *os << "{" << due.Line << ", " << due.MinutesLeft << "}";
}

// Now and ExpectNext are both read on Berlin's clock. Reminded holds the texts of lines already
// announced, so one text silences each identical line in the list.
struct Case {
    const char* Name;
    std::vector<std::string> Lines;
    ReminderOptions Options;
    std::string Now;
    RemindedLines Reminded;
    std::vector<Due> ExpectDue;
    std::string ExpectNext; // Berlin's clock; empty: nothing ahead
};

TEST(Reminders, PlansFromNow) {
    const std::vector<Case> cases = {
        {"due now, the lead time before the start",
         {Concert, News},
         {},
         "2026-12-24 20:10",
         {},
         {{Concert, 5}},
         "2026-12-24 21:40"},
        {"within the lead time when loaded: at once, with the minutes left",
         {Concert},
         {},
         "2026-12-24 20:12:30",
         {},
         {{Concert, 3}},
         ""},
        {"later today: the next planning time is the lead time before it",
         {Concert, News},
         {},
         "2026-12-24 18:00",
         {},
         {},
         "2026-12-24 20:10"},
        {"past midnight, due now",
         {"2026-12-24 23:30-23:55 K1   ? Late", "2026-12-25 00:02-01:00 K1   ? Night"},
         {},
         "2026-12-24 23:58:30",
         {},
         {{"2026-12-25 00:02-01:00 K1   ? Night", 4}},
         ""},
        {"past midnight, later: 24:00 is the next day's midnight",
         {"2026-12-24 24:00-01:00 K1   ? Midnight"},
         {},
         "2026-12-24 23:00",
         {},
         {},
         "2026-12-24 23:55"},
        {"just started: not reminded", {Concert, News}, {}, "2026-12-24 20:16", {}, {}, "2026-12-24 21:40"},
        {"within the start minute: reminded as starting now",
         {Concert},
         {},
         "2026-12-24 20:15:20",
         {},
         {{Concert, 0}},
         ""},
        {"blank and invalid dates and start times take no part",
         {"           :  -  :        ? Blank", "2026-12-24   :  -  :        ? No time",
          "2026-02-30 20:12-21:00 K1   ? No such day", "2026-12-24  9:12-21:00 K1   ? Short hour",
          "2026-12-24 20:60-21:00 K1   ? Bad minute", "2026-12-24 20:12", Concert},
         {},
         "2026-12-24 20:10",
         {},
         {{"2026-12-24 20:12", 2}, {Concert, 5}},
         ""},
        {"marks filtered: '-' off, any other mark counts as '?'",
         {"2026-12-24 20:12-21:00 K1   + Yes", "2026-12-24 20:12-21:00 K1   - No",
          "2026-12-24 20:12-21:00 K1   ? Neutral", "2026-12-24 20:12-21:00 K1   x Other",
          "2026-12-24 20:40-21:00 K1   - Later no", "2026-12-24 20:50-21:00 K1   + Later yes"},
         WithoutNo(),
         "2026-12-24 20:10",
         {},
         {{"2026-12-24 20:12-21:00 K1   + Yes", 2},
          {"2026-12-24 20:12-21:00 K1   ? Neutral", 2},
          {"2026-12-24 20:12-21:00 K1   x Other", 2}},
         "2026-12-24 20:45"},
        {"reminders off", {Concert}, Disabled(), "2026-12-24 20:10", {}, {}, ""},
        {"lead 0: planned for the start", {Concert}, Lead(0), "2026-12-24 20:10", {}, {}, "2026-12-24 20:15"},
        {"lead 0: due at the start", {Concert}, Lead(0), "2026-12-24 20:15", {}, {{Concert, 0}}, ""},
        {"lead 999: due sixteen and a half hours ahead",
         {"2026-12-25 12:00-13:00 K1   + Noon"},
         Lead(999),
         "2026-12-24 20:10",
         {},
         {{"2026-12-25 12:00-13:00 K1   + Noon", 950}},
         ""},
        {"lead 999: the next day is planned",
         {"2026-12-26 12:00-13:00 K1   + Noon"},
         Lead(999),
         "2026-12-24 20:10",
         {},
         {},
         "2026-12-25 19:21"},
        {"a list change: the added entry comes before the one planned",
         {"2026-12-24 19:00-19:30 K1   + Added", Concert},
         {},
         "2026-12-24 18:00",
         {},
         {},
         "2026-12-24 18:55"},
        {"reminded once per run: not again after a reload or undo",
         {Concert, News},
         {},
         "2026-12-24 20:11",
         {Concert},
         {},
         "2026-12-24 21:40"},
        {"duplicate lines are one reminder's", {Concert, Concert}, {}, "2026-12-24 20:11", {Concert}, {}, ""},
        {"identical lines are one broadcast: one reminder",
         {Concert, Concert, Concert, News},
         {},
         "2026-12-24 20:10",
         {},
         {{Concert, 5}},
         "2026-12-24 21:40"},
        {"a blank before a one-digit month, day or hour, as the date field stores it: reminded",
         {"2026-12- 5 09:30-10:00 K1   + Day", "2026-12-05  9:31-10:00 K1   + Hour",
          "2026- 12-5 09:32-10:00 K1   + Not a date", "2026-12-05 09:40-10:00 K1   + Later"},
         {},
         "2026-12-05 09:27",
         {},
         {{"2026-12- 5 09:30-10:00 K1   + Day", 3}, {"2026-12-05  9:31-10:00 K1   + Hour", 4}},
         "2026-12-05 09:35"},
        {"lines standing before the one planned but starting earlier are planned first",
         {"2026-12- 5 09:30-10:00 K1   + Day", "2026-12-05 09:40-10:00 K1   + Later"},
         {},
         "2026-12-05 09:00",
         {},
         {},
         "2026-12-05 09:25"},
        {"a one-digit hour stands before its day's earlier starts: planned at its own time",
         {"2026-12-05  9:30-10:00 K1   + Hour", "2026-12-05 09:00-09:10 K1   + Earlier",
          "2026-12-05 10:30-11:00 K1   + Later"},
         {},
         "2026-12-05 09:05",
         {},
         {},
         "2026-12-05 09:25"},
        {"clock jumps ahead: what was skipped and not started is reminded at once",
         {"2026-12-24 19:00-19:30 K1   + Gone", "2026-12-24 20:02-21:00 K1   + Running", Concert, News},
         {},
         "2026-12-24 20:13",
         {},
         {{Concert, 2}},
         "2026-12-24 21:40"},
        {"clock set back: nothing reminded twice, the next one is planned",
         {Concert, News},
         {},
         "2026-12-24 19:10",
         {Concert},
         {},
         "2026-12-24 21:40"},
        {"skipped spring hour: reminded as if at 03:00",
         {"2026-03-29 02:30-04:00 K1   + Spring night"},
         {},
         "2026-03-29 01:50",
         {},
         {},
         "2026-03-29 01:55"},
        {"skipped spring hour: due before 03:00 by the real minutes",
         {"2026-03-29 02:30-04:00 K1   + Spring night"},
         {},
         "2026-03-29 01:56",
         {},
         {{"2026-03-29 02:30-04:00 K1   + Spring night", 4}},
         ""},
        {"across the spring change the lead is real minutes",
         {"2026-03-29 03:02-04:00 K1   + Early"},
         {},
         "2026-03-29 01:50",
         {},
         {},
         "2026-03-29 01:57"},
        {"repeated autumn hour: the first 02:30",
         {"2026-10-25 02:30-04:00 K1   + Autumn night"},
         {},
         "2026-10-25 02:00",
         {},
         {},
         "2026-10-25 02:25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EntryList list;
        list.Assign(c.Lines);
        const ReminderPlan plan = PlanReminders(list, c.Options, At(c.Now), Berlin, c.Reminded);
        std::vector<Due> due;
        for (const DueReminder& reminder : plan.Due) {
            due.push_back({reminder.Line, reminder.MinutesLeft});
            EXPECT_EQ(list.LineView(reminder.Row), reminder.Line);
        }
        EXPECT_EQ(due, c.ExpectDue);
        if (c.ExpectNext.empty()) {
            EXPECT_FALSE(plan.NextUtc.has_value());
        } else {
            ASSERT_TRUE(plan.NextUtc.has_value());
            EXPECT_EQ(*plan.NextUtc, At(c.ExpectNext));
        }
    }
}

TEST(Reminders, ManyEntriesNotRemindedAheadAreLookedPastInSteps) {
    // Two thousand entries of a mark that is not reminded, then one that is: the first plan already
    // names its reminder time, and following the planning times reaches it, never after it.
    std::vector<std::string> lines;
    // Each of these would ask for a reminder at 20:25 if its mark were not filtered out. The
    // number at the end keeps the lines from being identical.
    for (int i = 0; i < 2000; ++i) {
        lines.push_back("2026-12-24 20:30-21:00 K1   - Not this one " + std::to_string(i));
    }
    const std::string wanted = "2026-12-24 22:00-23:00 K1   + This one";
    lines.push_back(wanted);
    EntryList list;
    list.Assign(lines);
    std::int64_t now = At("2026-12-24 20:00");
    EXPECT_EQ(PlanReminders(list, WithoutNo(), now, Berlin, {}).NextUtc, At("2026-12-24 21:55"));
    // The limit on steps turns a plan that makes no progress into a failure instead of an endless
    // loop.
    for (int step = 0; step < 100; ++step) {
        const ReminderPlan plan = PlanReminders(list, WithoutNo(), now, Berlin, {});
        if (!plan.Due.empty()) {
            ASSERT_EQ(plan.Due.size(), 1U);
            EXPECT_EQ(plan.Due[0].Line, wanted);
            EXPECT_EQ(plan.Due[0].MinutesLeft, 5);
            // Reaching the wanted entry ends the test successfully; the failure below is met only
            // when the steps run out.
            return;
        }
        ASSERT_TRUE(plan.NextUtc.has_value());
        // Each planning time must lie after the present one, or a timer set from it would fire
        // again at once. The next check makes sure that no step goes beyond 21:55 and misses the
        // reminder.
        ASSERT_GT(*plan.NextUtc, now);
        ASSERT_LE(*plan.NextUtc, At("2026-12-24 21:55"));
        now = *plan.NextUtc;
    }
    FAIL() << "the reminded entry was never due";
}

// The plan of a list is what its lines give one by one: each line due on its own is due among the others
// (once for identical lines), and the next time is the earliest of their next times.
TEST(Reminders, EachLineIsPlannedAsOnItsOwnWhateverStandsBeforeIt) {
    // A blank sorts before a digit, so the order of the text is not the order of time. "2026-12-
    // 7" stands before "2026-12-05", and "2026- 3-15" before "2026-03-05". A search that stopped
    // at the first later entry would miss earlier starts behind it.
    std::vector<std::string> lines = {
        "2026-12-05 09:30-10:00 K1   + Plain",        "2026-12- 5 09:30-10:00 K1   + Day",
        "2026- 12-5 09:30-10:00 K1   + Not a date",   "2026-12-05  9:31-10:00 K1   + Hour",
        "2026-12-05x09:32-10:00 K1   + Not a time",   "2026- 1- 6 09:33-10:00 K1   + Later month",
        "2026-12-05 09:40-10:00 K1   - Not reminded", "2026-12-06 09:00-10:00 K1   + Tomorrow",
        "2026-12- 7  8:00-10:00 K1   + Day after",    "2026-12-05 09:30-10:00 K1   + Plain",
        "2027- 1- 1 00:00-01:00 K1   + New year",     "2026- 3- 5  9:30-10:00 K1   + March",
        "2026-03-05 09:40-10:00 K1   + March later",  "2026- 3-15 09:00-10:00 K1   + Mid-March",
        "2026-12-04 23:59-10:00 K1   + Yesterday",
    };
    // Six hundred filtered entries, starting a minute before the first wanted ones, make a long
    // stretch that the plan has to get past.
    for (int i = 0; i < 600; ++i) {
        lines.push_back("2026-12-05 09:29-10:00 K1   - Not reminded " + std::to_string(i));
    }
    EntryList list;
    list.Assign(lines);
    // The times fall before, within and after the lead, inside a start minute, just before the new
    // year, and in March, where most of the list is still ahead.
    for (const char* now : {"2026-12-05 08:00", "2026-12-05 09:26", "2026-12-05 09:30:30", "2026-12-05 09:45",
                            "2026-12-06 09:00", "2026-12-31 23:58", "2026-03-05 09:26", "2026-03-04 22:00",
                            "2026-03-10 12:00"}) {
        SCOPED_TRACE(now);
        std::vector<std::string> expectDue;
        std::optional<std::int64_t> expectNext;
        for (const std::string& line : lines) {
            EntryList alone;
            alone.Assign({line});
            const ReminderPlan own = PlanReminders(alone, WithoutNo(), At(now), Berlin, {});
            // The list holds the Plain line twice, but identical lines give one reminder, so a
            // line is expected only once.
            if (!own.Due.empty() && std::find(expectDue.begin(), expectDue.end(), line) == expectDue.end()) {
                expectDue.push_back(line);
            }
            if (own.NextUtc) {
                // With no time found so far, value_or supplies the line's own time, so the first
                // one found is taken as it is.
                expectNext = std::min(expectNext.value_or(*own.NextUtc), *own.NextUtc);
            }
        }
        const ReminderPlan plan = PlanReminders(list, WithoutNo(), At(now), Berlin, {});
        std::vector<std::string> due;
        for (const DueReminder& reminder : plan.Due) {
            due.push_back(reminder.Line);
        }
        // The expected lines are in the order written above and the planned ones in the order of
        // the plan, so both are sorted and only their content is compared.
        std::sort(due.begin(), due.end());
        std::sort(expectDue.begin(), expectDue.end());
        EXPECT_EQ(due, expectDue);
        EXPECT_EQ(plan.NextUtc, expectNext);
    }
}

// Samoa went from ten hours behind UTC to fourteen ahead at 10:00 UTC on 30 December 2011, so its
// clocks skipped that whole day. An entry of the lost day starts at the first minute after the jump.
TEST(Reminders, ATimeSkippedByAJumpOfADayStartsAfterTheJump) {
    constexpr std::int64_t Jump = 1325239200; // 2011-12-30 10:00 UTC
    // Jump is a constant expression, so the lambda can use it without capturing it.
    const UtcOffsetAt samoa = [](std::int64_t utc) { return utc < Jump ? -10 * 3600 : 14 * 3600; };
    const std::string lost = "2011-12-30 12:00-13:00 K1   + Lost day";
    EntryList list;
    list.Assign({lost});
    // Noon on the lost day fits neither offset. Ten hours behind gives 22:00 UTC on the 30th,
    // after the jump, and fourteen ahead gives 22:00 UTC on the 29th, before it. The jump itself
    // is the answer.
    EXPECT_EQ(LocalToUtc(LocalSeconds(2011, 12, 30, 12 * 60), samoa), Jump);
    // Both instants lie in the start minute, so with a lead of 0 the entry is due at each of them.
    // An hour earlier it is only planned, and 60 seconds after the jump its minute has passed.
    for (const std::int64_t now : {Jump, Jump + 30}) {
        const ReminderPlan plan = PlanReminders(list, Lead(0), now, samoa, {});
        ASSERT_EQ(plan.Due.size(), 1U) << now;
        EXPECT_EQ(plan.Due[0].StartUtc, Jump);
        EXPECT_EQ(plan.Due[0].MinutesLeft, 0);
    }
    EXPECT_EQ(PlanReminders(list, Lead(0), Jump - 3600, samoa, {}).NextUtc, Jump);
    EXPECT_TRUE(PlanReminders(list, Lead(0), Jump + 60, samoa, {}).Due.empty());
}

// Parts that are missing are left out together with the words around them. Without an end there is
// no "until", and a channel name that is empty or only blanks adds no brackets. Zero minutes read
// "now", one minute takes the singular, and the mark decides the second line.
TEST(Reminders, NotificationTexts) {
    EXPECT_EQ(ReminderSummary(Concert), "20:15 ARD Christmas concert");
    EXPECT_EQ(ReminderBody(Concert, 5, "Das Erste"), "in 5 minutes, until 21:45 (Das Erste)\nRecord it");
    EXPECT_EQ(ReminderBody(News, 1, ""), "in 1 minute, until 22:00\nDo not record");
    EXPECT_EQ(ReminderSummary("2026-12-24 20:15-  :        ? Untitled channel"), "20:15 Untitled channel");
    EXPECT_EQ(ReminderBody("2026-12-24 20:15-  :        ? Untitled channel", 0, "  "),
              "now\nRecord: not decided");
}

TEST(Reminders, TheMachinesZoneFromTheCLibrary) {
    // The same Central European rules as the table's zone, read from the system's zone data.
    const char* const old = std::getenv("TZ");
    // Copied before TZ is changed, because setenv may invalidate the text that getenv pointed to.
    // Afterwards the old pointer is only compared with null.
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    // Has to follow each change of TZ, here and at the end, so that the offsets come from the zone
    // now set.
    RefreshSystemZone();
    // The pairs lie one second apart on either side of each change, which would show a switch that
    // comes a second early or late.
    for (const std::int64_t instant :
         {SpringForward - 1, SpringForward, FallBack - 1, FallBack, At("2026-12-24 20:15")}) {
        EXPECT_EQ(SystemUtcOffsetAt(instant), Berlin(instant)) << instant;
    }
    // Minute 150 is 02:30, which the spring change skips, so the result is the instant of the
    // change.
    EXPECT_EQ(LocalToUtc(LocalSeconds(2026, 3, 29, 150), SystemUtcOffsetAt), SpringForward);
    // The autumn night's 02:30 comes twice; the first is 00:30 UTC, so with the lead of five minutes the
    // reminder is at 00:25 UTC, a fixed instant rather than one worked out by the code under test.
    EntryList list;
    list.Assign({"2026-10-25 02:30-04:00 K1   + Autumn night"});
    constexpr std::int64_t FirstHalfPastTwo = 1792888200; // 2026-10-25 00:30 UTC
    // The first 02:30 is still in summer time, two hours ahead of UTC, and the second comes an
    // hour later at 01:30 UTC. Asked an hour ahead, the plan must name the earlier one.
    EXPECT_EQ(PlanReminders(list, {}, FirstHalfPastTwo - 3600, SystemUtcOffsetAt, {}).NextUtc,
              FirstHalfPastTwo - 5 * 60);
    const ReminderPlan due = PlanReminders(list, {}, FirstHalfPastTwo - 5 * 60, SystemUtcOffsetAt, {});
    ASSERT_EQ(due.Due.size(), 1U);
    EXPECT_EQ(due.Due[0].StartUtc, FirstHalfPastTwo);
    // A TZ that was not set is removed again instead of being left empty, since an empty value
    // does not select the system's default zone. Tests that run later in the same process depend
    // on this being restored.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    RefreshSystemZone();
}

} // namespace
