// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/shorttext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks ShortText, a byte text of at most 255 characters, and the free functions that cut, pad,
// trim, compare, convert and search such texts. Many tests run a table of cases in a loop, with
// SCOPED_TRACE naming the case that failed. The tests share just the constant Long255 and the
// helpers Text and OneChar, so they can run in any order. Text passes a std::string_view because
// that carries its length, so zero bytes inside the string survive.
ShortText Text(const std::string& s) {
    return ShortText(std::string_view(s));
}

// Makes a one-byte text for any code from 0 to 255. Code 0 also gives length 1, which the trimming
// test relies on when it counts characters.
ShortText OneChar(int code) {
    return Text(std::string(1, static_cast<char>(code)));
}

// A text filled to capacity. Its letters vary, so a result shifted by one place differs from it,
// which a run of one letter would hide.
const std::string Long255 = [] {
    std::string s;
    for (int i = 0; i < 255; ++i) {
        s += static_cast<char>('a' + i % 26);
    }
    return s;
}();

// Longer input is cut to its first 255 bytes. At counts from 1, gives the byte as an unsigned
// value, so 0xE9 and not a negative number, and gives 0 for a position outside the text. A null
// pointer makes an empty text.
TEST(ShortTextTest, HoldsAtMost255BytesOfAnyValue) {
    EXPECT_EQ(Text(std::string(300, 'x')), Text(std::string(255, 'x')));
    const ShortText bytes = Text("\xE9\xFF");
    EXPECT_EQ(bytes.At(1), 0xE9);
    EXPECT_EQ(bytes.At(2), 0xFF);
    EXPECT_EQ(bytes.At(0), 0);
    EXPECT_EQ(bytes.At(3), 0);
    EXPECT_EQ(ShortText(static_cast<const char*>(nullptr)), ShortText());
}

TEST(ShortTextTest, FitToCapacityKeepsTheFirstCharacters) {
    EXPECT_EQ(FitToCapacity("abcdef", 3), ShortText("abc"));
    EXPECT_EQ(FitToCapacity("ab", 3), ShortText("ab"));
    EXPECT_EQ(FitToCapacity("ab", 0), ShortText());
}

// The pair -32768 and 32767 spans the whole 16-bit range, where a comparison by 16-bit subtraction
// would overflow.
TEST(MinIntTest, TakesTheSmaller) {
    EXPECT_EQ(MinInt(1, 2), 1);
    EXPECT_EQ(MinInt(2, 1), 1);
    EXPECT_EQ(MinInt(-32768, 32767), -32768);
    EXPECT_EQ(MinInt(-1, -1), -1);
}

// A separator that is absent, empty or longer than the text leaves the whole text. One at the very
// start gives an empty result.
TEST(TextBeforeTest, TakesTheTextBeforeTheFirstSeparator) {
    struct Case {
        const char* s;
        const char* sep;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"zorv.exe", ".", "zorv"}, {"zorv.tar.gz", ".", "zorv"}, {"zorv", ".", "zorv"}, {".ini", ".", ""},
        {"zorv", "", "zorv"},      {"a::b::c", "::", "a"},       {"ab", "abc", "ab"},   {"", ".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.s << "\" before \"" << c.sep << '"');
        EXPECT_EQ(TextBefore(c.s, c.sep), ShortText(c.expected));
    }
}

// MidChars takes a start counted from 1 and a number of characters. Start 0 is treated as 1, a
// start past the end gives an empty text, and a count that is too large stops at the end.
TEST(LeftAndMidCharsTest, CutWithinTheText) {
    struct Case {
        ShortText result;
        ShortText expected;
    };
    const ShortText s = "abcdef";
    // Start 255 with count 255 adds up to 510, which would wrap to 254 if the sum were kept in one
    // byte. The right answer is the last character alone.
    const std::vector<Case> cases = {
        {LeftChars(s, 0), ""},      {LeftChars(s, 3), "abc"},
        {LeftChars(s, 255), s},     {MidChars(s, 0, 2), "ab"},
        {MidChars(s, 1, 2), "ab"},  {MidChars(s, 3, 255), "cdef"},
        {MidChars(s, 6, 255), "f"}, {MidChars(s, 7, 1), ""},
        {MidChars(s, 2, 0), ""},    {MidChars(Text(Long255), 255, 255), Text(Long255.substr(254))},
        {MidChars("", 0, 255), ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].result, cases[i].expected);
    }
}

// The width is a minimum: a text of 12 characters padded to 10 stays at 12.
TEST(PadRightTest, FillsUpToTheWidthAndNeverShortens) {
    EXPECT_EQ(PadRight("abc", '.', 6), ShortText("abc..."));
    EXPECT_EQ(PadRight("abcdefghijkl", ' ', 10), ShortText("abcdefghijkl"));
    EXPECT_EQ(PadRight("", '*', 0), ShortText(""));
    EXPECT_EQ(PadRight("", '*', 255), Text(std::string(255, '*')));
    ShortText inPlace = "ab";
    PadRightInPlace(inPlace, '-', 4);
    EXPECT_EQ(inPlace, ShortText("ab--"));
    // Cutting to 10 before padding to 10 gives a field of exactly 10 characters for any input
    // length.
    for (int length = 0; length <= 20; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(PadRight(LeftChars(Text(std::string(length, 'x')), 10), ' ', 10).Length(), 10);
    }
}

// Trimming removes 9..12 and 32; the carriage return and every other code stay.
TEST(TrimTest, RemovesExactlyTheTrimmingBlanks) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool blank = (code >= 9 && code <= 12) || code == 32;
        // The tested character stands on the side to be trimmed, with an x as the text that must
        // stay. A length of 1 means it was removed, 2 that it was kept.
        ShortText left = OneChar(code);
        AppendChar(left, 'x');
        ShortText right = "x";
        AppendChar(right, static_cast<char>(code));
        EXPECT_EQ(TrimLeft(left).Length(), blank ? 1 : 2);
        EXPECT_EQ(TrimRight(right).Length(), blank ? 1 : 2);
    }
}

// Trimming stops at the first character that is not a trimming blank. In "ab \r \t" the tab and
// the space after the carriage return go, but the space before it stays, shielded by the return.
TEST(TrimTest, TrimsRunsFromOneSideOnly) {
    EXPECT_EQ(TrimLeft(" \t\n\v\f ab "), ShortText("ab "));
    EXPECT_EQ(TrimRight(" ab \t\n\v\f "), ShortText(" ab"));
    EXPECT_EQ(TrimRight("ab\r"), ShortText("ab\r"));
    EXPECT_EQ(TrimRight("ab \r \t"), ShortText("ab \r"));
    EXPECT_EQ(TrimLeft("   "), ShortText());
    EXPECT_EQ(TrimRight(" \t "), ShortText());
    ShortText inPlace = "  a  ";
    TrimLeftInPlace(inPlace);
    TrimRightInPlace(inPlace);
    EXPECT_EQ(inPlace, ShortText("a"));
}

// Codes from 128 up must come back unchanged, whatever letters a code page or locale would make of
// them.
TEST(CaseTest, OnlyAsciiLettersChange) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const int upper = (code >= 'a' && code <= 'z') ? code - 32 : code;
        const int lower = (code >= 'A' && code <= 'Z') ? code + 32 : code;
        EXPECT_EQ(UpperCase(OneChar(code)).At(1), upper);
        ShortText s = OneChar(code);
        LowerCaseInPlace(s);
        EXPECT_EQ(s.At(1), lower);
    }
    ShortText inPlace = "Zorv 16 \xE9t\xE9";
    UpperCaseInPlace(inPlace);
    EXPECT_EQ(inPlace, ShortText("ZORV 16 \xE9T\xE9"));
}

// FillText replaces the old content and does not pad it: the text of 16 characters becomes 3
// spaces, and a length of 0 empties it.
TEST(LengthTest, EmptinessLengthAndFill) {
    EXPECT_TRUE(IsEmptyText(""));
    EXPECT_FALSE(IsEmptyText(" "));
    EXPECT_EQ(TextLength(""), 0);
    EXPECT_EQ(TextLength(Text(Long255)), 255);
    ShortText s = "something longer";
    FillText(s, ' ', 3);
    EXPECT_EQ(s, ShortText("   "));
    FillText(s, 'x', 0);
    EXPECT_EQ(s, ShortText());
    FillText(s, '0', 255);
    EXPECT_EQ(s, Text(std::string(255, '0')));
}

// Two kinds of result are mixed here. The first differing byte gives just -1 or 1, while equal
// bytes give the difference of the lengths, each limited to n: "a" against "abcd" gives 1 - 4 =
// -3. Bytes compare as unsigned, so \xE9 comes after z.
TEST(CompareLeftTest, ComparesTheFirstNBytesThenTheLengthsWithinN) {
    struct Case {
        const char* s1;
        const char* s2;
        int n;
        int expected;
    };
    const std::vector<Case> cases = {
        {"abc", "abcd", 255, -1},
        {"abcd", "abc", 255, 1},
        {"a", "abcd", 255, -3},
        {"abc", "abc", 255, 0},
        {"abc", "xyz", 0, 0},
        {"", "", 3, 0},
        {"ab", "abc", 3, -1},
        {"abc", "ab", 3, 1},
        {"ab", "ab", 5, 0},
        {"abcX", "abcY", 3, 0},
        {"ZORV16 line", "ZORV16", 3, 0},
        {"abd", "abc", 255, 1},
        {"abc", "abd", 255, -1},
        {"abc", "ABC", 3, 1},
        {"B", "a", 1, -1},
        {"\xE9", "z", 1, 1},
        {"a\x01", "a\xFF", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << " / " << c.s2 << " / " << c.n);
        EXPECT_EQ(CompareLeft(c.s1, c.s2, static_cast<std::uint8_t>(c.n)), c.expected);
    }
    EXPECT_EQ(CompareTexts("abc", "abd"), -1);
    EXPECT_EQ(CompareTexts(Text(Long255), Text(Long255)), 0);
}

// Unlike CompareLeft, a differing byte gives the full difference. Folding goes to upper case,
// which shows for characters between the two alphabets: "[" against "a" gives 91 - 65 = 26, where
// folding to lower case would give 91 - 97 = -6. The letters \xE9 and \xC9 are not folded.
TEST(CompareLeftNoCaseTest, FoldsAsciiLettersAndGivesTheFoldedDifference) {
    struct Case {
        const char* s1;
        const char* s2;
        int n;
        int expected;
    };
    const std::vector<Case> cases = {
        {"abc", "ABC", 255, 0},  {"a", "C", 1, -2},         {"Zz", "zZ", 2, 0},
        {"ab", "ABCD", 255, -2}, {"\xE9", "\xC9", 1, 0x20}, {"[", "a", 1, 91 - 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << " / " << c.s2 << " / " << c.n);
        EXPECT_EQ(CompareLeftNoCase(c.s1, c.s2, static_cast<std::uint8_t>(c.n)), c.expected);
    }
    EXPECT_EQ(CompareTextsNoCase("Zorv", "ZORV"), 0);
}

TEST(CompareByClassTest, OrdersControlsPunctuationDigitsLetters) {
    // Each in a higher class than the one before, though its code is lower.
    const std::vector<char> ascending = {'\x7F', '!', '0', 'A', 'Z'};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(CompareCharsByClass(ascending[i], ascending[i + 1]), 0);
        EXPECT_GT(CompareCharsByClass(ascending[i + 1], ascending[i]), 0);
    }
    // Being one class lower takes 256 off the code difference: 126 - 48 - 256 = -178. Codes of 7
    // bits differ by at most 127, so the class always outweighs the code.
    EXPECT_EQ(CompareCharsByClass('~', '0'), '~' - '0' - 256);
    EXPECT_EQ(CompareCharsByClass('a', 'A'), 0);
    EXPECT_EQ(CompareCharsByClass('\xC1', 'A'), 0); // only the low 7 bits count
    EXPECT_EQ(CompareLeftByClass("abc", "ABD", 2), 0);
    EXPECT_LT(CompareLeftByClass("a~", "a0", 2), 0);
    // With equal characters the lengths decide, 2 - 3 = -1.
    EXPECT_EQ(CompareLeftByClass("ab", "ABC", 255), -1);
    EXPECT_EQ(CompareTextsByClass("Zorv", "zORV"), 0);
}

// The lowest digits are kept and higher ones are lost without notice, so 1234 in width 2 gives
// "34". A base outside 2 to 36, or a width of 0 or less, gives an empty text.
TEST(ValueToTextTest, WritesExactlyWidthDigits) {
    struct Case {
        int value;
        int base;
        int width;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {7, 10, 2, "07"},        {0, 10, 3, "000"},      {1234, 10, 2, "34"},     {123, 10, 2, "23"},
        {2026, 10, 4, "2026"},   {65535, 16, 4, "FFFF"}, {65535, 10, 5, "65535"}, {65535, 10, 7, "0065535"},
        {255, 2, 8, "11111111"}, {35, 36, 1, "Z"},       {5, 1, 3, ""},           {5, 37, 3, ""},
        {5, 0, 3, ""},           {5, -10, 3, ""},        {5, 10, 0, ""},          {5, 10, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " base " << c.base << " width " << c.width);
        // Starting with some text shows that the old content is replaced even when nothing is
        // written.
        ShortText s = "previous content";
        ValueToText(static_cast<std::uint16_t>(c.value), s, static_cast<std::int16_t>(c.base),
                    static_cast<std::int16_t>(c.width));
        EXPECT_EQ(s, ShortText(c.expected));
    }
}

// The width is cut from 300 to 255. 65535 has 16 binary digits, all ones, so 239 leading zeros
// remain.
TEST(ValueToTextTest, AWidthBeyondTheCapacityKeepsTheLowest255Digits) {
    ShortText s;
    ValueToText(65535, s, 2, 300);
    EXPECT_EQ(s, Text(std::string(239, '0') + std::string(16, '1')));
}

// Blanking works on the digits left after the cut to the width: 1005 in width 3 becomes "005" and
// then two blanks and a 5. The last digit is kept even if it is 0, so zero stays visible.
TEST(ValueToTextBlankFillTest, BlanksLeadingZerosButNeverTheLast) {
    struct Case {
        int value;
        int base;
        int width;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 3, "  0"},   {5, 10, 3, "  5"},    {40, 10, 3, " 40"}, {100, 10, 3, "100"},
        {999, 10, 3, "999"}, {1005, 10, 3, "  5"}, {0, 10, 1, "0"},    {10, 16, 5, "    A"},
        {0, 10, 0, ""},      {5, 37, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " base " << c.base << " width " << c.width);
        ShortText s = "previous content";
        ValueToTextBlankFill(static_cast<std::uint16_t>(c.value), s, static_cast<std::int16_t>(c.base),
                             static_cast<std::int16_t>(c.width));
        EXPECT_EQ(s, ShortText(c.expected));
    }
}

// Reading skips leading blanks, here including the carriage return, which trimming keeps. It stops
// at the first character that is no digit of the base. Signs are not understood, so "-5" gives 0,
// the same as text without digits or a base outside 2 to 36.
TEST(TextToValueTest, ReadsDigitsAfterBlanksAndWrapsTo16Bits) {
    struct Case {
        const char* s;
        int base;
        int expected;
    };
    // Values keep their low 16 bits, read as signed: 40000 - 65536 = -25536 and 70000 - 65536 =
    // 4464. The literal with \x01 is split because the escape would otherwise take in the 5 as a
    // further hex digit.
    const std::vector<Case> cases = {
        {"", 10, 0},
        {"   ", 10, 0},
        {"abc", 10, 0},
        {"42", 10, 42},
        {"\t\n\v\f\r 42", 10, 42},
        {"\x01"
         "5",
         10, 0},
        {"12:30", 10, 12},
        {"12 3", 10, 12},
        {"5\xE9", 10, 5},
        {"-5", 10, 0},
        {"+5", 10, 0},
        {"ff", 16, 255},
        {"FF", 16, 255},
        {"fg", 16, 15},
        {"9", 8, 0},
        {"zz", 36, 1295},
        {"12", 1, 0},
        {"12", 37, 0},
        {"12", 0, 0},
        {"32767", 10, 32767},
        {"32768", 10, -32768},
        {"40000", 10, -25536},
        {"65535", 10, -1},
        {"70000", 10, 4464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.s << "\" base " << c.base);
        EXPECT_EQ(TextToValue(c.s, static_cast<std::int16_t>(c.base)), c.expected);
    }
}

// The same reading, kept to 32 bits: 99999999999 less 23 times 4294967296 leaves 1215752191.
TEST(TextToValueTest, LongValueWrapsIn32Bits) {
    struct Case {
        const char* s;
        int base;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"2147483647", 10, INT32_MAX},   {"2147483648", 10, INT32_MIN}, {"4294967296", 10, 0},
        {"99999999999", 10, 1215752191}, {"FFFFFFFF", 16, -1},          {"70000", 10, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(TextToLongValue(c.s, static_cast<std::int16_t>(c.base)), c.expected);
    }
}

TEST(DigitTest, DigitCharAndDigitValue) {
    EXPECT_EQ(DigitChar(0), '0');
    EXPECT_EQ(DigitChar(9), '9');
    EXPECT_EQ(DigitChar(10), 'A');
    EXPECT_EQ(DigitChar(35), 'Z');

    struct Case {
        char c;
        int base;
        bool expected;
        int d; // the value left in the result variable, which starts at -7
    };
    // The result variable is written for any ASCII digit or letter, even one too large for the
    // base: '8' in base 8 returns false but leaves 8. Other characters leave it alone, so a caller
    // must test the returned flag before using the value.
    const std::vector<Case> cases = {
        {'7', 8, true, 7},    {'8', 8, false, 8},      {'a', 16, true, 10},
        {'F', 16, true, 15},  {'G', 16, false, 16},    {'z', 36, true, 35},
        {'-', 10, false, -7}, {'\xE9', 36, false, -7}, {'\0', 10, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(static_cast<unsigned char>(c.c)) << " base " << c.base);
        std::int16_t d = -7;
        EXPECT_EQ(DigitValue(c.c, static_cast<std::int16_t>(c.base), d), c.expected);
        EXPECT_EQ(d, c.d);
    }
}

// The class tables against their ranges, and the two predicates built on them.
TEST(CharClassTest, TablesFollowTheirRanges) {
    struct Range {
        int from;
        int to;
        char charClass;
        char numberClass;
    };
    // The character class separates digits, lower case and upper case as '2', '3' and '4'. The
    // number class separates 0 to 7 from the further hexadecimal digits 8, 9 and A to F in either
    // case.
    const std::vector<Range> ranges = {
        {0, 8, '0', ' '},     {9, 13, '0', '0'},    {14, 31, '0', ' '},   {32, 32, '1', '0'},
        {33, 47, '1', '1'},   {48, 55, '2', '2'},   {56, 57, '2', '3'},   {58, 64, '1', '1'},
        {65, 70, '4', '3'},   {71, 90, '4', '1'},   {91, 96, '1', '1'},   {97, 102, '3', '3'},
        {103, 122, '3', '1'}, {123, 126, '1', '1'}, {127, 127, '0', ' '}, {128, 255, ' ', ' '},
    };
    int next = 0;
    for (const Range& r : ranges) {
        // Each range must start where the last one ended; together with the final check for 256
        // this proves that no code is left out or listed twice.
        ASSERT_EQ(r.from, next);
        for (int code = r.from; code <= r.to; ++code) {
            SCOPED_TRACE(code);
            const char c = static_cast<char>(code);
            EXPECT_EQ(CharClass[code], r.charClass);
            EXPECT_EQ(NumberCharClass[code], r.numberClass);
            // This comparison also rules out the codes from 128 up, because their class is a
            // space, which sorts below '0'.
            EXPECT_EQ(IsAlphaNumChar(c), r.charClass > '1');
            EXPECT_EQ(IsBlankChar(c), (code >= 9 && code <= 13) || code == 32);
        }
        next = r.to + 1;
    }
    EXPECT_EQ(next, 256);
}

TEST(CharacterEditTest, AppendTakeAndSet) {
    ShortText s = "ab";
    AppendChar(s, 'c');
    EXPECT_EQ(s, ShortText("abc"));
    ShortText full = Text(Long255);
    // A full text ignores the character instead of dropping an earlier one.
    AppendChar(full, '!');
    EXPECT_EQ(full, Text(Long255));

    EXPECT_EQ(TakeFirstChar(s), 'a');
    EXPECT_EQ(s, ShortText("bc"));
    ShortText empty;
    EXPECT_EQ(TakeFirstChar(empty), '\0');
    EXPECT_EQ(empty, ShortText());

    // The text is now "bc", so position 2 is its last character. Positions 0 and 3 lie outside it
    // and change nothing; the text does not grow.
    SetCharAt(s, 'X', 2);
    SetCharAt(s, 'Y', 0);
    SetCharAt(s, 'Z', 3);
    EXPECT_EQ(s, ShortText("bX"));

    ShortText t = "abc";
    AppendChars(t, "defg", 2);
    EXPECT_EQ(t, ShortText("abcde"));
    AppendChars(t, "xy", 255);
    EXPECT_EQ(t, ShortText("abcdexy"));
    // With 253 characters there is room for two more, so the third is dropped.
    ShortText nearlyFull = Text(std::string(253, '.'));
    AppendChars(nearlyFull, "xyz", 255);
    EXPECT_EQ(nearlyFull, Text(std::string(253, '.') + "xy"));
}

// CharAt counts from 1 like the search functions but reads position 0 as the first character,
// whereas At gives 0 there. Past the end, or in an empty text, it gives a zero character.
TEST(CharacterSearchTest, PositionsAreOneBasedAndZeroWhenAbsent) {
    const ShortText s = "abcabc";
    EXPECT_EQ(CharPos(s, 'b'), 2);
    EXPECT_EQ(CharPos(s, 'x'), 0);
    EXPECT_EQ(LastCharPos(s, 'b'), 5);
    EXPECT_EQ(LastCharPos(s, 'x'), 0);
    EXPECT_EQ(CharPosNoCase("xAbc", 'a'), 2);
    EXPECT_EQ(CharPosNoCase("xabc", 'B'), 3);
    EXPECT_EQ(CharPosNoCase("x\xE9", '\xC9'), 0);
    EXPECT_EQ(CharAt(s, 0), 'a');
    EXPECT_EQ(CharAt(s, 6), 'c');
    EXPECT_EQ(CharAt(s, 7), '\0');
    EXPECT_EQ(CharAt("", 0), '\0');

    struct Case {
        const char* s;
        const char* sub;
        int expected;
    };
    // Matches may overlap: in "aaaa" the last "aa" starts at 3. An empty search text counts as not
    // found.
    const std::vector<Case> cases = {
        {"abcabc", "bc", 5}, {"abcabc", "abcabc", 1}, {"abc", "", 0},    {"", "a", 0},
        {"ab", "abc", 0},    {"abcabc", "cb", 0},     {"aaaa", "aa", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " / " << c.sub);
        EXPECT_EQ(LastPos(c.s, c.sub), c.expected);
    }
}

// The word is cut out of s together with the blanks before it, so a further call finds the next
// word. At a leading carriage return the word is empty and s stays as it is, so a loop must end on
// an empty word and not wait for an empty rest.
TEST(ExtractWordTest, TakesTheFirstWordAndLeavesTheRestFromItsDelimiter) {
    struct Case {
        const char* s;
        const char* word;
        const char* rest;
    };
    const std::vector<Case> cases = {
        {"  one two", "one", " two"},
        {"\t\fone\rtwo", "one", "\rtwo"},
        {"one", "one", ""},
        {"   ", "", ""},
        {"", "", ""},
        {"\rone", "", "\rone"}, // leading carriage returns are not skipped, yet end a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        ShortText word = "previous";
        ShortText s = c.s;
        ExtractWord(word, s);
        EXPECT_EQ(word, ShortText(c.word));
        EXPECT_EQ(s, ShortText(c.rest));
    }
    ShortText word;
    ShortText whole = Text(Long255);
    ExtractWord(word, whole);
    EXPECT_EQ(word, Text(Long255));
    EXPECT_EQ(whole, ShortText());
}

TEST(TextEditTest, PadLeftRemoveBlanksReverse) {
    ShortText s = "42";
    PadLeftInPlace(s, '0', 5);
    EXPECT_EQ(s, ShortText("00042"));
    PadLeftInPlace(s, '0', 3);
    EXPECT_EQ(s, ShortText("00042"));

    // Unlike trimming, this removes the carriage return as well; the control character \x01 is
    // kept.
    ShortText spaced = " a\tb\nc\vd\fe\rf g\x01";
    RemoveBlanks(spaced);
    EXPECT_EQ(spaced, ShortText("abcdefg\x01"));

    ShortText r = "abc";
    ReverseText(r);
    EXPECT_EQ(r, ShortText("cba"));
    ShortText empty;
    ReverseText(empty);
    EXPECT_EQ(empty, ShortText());
}

// The limit here is 254, one less than a ShortText can hold. A null pointer gives an empty text
// and clears the old content.
TEST(TextFromZeroTerminatedTest, TakesUpTo254CharactersBeforeTheZero) {
    ShortText dest = "previous";
    TextFromZeroTerminated(dest, nullptr);
    EXPECT_EQ(dest, ShortText());
    TextFromZeroTerminated(dest, "abc\0def");
    EXPECT_EQ(dest, ShortText("abc"));
    const std::string longText(300, 'x');
    TextFromZeroTerminated(dest, longText.c_str());
    EXPECT_EQ(dest, Text(std::string(254, 'x')));
}

} // namespace
