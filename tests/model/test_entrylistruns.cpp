// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/tempfolder.h"
#include "listlines.h"
#include "model/entrylist.h"
#include "support/failure.h"

namespace {

// n sorted lines "2026-01-01 00:00 #000000", as a loaded file holds them (shared bytes).
Lines Numbered(int n) {
    Lines lines;
    for (int i = 0; i < n; ++i) {
        // Adding 1000000 and dropping the leading 1 pads with zeros: 42 becomes "1000042" and then
        // "000042". Without the padding "10" would sort before "9" and the lines would not be in
        // list order.
        const std::string number = std::to_string(1000000 + i).substr(1);
        lines.push_back("2026-01-01 00:00-01:00 ARD  ? #" + number);
    }
    return lines;
}

void LoadLines(EntryList& list, const TempFolder& folder, const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    WriteBytes(folder.Path("list.zvd"), text);
    list.LoadFromFile(folder.Path("list.zvd"));
}

struct RunsCase {
    const char* Name;
    // The number of rows to generate; inside this struct the name hides the type Lines.
    int Lines;
    std::vector<RowRun> Runs;
};

class RemoveRunsTest : public ::testing::TestWithParam<RunsCase> {};

// Removing runs and putting the lines back brings the list back line for line, over loaded (shared)
// chunks and chunks of their own, runs inside one chunk and across several, and both ways of putting
// back (line by line and the one merging pass).
TEST_P(RemoveRunsTest, TakesTheRunsAndPutsThemBack) {
    const RunsCase& c = GetParam();
    const Lines lines = Numbered(c.Lines);
    for (const bool loaded : {true, false}) {
        TempFolder folder;
        EntryList list;
        if (loaded) {
            LoadLines(list, folder, lines);
        } else {
            list.Assign(lines);
            list.Add(ShortText(lines.front()));
            list.RemoveAt(0); // every chunk it touched has bytes of its own now
        }
        Lines expected;
        std::vector<int> rows;
        std::vector<std::string_view> removed;
        std::size_t run = 0;
        for (int row = 0; row < c.Lines; ++row) {
            while (run < c.Runs.size() && c.Runs[run].First + c.Runs[run].Count <= row) {
                ++run;
            }
            if (run < c.Runs.size() && c.Runs[run].First <= row) {
                rows.push_back(row);
                removed.push_back(lines[static_cast<std::size_t>(row)]);
            } else {
                expected.push_back(lines[static_cast<std::size_t>(row)]);
            }
        }
        list.RemoveRuns(c.Runs);
        EXPECT_EQ(AllLines(list), expected)
            << c.Name << (loaded ? " loaded" : " assigned, one chunk its own");
        list.InsertAtRows(rows, removed);
        EXPECT_EQ(AllLines(list), lines) << c.Name << (loaded ? " loaded" : " assigned, one chunk its own");
        // The same by taking the lines out as a list of their own (undo keeps that list) and back.
        EntryList taken = list.TakeRuns(c.Runs);
        EXPECT_EQ(AllLines(list), expected) << c.Name << (loaded ? " loaded, taken" : " assigned, taken");
        EXPECT_EQ(AllLines(taken), Lines(removed.begin(), removed.end())) << c.Name;
        list.PutBack(rows, std::move(taken));
        EXPECT_EQ(AllLines(list), lines) << c.Name << (loaded ? " loaded, put back" : " assigned, put back");
        // The list still takes a line at its sorted place afterwards.
        EXPECT_EQ(list.Add(ShortText(lines.back())), c.Lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RemoveRunsTest,
    ::testing::Values(RunsCase{"one row", 10, {{4, 1}}}, RunsCase{"the first rows", 10, {{0, 3}}},
                      RunsCase{"three apart", 10, {{0, 1}, {4, 1}, {9, 1}}}, RunsCase{"all", 10, {{0, 10}}},
                      RunsCase{"all of a big list", 20000, {{0, 20000}}},
                      RunsCase{"across chunks", 20000, {{1000, 9000}, {15000, 10}}},
                      RunsCase{"whole chunks and parts", 20000, {{0, 2048}, {2049, 4096}, {19999, 1}}},
                      RunsCase{"many runs", 20000,
                               [] {
                                   std::vector<RowRun> runs;
                                   for (int first = 3; first + 2 < 20000; first += 3) {
                                       runs.push_back({first, 2});
                                   }
                                   return runs;
                               }()}),
    [](const ::testing::TestParamInfo<RunsCase>& info) {
        std::string name = info.param.Name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST(RemoveRunsTest, RefusesRunsOutOfOrderOrRangeAndKeepsTheList) {
    EntryList list;
    list.Assign(Numbered(5));
    const Lines before = AllLines(list);
    for (const std::vector<RowRun>& runs :
         {std::vector<RowRun>{{3, 1}, {1, 1}}, std::vector<RowRun>{{4, 2}}, std::vector<RowRun>{{-1, 1}},
          std::vector<RowRun>{{1, 2}, {2, 1}}}) {
        EXPECT_THROW(list.RemoveRuns(runs), Failure);
        EXPECT_EQ(AllLines(list), before);
        EXPECT_THROW(list.TakeRuns(runs), Failure);
        EXPECT_EQ(AllLines(list), before);
    }
    const std::vector<std::string_view> two{"a", "b"};
    for (const std::vector<int>& rows :
         {std::vector<int>{1, 1}, std::vector<int>{0, 7}, std::vector<int>{3}}) {
        EXPECT_THROW(list.InsertAtRows(rows, std::span(two).first(std::min(two.size(), rows.size() + 1))),
                     Failure);
        EXPECT_EQ(AllLines(list), before);
        EntryList taken;
        taken.Assign(Lines(two.begin(),
                           two.begin() + static_cast<std::ptrdiff_t>(std::min(two.size(), rows.size() + 1))));
        EXPECT_THROW(list.PutBack(rows, std::move(taken)), Failure);
        EXPECT_EQ(AllLines(list), before);
    }
}

} // namespace
