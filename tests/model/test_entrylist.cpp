// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../support/tempfolder.h"
#include "listlines.h"
#include "model/entrylist.h"
#include "model/foldorder.h"
#include "support/failure.h"

namespace {

// Checks the sorted line list against plain vectors that are changed in the same way and compared
// in full. The expected order comes from the fold comparison itself, by case-folded text first and
// by raw bytes for ties. Large generated lists reach the splitting, emptying and merging of the
// chunks that hold the lines, while small literal lists show exact positions for duplicates and
// letter case. The file tests work in temporary folders and cover mixed line ends, over-long
// lines, a missing file, and input in and out of order.
Lines FoldSorted(Lines lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return CompareFolded(a, b) < 0; });
    return lines;
}

// Lines that share long prefixes and differ in case, so every step of the comparison is used.
Lines MixedLines(std::size_t count, unsigned seed) {
    // A fixed seed keeps a failing run repeatable.
    std::mt19937 random(seed);
    const Lines parts = {"2000-03-14 20:15-21:45 K12  + ",
                         "2000-03-14 20:15-21:45 k12  + ",
                         "2000-03-1",
                         "",
                         "\xE9t\xE9",
                         "\xC9T\xC9",
                         "zebra",
                         "Zebra",
                         "2000-03-14 20:15-21:45 K12  + Evening"};
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        // Nine parts joined in pairs give at most 81 different lines, so thousands of lines hold
        // many exact duplicates. Two empty parts give an empty line, which has to sort first.
        lines.push_back(parts[random() % parts.size()] + parts[random() % parts.size()]);
    }
    return lines;
}

TEST(EntryList, AssignSortsInFoldOrderAndKeepsDuplicates) {
    // Enough lines that the sort runs in parts and the parts are merged.
    const Lines lines = MixedLines(70000, 1);
    EntryList list;
    list.Assign(lines);
    EXPECT_EQ(AllLines(list), FoldSorted(lines));
    // Lines without a single byte among them.
    list.Assign({"", ""});
    EXPECT_EQ(AllLines(list), (Lines{"", ""}));
}

TEST(EntryList, AddInsertsAfterEqualLinesAndReturnsThePosition) {
    EntryList list;
    list.Assign({"b", "B", "a"});
    // The sorted list is a, B, b: "B" and "b" fold alike and the smaller raw byte goes first. A
    // second "b" goes behind its equal, at 3, while "A" goes before "a", at 0.
    EXPECT_EQ(list.Add("b"), 3); // after the b already there
    EXPECT_EQ(list.Add("A"), 0);
    EXPECT_EQ(list.Add(""), 0);
    EXPECT_EQ(AllLines(list), (Lines{"", "A", "a", "B", "b", "b"}));
}

TEST(EntryList, ManyAddsAndRemovalsKeepTheOrder) {
    // Enough lines that chunks split and empty.
    const Lines start = MixedLines(5000, 2);
    EntryList list;
    list.Assign(start);
    Lines expected = FoldSorted(start);
    // Captures the model by reference, so each call measures the lines as they stand at that
    // moment.
    const auto longest = [&expected] {
        std::size_t length = 0;
        for (const std::string& line : expected) {
            length = std::max(length, line.size());
        }
        return length;
    };
    EXPECT_EQ(list.LongestLineLength(), longest());
    std::mt19937 random(3);
    const Lines extra = MixedLines(10000, 4);
    for (const std::string& line : extra) {
        const int position = list.Add(ShortText(line));
        // upper_bound gives the place behind all equal lines, the same rule Add follows. With
        // lower_bound the texts would still agree, but the returned positions would differ
        // wherever a duplicate exists.
        const auto place = std::upper_bound(
            expected.begin(), expected.end(), line,
            [](const std::string& a, const std::string& b) { return CompareFolded(a, b) < 0; });
        EXPECT_EQ(position, place - expected.begin());
        expected.insert(place, line);
    }
    // Partly the loaded lines, partly lines of the chunks' own.
    const int longLine = list.Add(ShortText(std::string(200, 'x')));
    EXPECT_EQ(list.LongestLineLength(), 200u);
    list.RemoveAt(longLine);
    EXPECT_EQ(list.LongestLineLength(), longest());
    // Random positions thin out the chunks all over the list, so emptied chunks turn up in the
    // middle as well as at the ends.
    while (list.Count() > 100) {
        const int position = static_cast<int>(random() % static_cast<unsigned>(list.Count()));
        list.RemoveAt(position);
        expected.erase(expected.begin() + position);
    }
    EXPECT_EQ(AllLines(list), expected);
    EXPECT_EQ(list.LongestLineLength(), longest());
    // Emptying from the front and then adding shows that a list with no lines left still accepts
    // one.
    while (list.Count() > 0) {
        list.RemoveAt(0);
    }
    EXPECT_EQ(list.Add("again"), 0);
    EXPECT_EQ(AllLines(list), Lines{"again"});
}

// The search over the chunks' first lines finds what a search line by line finds, also after inserts
// and removals have reshaped the chunks, for keys before, between, on and after the lines.
TEST(EntryList, PartitionPointFindsTheFirstLineNotBeforeAKey) {
    std::mt19937 random(7);
    Lines lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back(std::to_string(10000 + random() % 30000) + " line");
    }
    EntryList list;
    // An empty list has no first line to look at, so the answer is 0 even for a predicate that
    // accepts everything.
    EXPECT_EQ(list.PartitionPoint([](std::string_view) { return true; }), 0);
    list.Assign(lines);
    // One removal and one insertion per round keep the count at 20000 while the chunks change
    // shape.
    for (int i = 0; i < 3000; ++i) {
        list.RemoveAt(static_cast<int>(random() % static_cast<unsigned>(list.Count())));
        list.Add(ShortText(std::to_string(10000 + random() % 30000) + " added"));
    }
    // Keys are compared as text, not as numbers: "9990" stands after "39999 line" because '9' is
    // greater than '3', so the expected position there is the end of the list. A key such as
    // "12345" is a prefix of "12345 line" and sorts before it.
    for (int key = 9990; key <= 40010; key += 7) {
        const std::string text = std::to_string(key);
        const auto before = [&text](std::string_view line) { return CompareFolded(line, text) < 0; };
        int expected = 0;
        // A plain scan from the front serves as the reference. It relies on the predicate being
        // true for a leading part of the list and false from there on.
        while (expected < list.Count() && before(list.LineView(expected))) {
            ++expected;
        }
        ASSERT_EQ(list.PartitionPoint(before), expected) << text;
    }
}

TEST(EntryList, APositionOutsideTheListFails) {
    EntryList list;
    list.Assign({"a"});
    // With one line the valid positions end at 0, so 1 is the first one past the end. A refused
    // call must leave the line in place.
    EXPECT_THROW(list.LineView(1), Failure);
    EXPECT_THROW(list.RemoveAt(-1), Failure);
    EXPECT_EQ(list.Count(), 1);
}

TEST(EntryList, LoadsOutOfOrderFilesSortedAndSavesThemWithCrLf) {
    TempFolder folder;
    const std::string path = folder.Path("week.zvd");
    // CR, LF and CR LF each end a line here, and the empty line between two line ends counts as an
    // entry. The last line has no line end and is still read, cut from 300 to 255 characters.
    WriteBytes(path, "2000-03-15 b\r2000-03-01 a\n2000-03-15 b\r\n\r\n" + std::string(300, 'x'));
    EntryList list;
    list.LoadFromFile(path);
    EXPECT_EQ(AllLines(list),
              (Lines{"", "2000-03-01 a", "2000-03-15 b", "2000-03-15 b", std::string(255, 'x')}));
    list.Add("2000-03-10 c");
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "\r\n2000-03-01 a\r\n2000-03-10 c\r\n2000-03-15 b\r\n2000-03-15 b\r\n" +
                                   std::string(255, 'x') + "\r\n");
}

TEST(EntryList, AFileThatCannotBeOpenedLeavesAnEmptyList) {
    TempFolder folder;
    EntryList list;
    list.Assign({"old"});
    // The old lines must be gone although the load fails, so a caller that catches the failure
    // holds an empty list, not the previous one. Saving that list writes a file of zero bytes.
    EXPECT_THROW(list.LoadFromFile(folder.Path("missing.zvd")), Failure);
    EXPECT_EQ(list.Count(), 0);
    list.SaveToFile(folder.Path("empty.zvd"));
    EXPECT_EQ(ReadBytes(folder.Path("empty.zvd")), "");
}

TEST(EntryList, CopiesAreIndependent) {
    TempFolder folder;
    WriteBytes(folder.Path("list"), "b\r\na\r\n");
    EntryList loaded;
    loaded.LoadFromFile(folder.Path("list"));
    EntryList copy = loaded;
    // Both lists are changed after the copy, so a change leaking in either direction would show.
    copy.RemoveAt(0);
    loaded.Add("c");
    EXPECT_EQ(AllLines(copy), Lines{"b"});
    EXPECT_EQ(AllLines(loaded), (Lines{"a", "b", "c"}));
}

} // namespace

// A file in order is taken as it stands and any other is sorted; both must give the sorted list.
TEST(EntryList, LoadOfAFileInOrderOrWithALineOutOfPlaceEqualsTheSortedLines) {
    const Lines ordered = FoldSorted(MixedLines(9000, 2));
    const auto movedTo = [&ordered](std::size_t from, std::size_t to) {
        Lines lines = ordered;
        // The line is copied before the erase, which would invalidate a reference to it. The
        // target index counts in the shortened list, so size - 1 means the very end.
        const std::string line = lines[from];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(to), line);
        return lines;
    };
    struct Case {
        const char* name;
        Lines lines;
        const char* lineEnd;
    };
    const Case cases[] = {
        {"in order, CR LF", ordered, "\r\n"},
        {"in order, LF only", ordered, "\n"},
        {"in order, CR only", ordered, "\r"},
        {"last line first", movedTo(ordered.size() - 1, 0), "\r\n"},
        {"first line in the middle", movedTo(0, ordered.size() / 2), "\n"},
        {"a middle line at the end", movedTo(ordered.size() / 2, ordered.size() - 1), "\r"},
        {"equal after case folding, raw order wrong", {"Zebra b", "zebra a", "ZEBRA A", "zebra a"}, "\r\n"},
        {"equal after case folding, in order", {"ZEBRA A", "Zebra a", "zebra a", "zebra b"}, "\r\n"},
        {"one a prefix of the other", {"2000-03-14 20:15", "2000-03-14 20:1"}, "\n"},
        {"accented capitals against small letters", {"\xE9t\xE9 x", "\xC9T\xC9 y", "\xC9t\xE9 x"}, "\r\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : c.lines) {
            text += line + c.lineEnd;
        }
        WriteBytes(folder.Path("list.zvd"), text);
        EntryList loaded;
        loaded.LoadFromFile(folder.Path("list.zvd"));
        EXPECT_EQ(AllLines(loaded), FoldSorted(c.lines)) << c.name;
    }
}

namespace {

TEST(EntryList, LineViewsGiveTheLinesInOrderAcrossChunks) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        lines.push_back("2000-01-01 " + std::to_string(100000 + i));
    }
    EntryList list;
    list.Assign(lines);
    // Changes give some chunks lines of their own and split others.
    for (int i = 0; i < 3000; ++i) {
        // These lines all sort between "2000-01-01 105000" and "2000-01-01 105001", so 3000
        // insertions land in one spot and force splits there.
        list.Add(ShortText("2000-01-01 105000 " + std::to_string(i)));
    }
    list.RemoveAt(7);
    std::vector<std::string_view> views(5000);
    // The last start leaves three lines for 5000 views, so the returned count, not the size of the
    // span, tells how many views were filled.
    for (const int first : {0, 7, 4095, list.Count() - 3}) {
        const std::size_t got = list.LineViews(first, views);
        ASSERT_EQ(got, std::min<std::size_t>(views.size(), static_cast<std::size_t>(list.Count() - first)));
        for (std::size_t i = 0; i < got; ++i) {
            ASSERT_EQ(views[i], list.LineView(first + static_cast<int>(i))) << first << " " << i;
        }
    }
    // Starting right behind the last line is allowed and fills nothing, whereas LineView fails at
    // that position.
    EXPECT_EQ(list.LineViews(list.Count(), views), 0u);
}

} // namespace

TEST(EntryList, LowerBoundAndFindStandWhereTheFoldOrderPutsALine) {
    EntryList list;
    list.Assign({"b", "B", "a", "c", "b"});
    // In order: a, B, b, b, c.
    EXPECT_EQ(list.LowerBound("a"), 0);
    EXPECT_EQ(list.LowerBound("A"), 0);
    // "B" at 1 folds like "b" but has the smaller raw byte, so the first line not before "b" is at
    // 2.
    EXPECT_EQ(list.LowerBound("b"), 2);
    EXPECT_EQ(list.LowerBound("bb"), 4);
    EXPECT_EQ(list.LowerBound("d"), 5);
    EXPECT_EQ(list.Find("b"), 2);
    EXPECT_EQ(list.Find("B"), 1);
    // Find wants the exact bytes: "a" is in the list and folds like "A", yet the answer is -1.
    EXPECT_EQ(list.Find("A"), -1);
    EXPECT_EQ(list.Find("d"), -1);
    EXPECT_EQ(EntryList().Find("a"), -1);
}
