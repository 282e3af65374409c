// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counted texts of 0..255 one-byte characters without heap memory, and the text and number-text
// operations the program's fixed-column lines are built with. Positions are 1-based.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class ShortText {
public:
    static constexpr int Capacity = 255;

    constexpr ShortText() noexcept = default;
    ShortText(std::string_view text) noexcept; // keeps the first 255 bytes
    ShortText(const char* text) noexcept;

    std::uint8_t Length() const noexcept { return m_length; }
    const char* Data() const noexcept { return m_chars; }
    std::string_view View() const noexcept { return {m_chars, m_length}; }
    std::string Str() const { return std::string(View()); }

    // The byte at a 1-based position; 0 outside 1..Length().
    unsigned char At(int position) const noexcept;
    // Direct access for the in-place operations: the first Length() bytes are the text.
    char* MutableData() noexcept { return m_chars; }
    void SetLength(std::uint8_t length) noexcept { m_length = length; }

    friend bool operator==(const ShortText& a, const ShortText& b) noexcept { return a.View() == b.View(); }

private:
    std::uint8_t m_length = 0;
    char m_chars[Capacity];
};

// Shows a text quoted, bytes outside printable ASCII as \xNN; GoogleTest prints texts with it.
void PrintTo(const ShortText& s, std::ostream* os);

// Storing into a field of smaller capacity keeps the first characters.
ShortText FitToCapacity(ShortText s, std::uint8_t capacity);

// Character classes: one class character per byte value.
extern const char CharClass[256];
extern const char NumberCharClass[256];

// Text operations used across the program.
std::int16_t MinInt(std::int16_t a, std::int16_t b);
ShortText TextBefore(ShortText s, ShortText sep);
ShortText LeftChars(ShortText s, std::uint8_t n);
ShortText MidChars(ShortText s, std::uint8_t start, std::uint8_t count);
ShortText PadRight(ShortText s, char fill, std::uint8_t width);
void PadRightInPlace(ShortText& s, char fill, std::uint8_t width);
ShortText TrimLeft(ShortText s);
void TrimLeftInPlace(ShortText& s);
ShortText TrimRight(ShortText s);
void TrimRightInPlace(ShortText& s);
ShortText UpperCase(ShortText s);
void UpperCaseInPlace(ShortText& s);
bool IsEmptyText(ShortText s);
std::uint8_t TextLength(ShortText s);
void FillText(ShortText& s, char ch, std::uint8_t n);
std::int16_t CompareLeft(ShortText s1, ShortText s2, std::uint8_t n);

// Number text.
void ValueToText(std::uint16_t value, ShortText& s, std::int16_t base, std::int16_t width);
void ValueToTextBlankFill(std::uint16_t value, ShortText& s, std::int16_t base, std::int16_t width);
std::int16_t TextToValue(ShortText s, std::int16_t base);
std::int32_t TextToLongValue(ShortText s, std::int16_t base);
char DigitChar(std::uint8_t d);
bool DigitValue(char c, std::int16_t base, std::int16_t& d);
bool IsAlphaNumChar(char c);
bool IsBlankChar(char c);

// The rest of the library.
std::int16_t CompareTexts(ShortText s1, ShortText s2);
void AppendChar(ShortText& s, char ch);
char TakeFirstChar(ShortText& s);
std::uint8_t CharPos(ShortText s, char ch);
char CharAt(ShortText s, std::uint8_t i);
std::uint8_t LastCharPos(ShortText s, char ch);
void SetCharAt(ShortText& s, char ch, std::uint8_t i);
std::uint8_t CharPosNoCase(ShortText s, char ch);
void ExtractWord(ShortText& dest, ShortText& s);
std::int16_t CompareLeftByClass(ShortText s1, ShortText s2, std::uint8_t n);
std::int16_t CompareTextsByClass(ShortText s1, ShortText s2);
std::int16_t CompareCharsByClass(char a, char b);
void LowerCaseInPlace(ShortText& s);
void PadLeftInPlace(ShortText& s, char fill, std::uint8_t width);
void AppendChars(ShortText& s, ShortText t, std::uint8_t n);
void RemoveBlanks(ShortText& s);
void ReverseText(ShortText& s);
std::uint8_t LastPos(ShortText s, ShortText sub);
void TextFromZeroTerminated(ShortText& dest, const char* p);
std::int16_t CompareLeftNoCase(ShortText s1, ShortText s2, std::uint8_t n);
std::int16_t CompareTextsNoCase(ShortText s1, ShortText s2);
