// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/foldorder.h"

namespace {

// Checks the order that schedule lines are sorted in: texts compare by their upper-case
// Windows-1252 form, and raw bytes decide between texts that fold alike. The folding of single
// bytes is tested first, then the comparison built on it, sorting with it, and the shorter
// in-order test that must agree with it. Comparison results are reduced to their sign here,
// because only the sign carries meaning.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(FoldOrder, FoldsExactlyTheWindows1252Letters) {
    for (int c = 0; c < 256; ++c) {
        int expected = c;
        // In this range a small letter lies 0x20 above its capital, as 0xE9 does above 0xC9; 0xF7
        // is the division sign and stays. The pairs below lie 0x10 apart, and 0xFF has its capital
        // far away at 0x9F.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
            expected = c - 0x20;
        } else if (c == 0x9A || c == 0x9C || c == 0x9E) {
            expected = c - 0x10;
        } else if (c == 0xFF) {
            expected = 0x9F;
        }
        EXPECT_EQ(FoldCase(static_cast<unsigned char>(c)), expected) << "byte " << c;
    }
}

TEST(FoldOrder, ComparesCaseInsensitivelyThenByRawBytes) {
    struct Case {
        // Strings instead of C literals, so that a text can hold a zero byte and still be compared
        // to its full length.
        std::string a, b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"abc", "ABC", 1}, // fold equal: raw bytes decide, 'A' < 'a'
        {"abc", "abd", -1},
        {"ABC", "abd", -1}, // case ignored before raw bytes
        {"ab", "abc", -1},  // a prefix is less
        {"", "", 0},
        {"\xE9t\xE9", "\xC9T\xC9", 1}, // é folds to É
        {"\xF7", "\xD7", 1},           // division and multiplication signs are not letters
        {"\xFF", "\x9F", 1},           // ÿ and Ÿ fold equal
        {"2000-03-14 20:15-21:45 K12  + Zebra", "2000-03-14 20:15-21:45 K12  + apple", 1},
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
        {"\x80", "z", 1}, // bytes compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareFolded(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        // Swapping the texts must flip the sign, since sorting depends on it.
        EXPECT_EQ(Sign(CompareFolded(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
    EXPECT_TRUE(EqualFolded("Zo\x9Arv", "zO\x8ARV"));
    EXPECT_FALSE(EqualFolded("abc", "abcd"));
}

TEST(FoldOrder, IsATotalOrderOverLongTexts) {
    // Texts that differ only after the first eight bytes exercise the word-at-a-time skip.
    std::vector<std::string> texts = {"0123456789abcdefX", "0123456789ABCDEFx", "0123456789abcdefx",
                                      "0123456789ABCDEF",  "0123456789abcdeg",  "0123456789ABCDEFX"};
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return CompareFolded(a, b) < 0; });
    // The text ending in "ABCDEF" is a prefix of the others when folded and goes first. The four
    // with an X or x fold alike, so the raw bytes order them, capitals first. The one ending in
    // "g" folds to a greater letter and goes last.
    const std::vector<std::string> expected = {"0123456789ABCDEF",  "0123456789ABCDEFX", "0123456789ABCDEFx",
                                               "0123456789abcdefX", "0123456789abcdefx", "0123456789abcdeg"};
    EXPECT_EQ(texts, expected);
}

} // namespace

TEST(FoldOrder, InFoldOrderAgreesWithTheFullComparison) {
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "A",
                                            "b",
                                            "2026-12-24 20:15-21:45 ARD  + x",
                                            "2026-12-24 20:15-21:45 ard  + x",
                                            "2026-12-24 20:15-21:45 ARD  + X",
                                            "2026-12-24 20:15-21:45 ARD  + xy",
                                            "2026-12-24 20:15",
                                            "\xE9t\xE9",
                                            "\xC9T\xC9",
                                            "\xC9t\xE9",
                                            "zebra",
                                            "Zebra",
                                            "zebr\xE0",
                                            "ZEBR\xC0"};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(InFoldOrder(a, b), CompareFolded(a, b) <= 0) << '"' << a << "\" \"" << b << '"';
        }
    }
}
