// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clocktime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks clock time arithmetic on texts: reading a time into minutes since midnight, adding
// minutes to a time, and giving the length between two times as text. Fields are taken by
// position, two characters for the hour, one skipped, two for the minute, which explains the odd
// results for unpadded texts. The later tests rely on the same reading, so 24:00 and blank fields
// recur there.
TEST(ParseClockTimeTest, ReadsHourAndMinuteFieldsByPosition) {
    struct Case {
        const char* text;
        bool valid;
        int minutes;
    };
    const std::vector<Case> cases = {
        {"00:00", true, 0},    {"07:05", true, 425},
        {"23:59", true, 1439}, {"24:00", true, 1440},
        {"24:01", false, 0},   {"25:00", false, 0},
        {"12:60", false, 0},   {"99:99", false, 0},
        {" 9:30", true, 570},  {"\t9:30", true, 570},
        {"9:30", true, 540}, // hour field "9:", minute field "0"
        {" 9: 5", true, 545},  {"12:3", true, 723},
        {"1", true, 60},       {"", true, 0},
        {"ab:cd", true, 0},    {"12.30", true, 750},
        {"12x30", true, 750},  {"12:30:45", true, 750},
        {"  :  ", false, 0},   {"  :30", false, 0},
        {"12:  ", false, 0},   {"\t\t:30", true, 30}, // only two blanks make an empty field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        // No valid time gives -7, so finding it afterwards shows that a refused text leaves the
        // output untouched.
        std::int16_t minutes = -7;
        EXPECT_EQ(ParseClockTime(c.text, minutes), c.valid);
        EXPECT_EQ(minutes, c.valid ? c.minutes : -7);
        EXPECT_EQ(IsClockTime(c.text), c.valid);
    }
}

TEST(AddMinutesTest, AdvancesAndWrapsPastMidnight) {
    struct Case {
        const char* from;
        int count;
        bool ok;
        const char* expected;
    };
    // 22:30 is minute 1350; adding 999 gives 2349, less 1440 is 909, or 15:09. The 32767 case sums
    // to 34207, beyond 16 bits, so the sum needs a wider type.
    const std::vector<Case> cases = {
        {"10:00", 45, true, "10:45"},    {"22:30", 999, true, "15:09"}, {"23:30", 90, true, "01:00"},
        {"24:00", 30, true, "00:30"},    {"24:00", 0, true, "00:00"},   {"00:00", 1440, true, "00:00"},
        {"24:00", 32767, true, "18:07"}, {" 9:30", 1, true, "09:31"},   {"12.30", 0, true, "12:30"},
        {"00:30", -60, true, "23:30"}, // a count back past midnight wraps into the day before
        {"  :  ", 30, false, ""},        {"25:00", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.count);
        // Unlike the parser, a failed addition does change its output: the old text is replaced by
        // an empty one.
        ShortText result = "previous";
        EXPECT_EQ(AddMinutes(c.from, static_cast<std::int16_t>(c.count), result), c.ok);
        EXPECT_EQ(result, ShortText(c.expected));
    }
}

TEST(DurationTextTest, ThreeCharactersOfMinutesOrThreeBlanks) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // An end before the start counts as the next day: 23:00 to 01:00 is 60 - 1380 + 1440 = 120.
    // Lengths above 999 are capped to keep three columns, and a zero length or an invalid time
    // gives blanks.
    const std::vector<Case> cases = {
        {"20:00", "21:30", " 90"}, {"23:00", "01:00", "120"}, {"08:00", "08:05", "  5"},
        {"08:00", "08:00", "   "}, {"00:00", "16:38", "998"}, {"00:00", "16:39", "999"},
        {"00:00", "24:00", "999"}, {"10:00", "09:59", "999"}, {"24:00", "00:00", "   "},
        {"", "00:01", "  1"},      {"25:00", "01:00", "   "}, {"01:00", "  :  ", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(DurationText(c.from, c.to), ShortText(c.expected));
    }
}

} // namespace
