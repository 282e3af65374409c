// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entryline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins down the fixed-column text that stands for one schedule entry, a 30-column frame with the
// title behind it and 255 characters at most. Lines are built from separate fields, taken apart
// again, widened by a duration for display and carried behind a clipboard marker, and the results
// are compared with literal text. Tables of cases trace their row by name or text, so a failing
// row can be told from its neighbours. The tests change no shared state and can run in any order.
ShortText Text(const std::string& s) {
    return ShortText(std::string_view(s));
}

// Counted from 1, the date fills columns 1-10, the start 12-16, the end 18-22, the channel 24-27
// and the mark 29; the title starts at 31. The channel is padded to four, hence two blanks after
// K12.
const ShortText ConcertLine = "2000-03-14 20:15-21:45 K12  + Evening concert";

TEST(MakeEntryLineTest, FitsEachFieldToItsColumns) {
    struct Case {
        const char* name;
        ShortText line;
        ShortText expected;
    };
    // With all fields empty the frame remains: 10 + 13 + 4 + 3 = 30 columns, with the dash between
    // the times as the one visible character.
    const std::vector<Case> cases = {
        {"a concert", MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "+", "Evening concert"),
         ConcertLine},
        {"empty fields", MakeEntryLine("", "", "", "", "", ""),
         Text(std::string(10, ' ') + "      -      " + "    " + "   ")},
        {"over-long fields are cut", MakeEntryLine("2000-03-14x", "20:150", "21:45:00", "ABCDE", "+-", "T"),
         "2000-03-14 20:15-21:45 ABCD + T"},
        {"short fields are padded", MakeEntryLine("2000", "9:5", "", "K", "?", "T"),
         "2000       9:5  -      K    ? T"},
        {"the title keeps its leading blanks and loses trailing blanks and tabs",
         MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "-", "  News \t"),
         "2000-03-14 20:15-21:45 K12  -   News"},
        {"a trailing carriage return stays",
         MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "-", "News\r"),
         "2000-03-14 20:15-21:45 K12  - News\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, c.expected);
    }
    EXPECT_EQ(ConcertLine.Length(), 45);
}

TEST(MakeEntryLineTest, AnEmptyTitleEndsTheLineAtItsThirtiethColumn) {
    // The title is trimmed to nothing, but the blank in column 30 belongs to the frame and must
    // survive that trimming.
    const ShortText line = MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "+", "   ");
    EXPECT_EQ(line.Length(), 30);
    EXPECT_EQ(line.At(30), ' ');
    EXPECT_EQ(EntryTitleOf(line), ShortText());
}

TEST(MakeEntryLineTest, ALongTitleIsCutAtColumn255) {
    std::string title;
    // Cycling letters make a cut at the wrong place visible. The frame takes 30 columns, so 225 of
    // the 230 letters fit and the last five are lost.
    for (int i = 0; i < 230; ++i) {
        title += static_cast<char>('a' + i % 26);
    }
    const ShortText line = MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "+", Text(title));
    EXPECT_EQ(line.Length(), 255);
    EXPECT_EQ(EntryTitleOf(line), Text(title.substr(0, 225)));
}

TEST(EntryFieldsTest, ExtractorsReturnTheColumnsUntrimmed) {
    struct Case {
        ShortText line;
        const char* date;
        const char* timeFrom;
        const char* timeTo;
        const char* channel;
        const char* mark;
        const char* title;
    };
    // A line that ends early gives whatever part of a field it still has: 15 characters reach into
    // the start time as "20:1", and the fields behind it come back empty instead of failing.
    const std::vector<Case> cases = {
        {ConcertLine, "2000-03-14", "20:15", "21:45", "K12 ", "+", "Evening concert"},
        {"2000-03-14 20:15-21:45 K12  ?   padded  ", "2000-03-14", "20:15", "21:45", "K12 ", "?",
         "  padded  "},
        {"2000-03-14 20:15-21:45 K12 ", "2000-03-14", "20:15", "21:45", "K12 ", "", ""},
        {"2000-03-14 20:1", "2000-03-14", "20:1", "", "", "", ""},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.Str());
        EXPECT_EQ(EntryDateOf(c.line), ShortText(c.date));
        EXPECT_EQ(EntryTimeFromOf(c.line), ShortText(c.timeFrom));
        EXPECT_EQ(EntryTimeToOf(c.line), ShortText(c.timeTo));
        EXPECT_EQ(EntryChannelOf(c.line), ShortText(c.channel));
        EXPECT_EQ(EntryMarkOf(c.line), ShortText(c.mark));
        EXPECT_EQ(EntryTitleOf(c.line), ShortText(c.title));
    }
}

TEST(MakeRecordMarkTest, YesBeforeNoAndNeutralOtherwise) {
    struct Case {
        bool yes;
        bool no;
        bool neutral;
        const char* expected;
    };
    // Yes wins over no, and no wins over neutral. With neither yes nor no the mark is "?" whether
    // neutral is set or not.
    const std::vector<Case> cases = {
        {true, false, false, "+"},  {false, true, false, "-"}, {false, false, true, "?"},
        {false, false, false, "?"}, {true, true, false, "+"},  {true, true, true, "+"},
        {false, true, true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.no << c.neutral);
        EXPECT_EQ(MakeRecordMark(c.yes, c.no, c.neutral), ShortText(c.expected));
    }
}

TEST(MakeDisplayLineTest, InsertsTheDurationBeforeTheChannel) {
    struct Case {
        ShortText line;
        const char* expected;
    };
    // The duration is three columns wide, right-aligned, with a blank before it. An end before the
    // start counts as the next day, so 23:00-01:00 gives 120. Equal, invalid or blank times leave
    // the three columns blank, which keeps the channels aligned.
    const std::vector<Case> cases = {
        {ConcertLine, "2000-03-14 20:15-21:45  90 K12  + Evening concert"},
        {"2000-03-14 23:00-01:00 K12  + Late", "2000-03-14 23:00-01:00 120 K12  + Late"},
        {"2000-03-14 20:15-20:15 K12  + Same", "2000-03-14 20:15-20:15     K12  + Same"},
        {"2000-03-14 25:00-20:15 K12  + Bad", "2000-03-14 25:00-20:15     K12  + Bad"},
        {"2000-03-14   :  -  :   K12  + Blank", "2000-03-14   :  -  :       K12  + Blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.Str());
        EXPECT_EQ(MakeDisplayLine(c.line, true), ShortText(c.expected));
        EXPECT_EQ(MakeDisplayLine(c.line, false), c.line);
    }
}

TEST(MakeDisplayLineTest, IsCutAt255Characters) {
    // 253 characters fit before the duration is inserted. Its four columns make 257, so the last
    // two of the 223 title letters are cut and 221 stay.
    const std::string title(253 - 30, 't');
    const ShortText line = MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "+", Text(title + "yz"));
    ASSERT_EQ(line.Length(), 255);
    const ShortText display = MakeDisplayLine(LeftChars(line, 253), true);
    EXPECT_EQ(display.Length(), 255);
    EXPECT_EQ(display, Text("2000-03-14 20:15-21:45  90 K12  + " + title.substr(0, 221)));
}

TEST(ClipboardTextTest, CarriesTheLineBehindTheMarker) {
    EXPECT_EQ(MakeClipboardText(ConcertLine), Text("ZORV16" + ConcertLine.Str()));
    EXPECT_EQ(EntryFromClipboardText(MakeClipboardText(ConcertLine)), ConcertLine);

    // The marker takes six of the 255 characters, so a full line loses its last six on the
    // clipboard and comes back with 249.
    const ShortText longLine =
        MakeEntryLine("2000-03-14", "20:15", "21:45", "K12", "+", Text(std::string(240, 'x')));
    ASSERT_EQ(longLine.Length(), 255);
    const ShortText clipboard = MakeClipboardText(longLine);
    EXPECT_EQ(clipboard.Length(), 255);
    EXPECT_EQ(EntryFromClipboardText(clipboard), LeftChars(longLine, 249));
}

TEST(ClipboardTextTest, AMarkedTextBeginsWithTheMarkersFirstThreeCharacters) {
    struct Case {
        const char* text;
        bool marked;
        const char* entry;
    };
    // The check looks at three characters and respects case, while the extraction drops six
    // characters whatever they are. "XZORV16line" is therefore unmarked but still yields "6line",
    // so callers have to ask for the mark first.
    const std::vector<Case> cases = {
        {"ZORV16line", true, "line"},
        {"ZORV16", true, ""},
        {"ZOR", true, ""},
        {"ZORxyzline", true, "line"},
        {"ZORV1", true, ""},
        {"zorv16line", false, "line"},
        {"ZO", false, ""},
        {"", false, ""},
        {"XZORV16line", false, "6line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsMarkedEntryText(c.text), c.marked);
        EXPECT_EQ(EntryFromClipboardText(c.text), ShortText(c.entry));
    }
}

} // namespace
