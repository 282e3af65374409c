// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding entries by a text in their title or channel, letter case ignored by the program's one
// Windows-1252 fold order (so "CAFÉ" finds "Café").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/entrylist.h"
#include "support/shorttext.h"

// Looks for one text in many others, letter case ignored.
class TextFinder {
public:
    explicit TextFinder(std::string_view text);
    // True when the haystack holds the text; an empty text is in every haystack.
    bool FoundIn(std::string_view haystack) const noexcept { return FindIn(haystack, 0) != NotFound; }
    // Where the text first stands in the haystack at or after from, or NotFound.
    std::size_t FindIn(std::string_view haystack, std::size_t from) const noexcept;
    // The length of the text sought.
    std::size_t Length() const noexcept { return m_folded.size(); }

    static constexpr std::size_t NotFound = std::string_view::npos;
    // Only this many bytes of a text are looked for.
    static constexpr std::size_t LongestText = 255;

private:
    static constexpr std::uint64_t LowBytes = 0x0101010101010101;
    static constexpr std::uint64_t HighBits = 0x8080808080808080;

    std::string m_folded;
    // The raw bytes that fold to the text's first byte (a letter and its capital), each repeated in
    // every byte of a word.
    std::array<std::uint64_t, 4> m_firstWords{};
    std::size_t m_firstBytes = 0;
};

// True when the entry line's title or its channel holds the text. A text that runs from the channel
// over the record mark into the title is in neither.
bool EntryHoldsText(std::string_view line, const TextFinder& finder) noexcept;
// The first line after position from (-1: from the top) whose title or channel holds the text; -1 when
// none does. There is no wrap-around.
int FindNextHoldingText(const EntryList& entries, int from, ShortText text);
