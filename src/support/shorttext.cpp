// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/shorttext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

// Implements operations on byte texts that keep their length in one byte and hold at most 255
// characters. Positions count from 1, and the searches return 0 for not found. Functions taking a
// reference change the caller's text; those taking a text by value work on their own copy and
// return it or a result. The text comparisons share CompareLeftWith and differ in how a byte is
// reduced and how a difference is judged. Two 256-entry tables classify characters, so bytes go
// through an unsigned conversion before they serve as an index.
unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Trimming leaves the carriage return (13) alone; the number reader and RemoveBlanks count it.
bool IsTrimBlank(unsigned char c) {
    return (c >= 9 && c <= 12) || c == 32;
}

// Folds ASCII letters only; accented letters above 127 keep their case and so differ in the
// comparisons that ignore case.
unsigned char FoldUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// The first n characters compared after a reduction of each byte; at the first difference
// decideDifference has the word, otherwise the text that is shorter within n is the smaller.
template <typename Reduce, typename DecideDifference>
std::int16_t CompareLeftWith(const ShortText& s1, const ShortText& s2, std::uint8_t n, Reduce reduce,
                             DecideDifference decideDifference) {
    const int a = std::min<int>(s1.Length(), n);
    const int b = std::min<int>(s2.Length(), n);
    const int m = std::min(a, b);
    for (int i = 1; i <= m; ++i) {
        const unsigned char c1 = reduce(s1.At(i));
        const unsigned char c2 = reduce(s2.At(i));
        if (c1 != c2) {
            return decideDifference(c1, c2);
        }
    }
    // Lengths are already cut to n: with n = 3, "abc" and "abcd" are equal, while "ab" against
    // "abc" gives -1. The result can be larger than 1 in size, so callers may rely on its sign
    // only.
    return static_cast<std::int16_t>(a - b);
}

unsigned char Unchanged(unsigned char c) {
    return c;
}

std::int16_t SignOfDifference(unsigned char c1, unsigned char c2) {
    return c1 < c2 ? -1 : 1;
}

} // namespace

// Text beyond Capacity is cut off without notice.
ShortText::ShortText(std::string_view text) noexcept
    : m_length(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), Capacity))) {
    std::copy_n(text.data(), m_length, m_chars);
}

// A null pointer gives an empty text.
ShortText::ShortText(const char* text) noexcept
    : ShortText(text ? std::string_view(text) : std::string_view()) {}

// Positions outside the text yield 0 instead of reading stray bytes; scanning loops such as those
// of TextToLongValue use this as their stop. A stored zero character looks the same.
unsigned char ShortText::At(int position) const noexcept {
    if (position < 1 || position > m_length) {
        return 0;
    }
    return Byte(m_chars[position - 1]);
}

void PrintTo(const ShortText& s, std::ostream* os) {
    *os << '"';
    for (const char c : s.View()) {
        const unsigned char u = Byte(c);
        if (u < 32 || u >= 127 || c == '"' || c == '\\') {
            // Room for the backslash, the x, two hexadecimal digits and the terminating zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            *os << escaped;
        } else {
            *os << c;
        }
    }
    *os << '"';
}

// Shortens to the capacity of a smaller field; a text that already fits is returned as it is.
ShortText FitToCapacity(ShortText s, std::uint8_t capacity) {
    return LeftChars(s, capacity);
}

// clang-format off
// "0" control, "1" blank or punctuation, "2" digit, "3" a..z, "4" A..Z, a blank outside ASCII.
const char CharClass[256] = {
    '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', // 0..15
    '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', // 16..31
    '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', // 32..47
    '2', '2', '2', '2', '2', '2', '2', '2', '2', '2', '1', '1', '1', '1', '1', '1', // 48..63
    '1', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', // 64..79
    '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '4', '1', '1', '1', '1', '1', // 80..95
    '1', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', // 96..111
    '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '3', '1', '1', '1', '1', '0', // 112..127
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 128..143
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 144..159
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 160..175
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 176..191
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 192..207
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 208..223
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 224..239
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 240..255
};
// "0" blank, "1" other printable ASCII, "2" octal digit, "3" further hexadecimal digit, a blank otherwise.
const char NumberCharClass[256] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '0', '0', '0', '0', '0', ' ', ' ', // 0..15
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 16..31
    '0', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', // 32..47
    '2', '2', '2', '2', '2', '2', '2', '2', '3', '3', '1', '1', '1', '1', '1', '1', // 48..63
    '1', '3', '3', '3', '3', '3', '3', '1', '1', '1', '1', '1', '1', '1', '1', '1', // 64..79
    '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', // 80..95
    '1', '3', '3', '3', '3', '3', '3', '1', '1', '1', '1', '1', '1', '1', '1', '1', // 96..111
    '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', ' ', // 112..127
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 128..143
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 144..159
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 160..175
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 176..191
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 192..207
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 208..223
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 224..239
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // 240..255
};
// clang-format on

std::int16_t MinInt(std::int16_t a, std::int16_t b) {
    return a < b ? a : b;
}

ShortText TextBefore(ShortText s, ShortText sep) {
    // Without this test the search would find an empty separator at the very start and return an
    // empty text instead of the whole one.
    if (sep.Length() == 0) {
        return s;
    }
    const std::size_t p = s.View().find(sep.View());
    if (p == std::string_view::npos) {
        return s;
    }
    // The offset of the separator is also the number of characters before it, so a separator in
    // front gives an empty text.
    return LeftChars(s, static_cast<std::uint8_t>(p));
}

ShortText LeftChars(ShortText s, std::uint8_t n) {
    s.SetLength(std::min(s.Length(), n));
    return s;
}

// A start of 0 counts as 1, a start past the end gives an empty text, and the count is cut to what
// is left: "hello" from 4 for 5 characters gives "lo".
ShortText MidChars(ShortText s, std::uint8_t start, std::uint8_t count) {
    const int first = start == 0 ? 1 : start;
    if (first > s.Length()) {
        return {};
    }
    const int n = std::min<int>(count, s.Length() - first + 1);
    return ShortText(s.View().substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n)));
}

// Pads but does not cut: a text already as long as width stays unchanged.
void PadRightInPlace(ShortText& s, char fill, std::uint8_t width) {
    if (width > s.Length()) {
        std::memset(s.MutableData() + s.Length(), Byte(fill), static_cast<std::size_t>(width - s.Length()));
        s.SetLength(width);
    }
}

ShortText PadRight(ShortText s, char fill, std::uint8_t width) {
    PadRightInPlace(s, fill, width);
    return s;
}

void TrimLeftInPlace(ShortText& s) {
    int skip = 0;
    while (skip < s.Length() && IsTrimBlank(s.At(skip + 1))) {
        ++skip;
    }
    const int rest = s.Length() - skip;
    // Source and target overlap, so memmove is required here.
    std::memmove(s.MutableData(), s.Data() + skip, static_cast<std::size_t>(rest));
    s.SetLength(static_cast<std::uint8_t>(rest));
}

ShortText TrimLeft(ShortText s) {
    TrimLeftInPlace(s);
    return s;
}

// Walks back from the end and changes only the length; a text of nothing but trimmed blanks
// becomes empty. A carriage return at the end stops the walk, so blanks before it stay.
void TrimRightInPlace(ShortText& s) {
    int length = s.Length();
    while (length > 0 && IsTrimBlank(s.At(length))) {
        --length;
    }
    s.SetLength(static_cast<std::uint8_t>(length));
}

ShortText TrimRight(ShortText s) {
    TrimRightInPlace(s);
    return s;
}

void UpperCaseInPlace(ShortText& s) {
    char* chars = s.MutableData();
    for (int i = 0; i < s.Length(); ++i) {
        chars[i] = static_cast<char>(FoldUpper(Byte(chars[i])));
    }
}

ShortText UpperCase(ShortText s) {
    UpperCaseInPlace(s);
    return s;
}

bool IsEmptyText(ShortText s) {
    return s.Length() == 0;
}

std::uint8_t TextLength(ShortText s) {
    return s.Length();
}

// Replaces the whole text, whatever its former length; n cannot exceed the capacity because both
// end at 255.
void FillText(ShortText& s, char ch, std::uint8_t n) {
    std::memset(s.MutableData(), Byte(ch), n);
    s.SetLength(n);
}

// Bytes compare as unsigned, so characters above 127 sort after ASCII. With n = 0 two texts are
// equal.
std::int16_t CompareLeft(ShortText s1, ShortText s2, std::uint8_t n) {
    return CompareLeftWith(s1, s2, n, Unchanged, SignOfDifference);
}

// Writes exactly width digits (at most 255), with leading zeros: 255 in base 16 gives "00FF" at
// width 4 but only "F" at width 1, where the higher digits are lost. A base outside 2..36 or a
// width below 1 leaves s empty.
void ValueToText(std::uint16_t value, ShortText& s, std::int16_t base, std::int16_t width) {
    s = ShortText();
    if (base <= 1 || base >= 37 || width <= 0) {
        return;
    }
    // A text holds at most 255 characters: a wider field keeps the 255 lowest digits.
    const int length = std::min<int>(width, ShortText::Capacity);
    char* chars = s.MutableData();
    const auto divisor = static_cast<std::uint16_t>(base);
    // Remainders come lowest digit first, so the field is filled from the right; once value is 0
    // the rest become zeros.
    for (int i = length - 1; i >= 0; --i) {
        chars[i] = DigitChar(static_cast<std::uint8_t>(value % divisor));
        value = static_cast<std::uint16_t>(value / divisor);
    }
    s.SetLength(static_cast<std::uint8_t>(length));
}

void ValueToTextBlankFill(std::uint16_t value, ShortText& s, std::int16_t base, std::int16_t width) {
    ValueToText(value, s, base, width);
    // Stops before the last position so that the value 0 still shows one digit: 7 at width 3 turns
    // from "007" into two blanks and "7". An empty text from a refused base ends the loop at once,
    // because At() gives 0.
    for (int i = 1; i < width && s.At(i) == '0'; ++i) {
        s.MutableData()[i - 1] = ' ';
    }
}

// Keeps the low 16 bits and reads them as signed: "65535" in base 10 gives -1 and "65536" gives 0.
std::int16_t TextToValue(ShortText s, std::int16_t base) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(TextToLongValue(s, base)));
}

// Skips leading blanks, then reads digits up to the first character that is none in this base:
// "12x" in base 10 gives 12. There is no sign handling, so "-5" gives 0, as do an empty text and a
// base outside 2..36.
std::int32_t TextToLongValue(ShortText s, std::int16_t base) {
    if (base <= 1 || base >= 37) {
        return 0;
    }
    // At() gives character 0 past the end, which is neither a blank nor a digit.
    int position = 1;
    while (IsBlankChar(static_cast<char>(s.At(position)))) {
        ++position;
    }
    // Wraps in 32-bit two's complement without a check, as the stored numbers always have.
    std::uint32_t accumulator = 0;
    std::int16_t d = 0;
    while (DigitValue(static_cast<char>(s.At(position)), base, d)) {
        accumulator = accumulator * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        ++position;
    }
    return static_cast<std::int32_t>(accumulator);
}

// Meant for 0..35: 10 gives 55 + 10 = 65, the letter A, and 35 gives Z.
char DigitChar(std::uint8_t d) {
    return static_cast<char>(d <= 9 ? 48 + d : 55 + d);
}

// Letters of either case count from 10: "f" folds to 70, and 70 - 55 = 15. When the digit is too
// large for the base, d is set all the same; it is left alone only for a character that is neither
// digit nor letter.
bool DigitValue(char c, std::int16_t base, std::int16_t& d) {
    if (!IsAlphaNumChar(c)) {
        return false;
    }
    const unsigned char u = Byte(c);
    d = static_cast<std::int16_t>(u <= '9' ? u - 48 : FoldUpper(u) - 55);
    return d < base;
}

bool IsAlphaNumChar(char c) {
    // Classes 2, 3 and 4 pass. The blank that marks bytes above 127 has a lower code than "1", so
    // accented letters do not count.
    return CharClass[Byte(c)] > '1';
}

// True for 9..13 and 32, thus including the carriage return that IsTrimBlank leaves out.
bool IsBlankChar(char c) {
    return NumberCharClass[Byte(c)] == '0';
}

// 255 is the greatest length, so the limit cuts nothing off.
std::int16_t CompareTexts(ShortText s1, ShortText s2) {
    return CompareLeft(s1, s2, 255);
}

// A full text drops the character without notice.
void AppendChar(ShortText& s, char ch) {
    if (s.Length() < ShortText::Capacity) {
        s.MutableData()[s.Length()] = ch;
        s.SetLength(static_cast<std::uint8_t>(s.Length() + 1));
    }
}

char TakeFirstChar(ShortText& s) {
    if (s.Length() == 0) {
        // An empty text also gives 0, so a caller must check the length to tell it from a stored
        // zero character.
        return 0;
    }
    // Read before the move, which overwrites it.
    const char first = s.Data()[0];
    std::memmove(s.MutableData(), s.Data() + 1, static_cast<std::size_t>(s.Length() - 1));
    s.SetLength(static_cast<std::uint8_t>(s.Length() - 1));
    return first;
}

std::uint8_t CharPos(ShortText s, char ch) {
    const std::size_t p = s.View().find(ch);
    // An offset is at most 254, so the position still fits the byte.
    return p == std::string_view::npos ? 0 : static_cast<std::uint8_t>(p + 1);
}

// Position 0 reads the first character, and one past the end gives 0.
char CharAt(ShortText s, std::uint8_t i) {
    return static_cast<char>(s.At(i == 0 ? 1 : i));
}

std::uint8_t LastCharPos(ShortText s, char ch) {
    const std::size_t p = s.View().rfind(ch);
    return p == std::string_view::npos ? 0 : static_cast<std::uint8_t>(p + 1);
}

void SetCharAt(ShortText& s, char ch, std::uint8_t i) {
    // Replaces existing characters only: the text does not grow, and position 0 is ignored here,
    // unlike in CharAt.
    if (i >= 1 && i <= s.Length()) {
        s.MutableData()[i - 1] = ch;
    }
}

std::uint8_t CharPosNoCase(ShortText s, char ch) {
    const unsigned char wanted = FoldUpper(Byte(ch));
    for (int i = 1; i <= s.Length(); ++i) {
        if (FoldUpper(s.At(i)) == wanted) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return 0;
}

// Moves the next word of s to dest and leaves the rest, with the blank that ended the word, in s:
// from "ab cd" dest gets "ab" and s keeps a blank and "cd". A carriage return ends a word but is
// not skipped before one, so with it in front dest becomes empty.
void ExtractWord(ShortText& dest, ShortText& s) {
    const std::string_view text = s.View();
    std::size_t start = 0;
    while (start < text.size() && IsTrimBlank(Byte(text[start]))) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !IsBlankChar(text[end])) {
        ++end;
    }
    // The view still points into s, so dest must be another text and s may be replaced only
    // afterwards.
    dest = ShortText(text.substr(start, end - start));
    s = ShortText(text.substr(end));
}

// Drops the top bit and folds case before comparing, so characters equal in the low seven bits,
// apart from case, count as equal. A difference is then judged by class first.
std::int16_t CompareLeftByClass(ShortText s1, ShortText s2, std::uint8_t n) {
    const auto reduce = [](unsigned char c) { return FoldUpper(static_cast<unsigned char>(c & 127)); };
    return CompareLeftWith(s1, s2, n, reduce, [](unsigned char c1, unsigned char c2) {
        return CompareCharsByClass(static_cast<char>(c1), static_cast<char>(c2));
    });
}

std::int16_t CompareTextsByClass(ShortText s1, ShortText s2) {
    return CompareLeftByClass(s1, s2, 255);
}

std::int16_t CompareCharsByClass(char a, char b) {
    const auto key = [](char c) {
        const unsigned char u = FoldUpper(static_cast<unsigned char>(Byte(c) & 127));
        // The class outweighs the code: "_" gives 256 * 49 + 95 = 12639 and "5" gives 256 * 50 +
        // 53 = 12853, so "_" sorts first although its code is higher. The order is control
        // characters, punctuation, digits, letters.
        return 256 * Byte(CharClass[u]) + u;
    };
    return static_cast<std::int16_t>(key(a) - key(b));
}

void LowerCaseInPlace(ShortText& s) {
    char* chars = s.MutableData();
    for (int i = 0; i < s.Length(); ++i) {
        if (chars[i] >= 'A' && chars[i] <= 'Z') {
            chars[i] = static_cast<char>(chars[i] + 32);
        }
    }
}

void PadLeftInPlace(ShortText& s, char fill, std::uint8_t width) {
    if (width > s.Length()) {
        const std::size_t shift = static_cast<std::size_t>(width - s.Length());
        // The text must move before the fill is written, since the fill covers its old start.
        std::memmove(s.MutableData() + shift, s.Data(), s.Length());
        std::memset(s.MutableData(), Byte(fill), shift);
        s.SetLength(width);
    }
}

void AppendChars(ShortText& s, ShortText t, std::uint8_t n) {
    const int room = ShortText::Capacity - s.Length();
    // The smallest of the request, the length of t and the room left; what does not fit is
    // dropped.
    const int count = std::min({static_cast<int>(n), static_cast<int>(t.Length()), room});
    std::memcpy(s.MutableData() + s.Length(), t.Data(), static_cast<std::size_t>(count));
    s.SetLength(static_cast<std::uint8_t>(s.Length() + count));
}

void RemoveBlanks(ShortText& s) {
    char* chars = s.MutableData();
    int kept = 0;
    for (int i = 0; i < s.Length(); ++i) {
        if (!IsBlankChar(chars[i])) {
            // kept is at most i, so no character is overwritten before it has been read.
            chars[kept++] = chars[i];
        }
    }
    s.SetLength(static_cast<std::uint8_t>(kept));
}

void ReverseText(ShortText& s) {
    std::reverse(s.MutableData(), s.MutableData() + s.Length());
}

std::uint8_t LastPos(ShortText s, ShortText sub) {
    // An empty search text would otherwise be found at the end of s, which for 255 characters
    // would give position 256, too large for the byte.
    if (sub.Length() == 0 || sub.Length() > s.Length()) {
        return 0;
    }
    const std::size_t p = s.View().rfind(sub.View());
    return p == std::string_view::npos ? 0 : static_cast<std::uint8_t>(p + 1);
}

// Null gives an empty text. At most 254 bytes are taken, one fewer than the capacity, and the
// limit is tested before each read, so a longer buffer needs no terminator.
void TextFromZeroTerminated(ShortText& dest, const char* p) {
    if (p == nullptr) {
        dest = ShortText();
        return;
    }
    std::size_t length = 0;
    while (length < 254 && p[length] != 0) {
        ++length;
    }
    dest = ShortText(std::string_view(p, length));
}

std::int16_t CompareLeftNoCase(ShortText s1, ShortText s2, std::uint8_t n) {
    return CompareLeftWith(s1, s2, n, FoldUpper, [](unsigned char c1, unsigned char c2) {
        // Gives the distance of the folded codes, not just a sign: "a" against "C" is 65 - 67 =
        // -2.
        return static_cast<std::int16_t>(c1 - c2);
    });
}

std::int16_t CompareTextsNoCase(ShortText s1, ShortText s2) {
    return CompareLeftNoCase(s1, s2, 255);
}
