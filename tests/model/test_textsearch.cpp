// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "model/foldorder.h"
#include "model/textsearch.h"

namespace {

// Windows-1252 bytes: é is 0xE9, É 0xC9, š 0x9A, Š 0x8A.
EntryList SmallList() {
    EntryList list;
    list.Assign({"2000-03-01 20:00-21:00 ARD  + Tagesschau", "2000-03-02 08:00-09:00 ZDF  ? Caf\xE9 Europa",
                 "2000-03-03 10:00-11:00 BR3  - Sport am Sonntag",
                 "2000-03-04 12:00-13:00 ZDF  ? \x8A"
                 "ahovnica",
                 "short row"});
    return list;
}

struct FindCase {
    const char* Name;
    std::string Text;
    int From;
    int Found;
};

class FindText : public testing::TestWithParam<FindCase> {};

TEST_P(FindText, FindsTheNextEntryWhoseTitleOrChannelHoldsTheText) {
    const EntryList list = SmallList();
    ASSERT_EQ(list.LineView(4), "short row"); // sorts last: "S" after "2"
    EXPECT_EQ(FindNextHoldingText(list, GetParam().From, ShortText(GetParam().Text)), GetParam().Found);
}

INSTANTIATE_TEST_SUITE_P(
    TextSearch, FindText,
    testing::Values(
        FindCase{"LowerCaseFindsCapitals", "tagesschau", -1, 0},
        FindCase{"CapitalAccentFindsSmallAccent", "CAF\xC9", -1, 1},
        FindCase{"SmallAccentFindsItself", "caf\xE9", -1, 1}, FindCase{"AccentIsNotIgnored", "cafe ", -1, -1},
        FindCase{"CaronFolds",
                 "\x9A"
                 "AHOV",
                 -1, 3},
        FindCase{"Channel", "br3", -1, 2}, FindCase{"ChannelAfterSelection", "zdf", 1, 3},
        FindCase{"SingleCharacter", "G", 0, 2}, FindCase{"EndOfTitle", "SONNTAG", -1, 2},
        FindCase{"LongerThanTheTitle", "SONNTAGS", -1, -1},
        FindCase{"NotAcrossChannelAndMark", "ARD  +", -1, -1}, FindCase{"NotInTheDate", "2000-03", -1, -1},
        FindCase{"NotInTheTimes", "20:00", -1, -1}, FindCase{"NoMatch", "xyz", -1, -1},
        FindCase{"OnlyBeforeTheSelection", "Tagesschau", 0, -1},
        FindCase{"FromTheLastRow", "Tagesschau", 4, -1}, FindCase{"RowWithoutColumns", "short", -1, -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.Name); });

TEST(TextSearch, AgreesWithAPlainSearchOnFoldedTexts) {
    // Texts over a small alphabet with case pairs, so that matches, near matches and shifts of every
    // length happen often.
    const std::string alphabet = "aAbB\xE9\xC9 ";
    std::mt19937 random(7);
    const auto text = [&](std::size_t maxLength) {
        std::string result(random() % (maxLength + 1), ' ');
        for (char& c : result) {
            c = alphabet[random() % alphabet.size()];
        }
        return result;
    };
    const auto folded = [](std::string s) {
        for (char& c : s) {
            c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
        }
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string needle = text(5);
        const std::string haystack = text(20); // over more than two words of eight
        const bool expected = folded(haystack).find(folded(needle)) != std::string::npos;
        ASSERT_EQ(TextFinder(needle).FoundIn(haystack), expected)
            << "'" << needle << "' in '" << haystack << "'";
    }
}

TEST(TextSearch, WalksEveryPartOfALargeList) {
    // Many lines, loaded in bulk and then changed in places, stand in parts of several kinds. Stepping
    // from match to match, for each channel in turn, meets every row, at the start and the end of each
    // part too, and must see what a plain walk over the rows sees.
    const auto time = [](int minutes) {
        char text[6];
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
        return std::string(text);
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("2000-01-01 " + time(i) + "-" + time(i + 30) + " K" + std::to_string(i % 90 + 10) +
                        "  ? Show " + std::to_string(i));
    }
    EntryList list;
    list.Assign(lines);
    for (int i = 0; i < 50; ++i) {
        list.Add(ShortText("2000-01-01 " + time(i * 397) + "-" + time(i * 397 + 5) + " K55  ? Added"));
    }
    list.RemoveAt(7000);
    for (int channel = 10; channel < 100; ++channel) {
        // Appended rather than "k" + a temporary, which GCC 12 in Release mistakes for an overlapping copy.
        const ShortText text(std::string("k").append(std::to_string(channel)));
        const TextFinder finder(text.View());
        std::vector<int> expected;
        for (int i = 0; i < list.Count(); ++i) {
            if (EntryHoldsText(list.LineView(i), finder)) {
                expected.push_back(i);
            }
        }
        std::vector<int> found;
        for (int row = FindNextHoldingText(list, -1, text); row >= 0;
             row = FindNextHoldingText(list, row, text)) {
            found.push_back(row);
        }
        ASSERT_GT(expected.size(), 200U);
        ASSERT_EQ(found, expected) << "channel K" << channel;
    }
}

} // namespace
