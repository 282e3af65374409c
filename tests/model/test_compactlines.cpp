// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listlines.h"
#include "model/compactlines.h"
#include "model/entrylist.h"

namespace {

Lines AllOf(const CompactLines& lines) {
    Lines all;
    for (const ShortText& line : lines) {
        all.push_back(line.Str());
    }
    return all;
}

// The lines as they were given, each with only its own bytes, and in the order the entry list sorts
// them into: case folded, accented capitals with their letters, lines that fold equal by their bytes.
TEST(CompactLines, KeepEachLineAndSortAsTheEntryList) {
    const Lines given = {"2026-03-14 20:15-21:45 D01  + tatort",
                         "",
                         "2026-03-14 20:15-21:45 D01  + Tatort",
                         "2026-03-14 20:15-21:45 D01  + \xc4rger", // Ärger
                         "2026-03-14 20:15-21:45 D01  + \xe4rger", // ärger
                         "2026-03-14 20:15-21:45 D01  + Zebra",
                         "2026-03-14 20:15-21:45 D01  + Tatort",
                         std::string(255, 'x'),
                         "2026-03-13 06:00-07:00 ARTE - Morgen"};
    CompactLines lines;
    for (const std::string& line : given) {
        lines.Add(line);
    }
    ASSERT_EQ(lines.size(), given.size());
    EXPECT_EQ(AllOf(lines), given);
    std::size_t bytes = 0;
    for (const std::string& line : given) {
        bytes += line.size() + 2;
    }
    EXPECT_EQ(lines.SavedSize(), bytes);

    EntryList list;
    list.Assign(given);
    lines.SortFolded();
    EXPECT_EQ(AllOf(lines), AllLines(list));
    EXPECT_EQ(lines.SavedSize(), bytes);
}

TEST(CompactLines, NoLines) {
    CompactLines lines;
    lines.SortFolded();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.SavedSize(), 0u);
    EXPECT_EQ(lines.begin(), lines.end());
}

} // namespace
