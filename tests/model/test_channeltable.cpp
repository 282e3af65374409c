// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/tempfolder.h"
#include "model/channeltable.h"
#include "support/failure.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the channel table from the single line up to the file kept beside the data file: building
// and splitting lines, sorting and dropping duplicates, lookup, then naming, reading and writing
// the file. This helper copies a table's lines in index order, so one comparison covers both
// content and sorting. The file tests each use their own temporary folder.
Lines AllLines(const ChannelTable& table) {
    Lines lines;
    for (int i = 0; i < table.Count(); ++i) {
        lines.push_back(table.Line(i).Str());
    }
    return lines;
}

TEST(ChannelLine, PutsTheIdentifierInFourColumnsBeforeTheDescription) {
    EXPECT_EQ(MakeChannelLine("AB", "Second").Str(), "AB   Second");
    EXPECT_EQ(MakeChannelLine("ABCDEF", "x").Str(), "ABCD x");
    EXPECT_EQ(MakeChannelLine("", "").Str(), "     ");
    // Four columns, a blank and 300 characters would make 305; the line stops at 255.
    EXPECT_EQ(MakeChannelLine("K12", ShortText(std::string(300, 'd'))).Length(), 255);
    EXPECT_EQ(ChannelIdOf("AB").Str(), "AB");
    EXPECT_EQ(ChannelIdOf("K12  Concert").Str(), "K12 ");
    EXPECT_EQ(ChannelDescrOf("K12  Concert").Str(), "Concert");
    EXPECT_EQ(ChannelDescrOf("ABCD").Str(), "");
    EXPECT_EQ(ChannelDescrOf("ABCD ").Str(), "");
}

TEST(ChannelTable, DropsLinesEqualWithCaseIgnoredAndKeepsTheFirst) {
    ChannelTable table;
    // Add returns the index where the line was sorted in, or -1 for a duplicate, so First also
    // gets 0 by moving in ahead of Second.
    EXPECT_EQ(table.Add("K1   Second"), 0);
    EXPECT_EQ(table.Add("K1   First"), 0);
    EXPECT_EQ(table.Add("k1   FIRST"), -1);
    EXPECT_EQ(table.Add("K1   Firsts"), 1);
    EXPECT_EQ(AllLines(table), (Lines{"K1   First", "K1   Firsts", "K1   Second"}));
    // Assign replaces the old content. Sorting ignores case too: a1 comes before Z1, though a byte
    // comparison would put it after.
    table.Assign({"Z1   z", "a1   Arte", "A1   ARTE", "A1   Arte"});
    EXPECT_EQ(AllLines(table), (Lines{"a1   Arte", "Z1   z"}));
}

TEST(ChannelTable, LookupComparesTheIdentifierExactly) {
    ChannelTable table;
    table.Assign({"K1   Second", "K1   First", "K12  Concert channel"});
    EXPECT_EQ(LookupChannel("K1  ", table).Str(), "K1   First");
    EXPECT_EQ(LookupChannel("K12 ", table).Str(), "K12  Concert channel");
    // Without a match the identifier itself comes back. The blank padding counts, so the three
    // characters of K12 do not match the column "K12 ".
    EXPECT_EQ(LookupChannel("k12 ", table).Str(), "k12 ");
    EXPECT_EQ(LookupChannel("K12", table).Str(), "K12");
    EXPECT_EQ(LookupChannel("XY  ", ChannelTable()).Str(), "XY  ");
}

TEST(ChannelFileName, ReplacesTheExtensionOfTheLastPathPart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/u/tv/week.zvd", "/home/u/tv/week.ZVC"},
        {"/home/u/tv.old/week", "/home/u/tv.old/week.ZVC"},
        {"week.2000.zvd", "week.2000.ZVC"},
        {"C:\\TV\\WEEK.ZVD", "C:\\TV\\WEEK.ZVC"},
        {"C:\\TV.OLD\\WEEK", "C:\\TV.OLD\\WEEK.ZVC"},
        {"a:b", "a:b.ZVC"},
        {"", ".ZVC"},
    };
    for (const auto& [data, channels] : cases) {
        EXPECT_EQ(ChannelFileName(ShortText(data)).Str(), channels) << data;
    }
}

TEST(ChannelFileName, RefusesANameLongerThan255BytesInsteadOfCuttingIt) {
    const std::string fits = "/" + std::string(250, 'w'); // 251 bytes and ".ZVC"
    EXPECT_EQ(ChannelFileName(ShortText(fits)).Str(), fits + ".ZVC");
    // The old extension does not count towards the limit: 253 bytes lose ".x" and gain ".ZVC",
    // ending at exactly 255.
    EXPECT_EQ(ChannelFileName(ShortText(fits + ".x")).Str(), fits + ".ZVC");
    EXPECT_THROW(ChannelFileName(ShortText(fits + "w")), Failure);
}

TEST(ChannelFile, ReadsIntoTheTableUnderItsRules) {
    TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    ChannelTable table;
    table.Add("OLD  kept");
    EXPECT_FALSE(ReadChannelFile(ShortText(data), table));
    // A missing file leaves the table as it was, whereas an existing empty one, further down,
    // clears it.
    EXPECT_EQ(AllLines(table), Lines{"OLD  kept"});

    WriteBytes(folder.Path("week.ZVC"), "Z1   Last\r\nA1   Arte\r\nA1   ARTE\r\nB1   no break");
    EXPECT_TRUE(ReadChannelFile(ShortText(data), table));
    EXPECT_EQ(AllLines(table), (Lines{"A1   Arte", "B1   no break", "Z1   Last"}));

    WriteBytes(folder.Path("week.ZVC"), "");
    EXPECT_TRUE(ReadChannelFile(ShortText(data), table));
    EXPECT_EQ(table.Count(), 0);
}

TEST(ChannelFile, WritesTheTableBesideTheDataFileEvenWhenEmpty) {
    TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    ChannelTable table;
    EXPECT_TRUE(WriteChannelFile(ShortText(data), table));
    EXPECT_EQ(ReadBytes(folder.Path("week.ZVC")), "");
    table.Assign({"K2   b", "K1   a"});
    EXPECT_TRUE(WriteChannelFile(ShortText(data), table));
    // Lines are written in table order, not in the order given to Assign, each ending in CR LF.
    EXPECT_EQ(ReadBytes(folder.Path("week.ZVC")), "K1   a\r\nK2   b\r\n");
}

} // namespace
