// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/overlaps.h"

namespace {

using Lines = std::vector<std::string>;

// An entry line as the dialogs compose it: the title is the last field.
std::string Entry(const std::string& date, const std::string& times, char mark, const std::string& title) {
    // With a date of 10 characters and times of 11, the mark lands at index 28 and the title at
    // index 30. The other helpers cut the title out at that fixed position, so malformed dates and
    // times in the cases have to keep these widths.
    return date + " " + times + " K1   " + std::string(1, mark) + " " + title;
}

// Reads the flags back as titles, so an expectation does not depend on where the list sorts a
// line. Equal titles collapse into one, which is why the number of flagged rows is checked
// separately. A flagged line too short for a title adds an empty string, so a wrong clash of such
// a line still shows.
std::set<std::string> ClashingTitles(const EntryList& list, const Overlaps& overlaps) {
    std::set<std::string> titles;
    for (int row = 0; row < list.Count(); ++row) {
        if (overlaps.IsOverlapping(row)) {
            const std::string_view line = list.LineView(row);
            titles.emplace(line.size() > 30 ? line.substr(30) : std::string_view());
        }
    }
    return titles;
}

// One flag for each row in list order. Unlike the set of titles, this tells duplicates apart and
// notices a flag that has slipped to a neighbouring row.
std::vector<bool> Flags(const EntryList& list, const Overlaps& overlaps) {
    std::vector<bool> flags;
    for (int row = 0; row < list.Count(); ++row) {
        flags.push_back(overlaps.IsOverlapping(row));
    }
    return flags;
}

// What a freshly loaded list of the same lines shows.
std::vector<bool> Rebuilt(const EntryList& list, int recorders) {
    Overlaps fresh;
    // SetRecorders works out the flags for a list that is already filled, so no separate Rebuild
    // is needed here.
    fresh.SetRecorders(recorders, list);
    return Flags(list, fresh);
}

// Clashing holds the titles expected to be flagged, whatever the order of Entries. Titles within a
// case should differ unless the lines are meant as duplicates, since equal ones cannot be told
// apart in the set.
struct Case {
    const char* Name;
    int Recorders;
    Lines Entries;
    std::set<std::string> Clashing;
};

// An entry clashes when more entries marked + than there are recorders run in one of its minutes,
// with the minute of the end left out. With A 20:00-22:00, B 20:30-21:30, C 21:00-23:00 and D
// 22:30-23:30, one recorder flags all four, as D meets C at 22:30. Two recorders flag A, B and C,
// which run together from 21:00 to 21:30, while D shares its time with C alone.
const std::vector<Case>& Cases() {
    // An end earlier than its start falls on the next day, so 23:00-22:59 lasts 1439 minutes. A
    // start at 24:00 is the next day's midnight, which makes 24:00-23:00 run through that day
    // until 23:00. Equal times, and 24:00-00:00, describe no recording and take no part.
    static const std::vector<Case> cases = {
        {"past midnight",
         1,
         {Entry("2000-03-14", "23:30-01:00", '+', "Late"), Entry("2000-03-15", "00:30-01:30", '+', "Night"),
          Entry("2000-03-15", "01:30-02:00", '+', "After")},
         {"Late", "Night"}},
        {"back-to-back",
         1,
         {Entry("2000-03-14", "20:00-21:00", '+', "First"), Entry("2000-03-14", "21:00-22:00", '+', "Second"),
          Entry("2000-03-14", "22:00-23:30", '+', "Third")},
         {}},
        {"three at once, one recorder",
         1,
         {Entry("2000-03-14", "20:00-22:00", '+', "A"), Entry("2000-03-14", "20:30-21:30", '+', "B"),
          Entry("2000-03-14", "21:00-23:00", '+', "C"), Entry("2000-03-14", "22:30-23:30", '+', "D"),
          Entry("2000-03-14", "23:30-23:45", '+', "E")},
         {"A", "B", "C", "D"}},
        {"three at once, two recorders",
         2,
         {Entry("2000-03-14", "20:00-22:00", '+', "A"), Entry("2000-03-14", "20:30-21:30", '+', "B"),
          Entry("2000-03-14", "21:00-23:00", '+', "C"), Entry("2000-03-14", "22:30-23:30", '+', "D"),
          Entry("2000-03-14", "23:30-23:45", '+', "E")},
         {"A", "B", "C"}},
        {"two at once, two recorders",
         2,
         {Entry("2000-03-14", "20:00-22:00", '+', "A"), Entry("2000-03-14", "21:00-23:00", '+', "B")},
         {}},
        {"across the turn of the year",
         1,
         {Entry("2000-12-31", "23:00-00:30", '+', "Old"), Entry("2001-01-01", "00:00-01:00", '+', "New")},
         {"Old", "New"}},
        {"across a leap day, and 24:00 meets the next day's 00:00",
         1,
         {Entry("2000-02-28", "22:00-24:00", '+', "Evening"), Entry("2000-02-29", "00:00-01:00", '+', "Leap"),
          Entry("2000-02-29", "23:50-00:10", '+', "Turn"), Entry("2000-03-01", "00:05-00:20", '+', "March")},
         {"Turn", "March"}},
        {"a start at 24:00 runs on the next day",
         1,
         {Entry("2000-03-14", "24:00-23:00", '+', "Long"), Entry("2000-03-15", "22:00-22:30", '+', "Inside"),
          Entry("2000-03-15", "23:00-23:30", '+', "Past")},
         {"Long", "Inside"}},
        {"a day-long recording reaches two days on",
         1,
         {Entry("2000-03-14", "23:00-22:59", '+', "Marathon"),
          Entry("2000-03-15", "22:00-22:30", '+', "Late")},
         {"Marathon", "Late"}},
        {"a clash kept by a recording of the day before",
         1,
         {Entry("2000-03-13", "23:30-23:15", '+', "Day-long"),
          Entry("2000-03-14", "23:00-01:00", '+', "Film"), Entry("2000-03-15", "00:30-01:00", '+', "Short")},
         {"Day-long", "Film", "Short"}},
        {"duplicates of one line",
         1,
         {Entry("2000-03-14", "20:15-21:45", '+', "Tatort"),
          Entry("2000-03-14", "20:15-21:45", '+', "Tatort")},
         {"Tatort"}},
        {"duplicates of one line, two recorders",
         2,
         {Entry("2000-03-14", "20:15-21:45", '+', "Tatort"),
          Entry("2000-03-14", "20:15-21:45", '+', "Tatort")},
         {}},
        {"lines with bad times or dates take no part",
         1,
         {Entry("2000-03-14", "20:00-21:00", '+', "Good"), Entry("2000-03-14", "20:00-20:00", '+', "Equal"),
          Entry("2000-03-14", "24:00-00:00", '+', "Nothing"),
          Entry("2000-03-14", "23:00-01:00", '+', "Midnight"),
          Entry("2000-03-14", "  :  -  :  ", '+', "Blank"), Entry("2000-03-14", "25:00-26:00", '+', "Hour"),
          Entry("2000-03-14", "20:60-21:10", '+', "Minute"), Entry("2000-03-14", "9:30 -21:00", '+', "Short"),
          Entry("2000-02-30", "20:00-21:00", '+', "NoDay"), Entry("2000- 3-1 ", "20:00-21:00", '+', "Late"),
          Entry("2000-03-14", "20.30-21.00", '+', "Dots"), "2000-03-14 20:10-20:50 K1",
          "2000-03-14 20:15-20:45"},
         {}},
        {"a blank before a one-digit month, day or hour, as the date field stores it: they take part",
         1,
         {Entry("2000-03-14", "20:00-21:00", '+', "Good"), Entry("2000- 3-14", "20:30-21:30", '+', "Month"),
          Entry("2000-03- 5", "09:00-10:00", '+', "Day"), Entry("2000-03-05", " 9:30-10:30", '+', "Hour"),
          Entry("2000- 3- 5", "12:00-13:00", '+', "Both"), Entry("2000-03-05", "12:30-13:30", '+', "Noon"),
          Entry("2000-03-05", "20:00-21:00", '+', "Alone")},
         {"Good", "Month", "Day", "Hour", "Both", "Noon"}},
        {"entries marked - or ? beside +",
         1,
         {Entry("2000-03-14", "20:00-21:00", '+', "Record"), Entry("2000-03-14", "20:00-21:00", '-', "Skip"),
          Entry("2000-03-14", "20:30-21:30", '?', "Maybe"), Entry("2000-03-14", "20:30-21:30", ' ', "None")},
         {}},
        {"a 24:00 end and the day's first minutes",
         1,
         {Entry("2000-03-14", "00:00-24:00", '+', "Whole day"),
          Entry("2000-03-14", "23:59-24:00", '+', "Last"), Entry("2000-03-15", "00:00-00:01", '+', "Next")},
         {"Whole day", "Last"}},
    };
    return cases;
}

// Each case is reached by three routes, namely a load, insertions one at a time and a removal from
// a loaded list. They have to agree, because Inserted and Removed update existing flags where a
// load works them out afresh.
TEST(Overlaps, TheRuleOnLoadAndOnEveryInsertionAndRemoval) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Name);
        EntryList list;
        list.Assign(c.Entries);
        Overlaps loaded;
        loaded.SetRecorders(c.Recorders, list);
        EXPECT_EQ(ClashingTitles(list, loaded), c.Clashing);
        // Counts lines rather than titles, so the two identical Tatort lines must give 2 although
        // the set holds one title. The length test comes first because substr throws when its
        // position lies beyond the end, as it would for the 22-character line.
        EXPECT_EQ(loaded.Count(), static_cast<int>(std::count_if(
                                      c.Entries.begin(), c.Entries.end(), [&c](const std::string& line) {
                                          return line.size() > 30 && c.Clashing.count(line.substr(30)) > 0;
                                      })));

        // The same lines added one by one, last first, as Add would.
        EntryList grown;
        Overlaps following;
        // The number of recorders is set while the list is still empty, so each flag that follows
        // comes from Inserted.
        following.SetRecorders(c.Recorders, grown);
        for (auto line = c.Entries.rbegin(); line != c.Entries.rend(); ++line) {
            // Add returns the row where the line was placed, and Inserted runs once the list
            // already holds it.
            following.Inserted(grown, grown.Add(ShortText(*line)));
        }
        EXPECT_EQ(ClashingTitles(grown, following), c.Clashing);

        // Removing any one line leaves what a load of the others shows.
        for (int row = 0; row < list.Count(); ++row) {
            // A new list for each row keeps the removals independent, so each one starts from the
            // complete case.
            EntryList fewer;
            fewer.Assign(c.Entries);
            Overlaps overlaps;
            overlaps.SetRecorders(c.Recorders, fewer);
            // LineView gives a view of the list's text, so the line is copied before RemoveAt
            // takes it away. Removed needs that text afterwards to know which time span has become
            // free.
            const std::string removed(fewer.LineView(row));
            fewer.RemoveAt(row);
            overlaps.Removed(fewer, row, removed);
            EXPECT_EQ(Flags(fewer, overlaps), Rebuilt(fewer, c.Recorders)) << "without row " << row;
        }
    }
}

// Minute by minute: an entry clashes when in one of its minutes more than the recorders run.
std::vector<bool> CountedMinuteByMinute(const EntryList& list, int recorders) {
    // This is a slow, independent count to check the real calculation against. A line that
    // RecordingSpanOf rejects keeps its row but takes no part, so the result still lines up with
    // the list row by row.
    std::vector<RecordingSpan> spans(static_cast<std::size_t>(list.Count()));
    std::vector<bool> takes(spans.size());
    for (int row = 0; row < list.Count(); ++row) {
        takes[static_cast<std::size_t>(row)] =
            RecordingSpanOf(list.LineView(row), spans[static_cast<std::size_t>(row)]);
    }
    std::vector<bool> clashing(spans.size(), false);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // A rejected line skips the loop, and the first minute with too many recordings settles
        // the answer for the row.
        for (std::int64_t minute = spans[i].Start; takes[i] && minute < spans[i].End && !clashing[i];
             ++minute) {
            int running = 0;
            for (std::size_t j = 0; j < spans.size(); ++j) {
                // The entry counts itself, so with two recorders it takes two others in the same
                // minute to make it clash. The end is exclusive, which lets 20:00-21:00 and
                // 21:00-22:00 follow each other on one recorder.
                running += takes[j] && spans[j].Start <= minute && minute < spans[j].End ? 1 : 0;
            }
            clashing[i] = running > recorders;
        }
    }
    return clashing;
}

std::string RandomEntry(std::mt19937& random) {
    // The remainder is below n, so it fits an int whatever width the generator's result type has.
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    char text[64];
    // The 49 values are the half hours from 0 to 1440, so a start may be written as 24:00. The end
    // goes through % 24 below and turns 1440 into 00:00.
    const int from = pick(49) * 30;
    const int to = pick(49) * 30;
    // Around the end of February, with or without a blank before a one-digit month, day or hour, so that
    // lines of one day stand in several places of the list; 30 February is no date.
    static constexpr int Dates[5][2] = {{2, 27}, {2, 29}, {2, 30}, {3, 1}, {3, 2}};
    const auto [month, day] = Dates[pick(5)];
    // The second format pads with a blank, turning 3 into " 3". From 10 upwards both give the same
    // text, so the choice is drawn only for one-digit values.
    const char* const twoDigits[2] = {"%02d", "%2d"};
    const auto part = [&](int value) {
        char written[8];
        std::snprintf(written, sizeof written, twoDigits[value < 10 ? pick(2) : 0], value);
        return std::string(written);
    };
    // The strings returned by part live until the end of this statement, long enough for their
    // c_str pointers. Two of the four mark letters are +, so about half of the lines can record.
    std::snprintf(text, sizeof text, "2000-%s-%s %s:%02d-%s:%02d K1   %c R%d", part(month).c_str(),
                  part(day).c_str(), part(from / 60).c_str(), from % 60, part(to / 60 % 24).c_str(), to % 60,
                  "++-?"[pick(4)], pick(1000));
    return text;
}

// Flags updated step by step are compared with a fresh load after each change, and with the minute
// count once at the end of a run, as that count is much slower. The fixed seed repeats the same
// sequence in each run of the test, and the generator carries on from one number of recorders to
// the next.
TEST(Overlaps, ChangesFollowedOneByOneMatchALoadAndTheMinuteCount) {
    std::mt19937 random(16);
    for (int recorders = 1; recorders <= 3; ++recorders) {
        SCOPED_TRACE(recorders);
        EntryList list;
        Overlaps overlaps;
        overlaps.SetRecorders(recorders, list);
        for (int step = 0; step < 300; ++step) {
            // About one step in three removes a row and the others add one, so the list grows to
            // roughly a hundred rows in 300 steps.
            if (list.Count() > 0 && random() % 3 == 0) {
                const int row = static_cast<int>(random() % static_cast<unsigned>(list.Count()));
                const std::string removed(list.LineView(row));
                list.RemoveAt(row);
                overlaps.Removed(list, row, removed);
            } else {
                overlaps.Inserted(list, list.Add(ShortText(RandomEntry(random))));
            }
            // The assertion stops at the first step that differs, since later steps would build on
            // flags that are already wrong.
            ASSERT_EQ(Flags(list, overlaps), Rebuilt(list, recorders)) << "step " << step;
        }
        EXPECT_EQ(Flags(list, overlaps), CountedMinuteByMinute(list, recorders));
        // Without a clash in the list, the comparisons above could pass on rows of false alone.
        EXPECT_GT(overlaps.Count(), 0);
    }
}

// A list big enough to be swept in parts side by side, dense enough that clashes cross their borders.
TEST(Overlaps, ABigListSweptInPartsGivesEveryRowItsOwnAnswer) {
    std::mt19937 random(1);
    std::vector<std::string> lines;
    for (int i = 0; i < 80000; ++i) {
        // Days are counted in months of 28 days, 336 to a year, so each number gives a real date.
        // Day 1499 becomes 2004-06-16: 4 years, then 5 months and 15 days. About 53 lines fall on
        // each day, a third of them marked +.
        const int day = static_cast<int>(random() % 1500);
        const int from = static_cast<int>(random() % 289) * 5;
        const int to = static_cast<int>(random() % 289) * 5;
        char text[64];
        // One line in fifty with a blank before its one-digit month, day and hour, which sorts it elsewhere.
        const bool blanks = random() % 50 == 0;
        // The blank format changes only the month, day and start hour; the end hour and both
        // minutes keep their zeros. Values of two digits look the same in either format.
        std::snprintf(text, sizeof text,
                      blanks ? "%04d-%2d-%2d %2d:%02d-%02d:%02d K1   %c R"
                             : "%04d-%02d-%02d %02d:%02d-%02d:%02d K1   %c R",
                      2000 + day / 336, 1 + day / 28 % 12, 1 + day % 28, from / 60, from % 60, to / 60,
                      to % 60, "+-?"[random() % 3]);
        lines.emplace_back(text);
    }
    // Identical recordings around a border between parts.
    for (int i = 0; i < 40; ++i) {
        lines.emplace_back("2002-07-15 12:00-13:00 K1   + Same");
    }
    EntryList list;
    list.Assign(lines);
    // The flags are checked against PartnersOfLine, which is given the row's own number so that
    // the entry does not count as its own partner. A row must be flagged exactly when that list of
    // partners is not empty.
    for (const int recorders : {1, 2}) {
        Overlaps overlaps;
        overlaps.SetRecorders(recorders, list);
        int clashing = 0;
        for (int row = 0; row < list.Count(); ++row) {
            // Whether the row would clash if it were added to the others.
            const bool alone = overlaps.PartnersOfLine(list, list.LineView(row), row).empty();
            ASSERT_EQ(overlaps.IsOverlapping(row), !alone) << recorders << " recorders, row " << row;
            clashing += alone ? 0 : 1;
        }
        EXPECT_EQ(overlaps.Count(), clashing);
        // The lower bound makes sure that the comparison has met plenty of clashes and not mainly
        // quiet rows.
        EXPECT_GT(clashing, 1000);
    }

    // Two recordings on either side of the border between the first two parts: a quarter of the way
    // down the list, at the start of a block of flags.
    const int blocks = static_cast<int>((80000 + RowFlags::BlockRows - 1) / RowFlags::BlockRows);
    // The number of blocks is rounded up so that a last, partly filled block counts, and the
    // quarter is taken in whole blocks. The border is therefore a multiple of BlockRows.
    const int border = blocks / 4 * static_cast<int>(RowFlags::BlockRows);
    // With border - 1 fillers in front, Before takes row border - 1 and After takes row border.
    // The fillers are dated 1999 and 2001 so that sorting leaves the pair in place, and their -
    // mark keeps them out of the count.
    std::vector<std::string> bordering(static_cast<std::size_t>(border - 1),
                                       "1999-01-01 10:00-11:00 K1   - Filler");
    bordering.emplace_back("2000-05-05 23:00-01:00 K1   + Before");
    bordering.emplace_back("2000-05-06 00:30-00:45 K1   + After");
    bordering.resize(80000, "2001-01-01 10:00-11:00 K1   - Filler");
    list.Assign(bordering);
    Overlaps overlaps;
    // SetRecorders is not called on this object, and two recordings at once are already expected
    // to clash.
    overlaps.Rebuild(list);
    // Confirms the layout first, because the flags checked below would say nothing about the
    // border if the pair stood elsewhere.
    ASSERT_EQ(list.LineView(border).substr(30), "After");
    EXPECT_TRUE(overlaps.IsOverlapping(border - 1));
    EXPECT_TRUE(overlaps.IsOverlapping(border));
    EXPECT_EQ(overlaps.Count(), 2);
}

// A hand-made file of one recording repeated many times: all of them run at once.
TEST(Overlaps, OneLineRepeatedAHundredThousandTimes) {
    EntryList list;
    list.Assign(std::vector<std::string>(100000, "2000-03-14 20:00-21:00 K1   + Same"));
    Overlaps overlaps;
    // Nine is the highest number of recorders accepted, and 100000 recordings at once exceed it by
    // far. After one removal the other 99999 still do, so each remaining row must keep its flag.
    overlaps.SetRecorders(9, list);
    EXPECT_EQ(overlaps.Count(), 100000);
    list.RemoveAt(0);
    overlaps.Removed(list, 0, "2000-03-14 20:00-21:00 K1   + Same");
    EXPECT_EQ(overlaps.Count(), 99999);
}

// A partner must run in a minute when there are too many, not merely overlap. C overlaps D from
// 22:30 to 23:00, but with two recorders that is allowed, so C's partners are only A and B from
// the stretch 21:00-21:30.
TEST(Overlaps, PartnersAreTheEntriesRunningWhileTooManyRun) {
    EntryList list;
    list.Assign({Entry("2000-03-14", "20:00-22:00", '+', "A"), Entry("2000-03-14", "20:30-21:30", '+', "B"),
                 Entry("2000-03-14", "21:00-23:00", '+', "C"), Entry("2000-03-14", "22:30-23:30", '+', "D"),
                 Entry("2000-03-14", "21:10-21:20", '-', "Off")});
    Overlaps overlaps;
    overlaps.SetRecorders(1, list);
    EXPECT_EQ(overlaps.PartnersOf(list, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(overlaps.PartnersOf(list, 4), (std::vector<int>{2})); // D: row 4 after the "-" line at 21:10
    EXPECT_EQ(overlaps.PartnersOf(list, 3), std::vector<int>{});    // the "-" line
    overlaps.SetRecorders(2, list);
    EXPECT_EQ(overlaps.PartnersOf(list, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(overlaps.PartnersOf(list, 4), std::vector<int>{}); // D runs beside C alone
    EXPECT_EQ(overlaps.PartnersOf(list, 2), (std::vector<int>{0, 1}));

    // A line as a dialog would add it, and the same line replacing the entry it was made from.
    overlaps.SetRecorders(1, list);
    // The new line shares 23:15-23:30 with D in row 4. Passing -1 leaves no row out, while passing
    // 4 ignores the entry being replaced and so removes the clash. A line marked ? has no
    // partners, as it does not record.
    const std::string added = Entry("2000-03-14", "23:15-00:15", '+', "New");
    EXPECT_EQ(overlaps.PartnersOfLine(list, added, -1), (std::vector<int>{4}));
    EXPECT_EQ(overlaps.PartnersOfLine(list, added, 4), std::vector<int>{});
    EXPECT_EQ(overlaps.PartnersOfLine(list, Entry("2000-03-14", "23:15-00:15", '?', "New"), -1),
              std::vector<int>{});
}

// A number of recorders outside the range falls back to 1, and 10 is not lowered to 9. The search
// for the next clash begins after the given row, so -1 includes row 0, and -1 comes back when
// nothing follows.
TEST(Overlaps, NextOverlappingAndRecordersOutsideTheRange) {
    EntryList list;
    list.Assign({Entry("2000-03-14", "18:00-19:00", '+', "Alone"),
                 Entry("2000-03-14", "20:00-21:00", '+', "A"), Entry("2000-03-14", "20:30-21:30", '+', "B"),
                 Entry("2000-03-15", "20:00-21:00", '+', "Later")});
    Overlaps overlaps;
    for (const int outside : {0, 10, -3}) {
        overlaps.SetRecorders(outside, list);
        EXPECT_EQ(overlaps.Recorders(), 1);
    }
    EXPECT_EQ(overlaps.NextOverlapping(-1), 1);
    EXPECT_EQ(overlaps.NextOverlapping(1), 2);
    EXPECT_EQ(overlaps.NextOverlapping(2), -1);
    overlaps.SetRecorders(9, list);
    EXPECT_EQ(overlaps.Count(), 0);
    EXPECT_EQ(overlaps.NextOverlapping(-1), -1);
}

// Asked before an addition: the new lines that would clash, with the list or among themselves; the
// list itself is left as it is.
TEST(Overlaps, ClashingOnceAddedCountsOnlyTheNewLines) {
    EntryList list;
    list.Assign({Entry("2000-03-14", "20:00-21:00", '+', "Kept"),
                 Entry("2000-03-14", "22:00-23:00", '+', "K2"),
                 Entry("2000-03-14", "22:30-23:30", '+', "K3")});
    CompactLines lines;
    for (const std::string& line : {Entry("2000-03-14", "20:30-21:30", '+', "With the list"),
                                    Entry("2000-03-15", "08:00-09:00", '+', "Among"),
                                    Entry("2000-03-15", "08:30-09:30", '+', "Themselves"),
                                    Entry("2000-03-15", "12:00-13:00", '+', "Alone"),
                                    Entry("2000-03-15", "12:00-13:00", '-', "Not recorded")}) {
        lines.Add(line);
    }
    EXPECT_EQ(ClashingOnceAdded(list, lines, 1), 3);
    EXPECT_EQ(ClashingOnceAdded(list, lines, 2), 0);
    EXPECT_EQ(ClashingOnceAdded(list, CompactLines(), 1), 0);
    EXPECT_EQ(list.Count(), 3);
}

} // namespace
