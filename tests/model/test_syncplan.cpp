// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model/syncplan.h"

namespace {

// UIDs of the program's form, told apart by their first digit.
std::string Uid(char digit) {
    return std::string(40, digit) + "-1@zorv";
}
std::string Name(char digit) {
    return SyncResourceName(Uid(digit));
}

// One action as "step name tag" ("new 1", "changed 2 e2", "deleted 3 e3", "unchanged 4 e4"), with the
// resource named by its digit.
std::string Describe(const SyncAction& action) {
    static const char* const Steps[] = {"new", "changed", "deleted", "unchanged"};
    std::string text = Steps[static_cast<int>(action.Step)];
    text += ' ';
    text += action.Name == Name(action.Name.front()) ? std::string(1, action.Name.front()) : action.Name;
    if (!action.Etag.empty()) {
        text += ' ' + action.Etag;
    }
    return text;
}

struct PlanCase {
    const char* What;
    std::vector<SyncWanted> Wanted;
    std::vector<SyncKept> Kept;
    std::vector<SyncPresent> Present;
    std::vector<std::string> Expected;
};

class SyncPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(SyncPlanTest, PlansWhatTheListChanged) {
    const PlanCase& c = GetParam();
    std::vector<std::string> described;
    for (const SyncAction& action : PlanSync(c.Wanted, c.Kept, c.Present)) {
        described.push_back(Describe(action));
    }
    EXPECT_EQ(described, c.Expected) << c.What;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncPlanTest,
    testing::Values(
        PlanCase{"first publish to an empty collection",
                 {{Uid('1'), "h1"}, {Uid('2'), "h2"}},
                 {},
                 {},
                 {"new 1", "new 2"}},
        PlanCase{"nothing changed",
                 {{Uid('1'), "h1"}},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {{Name('1'), "e1"}},
                 {"unchanged 1 e1"}},
        PlanCase{"the text changed: replaced only if still as sent",
                 {{Uid('1'), "h1-new"}},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {{Name('1'), "e1"}},
                 {"changed 1 e1"}},
        PlanCase{"an entry gone from the list: deleted with the kept tag",
                 {},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {{Name('1'), "e1"}},
                 {"deleted 1 e1"}},
        PlanCase{"changed by another client and in the list: the kept tag, so the server refuses",
                 {{Uid('1'), "h1-new"}},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {{Name('1'), "e1-theirs"}},
                 {"changed 1 e1"}},
        PlanCase{"changed by another client only: left as they made it",
                 {{Uid('1'), "h1"}},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {{Name('1'), "e1-theirs"}},
                 {"unchanged 1 e1"}},
        PlanCase{"deleted by another client while still in the list: made again",
                 {{Uid('1'), "h1"}},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {},
                 {"new 1"}},
        PlanCase{"deleted by another client and from the list: nothing to do",
                 {},
                 {{Uid('1'), Name('1'), "e1", "h1"}},
                 {},
                 {}},
        PlanCase{"lost state: own resources rewritten or deleted with the tags there",
                 {{Uid('1'), "h1"}},
                 {},
                 {{Name('1'), "e1"}, {Name('2'), "e2"}},
                 {"changed 1 e1", "deleted 2 e2"}},
        PlanCase{"resources of other clients are never touched",
                 {{Uid('1'), "h1"}},
                 {{"theirs", "theirs.ics", "t", "h"}},
                 {{"theirs.ics", "t"},
                  {"birthday@other.example.ics", "b"},
                  {std::string(40, 'A') + "-1@zorv.ics", "upper"},
                  {std::string(40, 'a') + "-@zorv.ics", "no order"},
                  {std::string(39, 'a') + "-1@zorv.ics", "short"},
                  {std::string(40, 'a') + "-1@zorv.ical", "suffix"}},
                 {"new 1"}},
        PlanCase{
            "the same event twice is one resource", {{Uid('1'), "h1"}, {Uid('1'), "h1"}}, {}, {}, {"new 1"}},
        PlanCase{"a mix: wanted first in order, then the deletions",
                 {{Uid('3'), "h3"}, {Uid('1'), "h1-new"}, {Uid('4'), "h4"}},
                 {{Uid('1'), Name('1'), "e1", "h1"},
                  {Uid('2'), Name('2'), "e2", "h2"},
                  {Uid('4'), Name('4'), "e4", "h4"}},
                 {{Name('2'), "e2"}, {Name('1'), "e1"}, {Name('4'), "e4"}},
                 {"new 3", "changed 1 e1", "unchanged 4 e4", "deleted 2 e2"}}),
    [](const testing::TestParamInfo<PlanCase>& info) {
        std::string name = info.param.What;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(SyncPlan, CountsAndSummary) {
    const std::vector<SyncAction> actions =
        PlanSync({{Uid('1'), "h1"}, {Uid('2'), "h2-new"}, {Uid('3'), "h3"}},
                 {{Uid('2'), Name('2'), "e2", "h2"},
                  {Uid('3'), Name('3'), "e3", "h3"},
                  {Uid('4'), Name('4'), "e4", "h4"}},
                 {{Name('2'), "e2"}, {Name('3'), "e3"}, {Name('4'), "e4"}});
    const SyncCounts counts = CountSteps(actions);
    EXPECT_EQ(SyncSummaryText(counts), "4 published: 1 new, 1 changed, 1 deleted, 1 unchanged");
}

TEST(SyncPlan, StateReadsBackAndDropsWhatDoesNotRead) {
    const std::vector<SyncKept> kept = {{Uid('1'), Name('1'), "\"e1\"", "h1"},
                                        {Uid('2'), Name('2'), "", "h2"}};
    const std::string text = FormatSyncState(kept);
    const std::vector<SyncKept> back = ParseSyncState(text);
    ASSERT_EQ(back.size(), 2U);
    EXPECT_EQ(back[0].Etag, "\"e1\"");
    EXPECT_EQ(back[1].Name, Name('2'));
    EXPECT_EQ(back[1].Etag, "");

    // A damaged or foreign state file loses only the lines that do not read.
    // A line with a carriage return in a field (a file saved with CR LF) is one the next write would
    // leave out, so it is not read either.
    const std::string damaged = "garbage\n" + Uid('1') + "\t" + Name('1') + "\te1\n" + Uid('2') +
                                "\tother.ics\te2\th2\n" + Uid('4') + "\t" + Name('4') + "\te4\th4\r\n" +
                                Uid('3') + "\t" + Name('3') + "\te3\th3";
    const std::vector<SyncKept> read = ParseSyncState(damaged);
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].Name, Name('3'));
    EXPECT_EQ(ParseSyncState(FormatSyncState(read)).size(), read.size());
    // A field that would break the format is not written.
    EXPECT_EQ(FormatSyncState({{Uid('1'), Name('1'), "e\t1", "h1"}}), "");
}

} // namespace
