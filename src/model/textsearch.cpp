// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/textsearch.h"

#include "model/entryline.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/entryline.h"
#include "model/foldorder.h"

// The word scan below reads a word's first byte as its lowest.
static_assert(std::endian::native == std::endian::little);

namespace {

// The columns of an entry line (0-based): the channel's four characters, the title to the end.
constexpr std::size_t ChannelStart = EntryColumns::Offset(EntryColumns::Channel);
constexpr std::size_t ChannelWidth = EntryColumns::ChannelWidth;
constexpr std::size_t TitleStart = EntryColumns::Offset(EntryColumns::Title);

} // namespace

TextFinder::TextFinder(std::string_view text) : m_folded(text.substr(0, LongestText)) {
    for (char& c : m_folded) {
        c = static_cast<char>(FoldCaseTable[static_cast<unsigned char>(c)]);
    }
    if (m_folded.empty()) {
        return;
    }
    // Every byte that folds to the text's first one, spread over the eight bytes of a word.
    const unsigned char first = static_cast<unsigned char>(m_folded.front());
    for (int c = 0; c < 256; ++c) {
        if (FoldCaseTable[static_cast<std::size_t>(c)] == first && m_firstBytes < m_firstWords.size()) {
            m_firstWords[m_firstBytes++] = static_cast<std::uint64_t>(c) * LowBytes;
        }
    }
}

std::size_t TextFinder::FindIn(std::string_view haystack, std::size_t from) const noexcept {
    const std::size_t length = m_folded.size();
    if (from > haystack.size() || haystack.size() - from < length) {
        return NotFound;
    }
    if (length == 0) {
        return from;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* sought = reinterpret_cast<const unsigned char*>(m_folded.data());
    const std::size_t last = haystack.size() - length; // the last place the text can begin
    // Eight places at a time: a word's bytes that may begin the text are found with a few word
    // operations (a byte equal to the first byte's value is a zero byte of their difference), and only
    // those places are compared in full.
    for (std::size_t base = from; base <= last; base += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + base, std::min<std::size_t>(8, haystack.size() - base));
        std::uint64_t candidates = 0;
        for (std::size_t v = 0; v < m_firstBytes; ++v) {
            const std::uint64_t x = word ^ m_firstWords[v];
            candidates |= (x - LowBytes) & ~x & HighBits;
        }
        while (candidates != 0) {
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
            candidates &= candidates - 1;
            if (at > last) {
                break;
            }
            std::size_t i = 0;
            while (i < length && FoldCaseTable[text[at + i]] == sought[i]) {
                ++i;
            }
            if (i == length) {
                return at;
            }
        }
    }
    return NotFound;
}

bool EntryHoldsText(std::string_view line, const TextFinder& finder) noexcept {
    if (line.size() > TitleStart && finder.FoundIn(line.substr(TitleStart))) {
        return true;
    }
    return line.size() > ChannelStart && finder.FoundIn(line.substr(ChannelStart, ChannelWidth));
}

int FindNextHoldingText(const EntryList& entries, int from, ShortText text) {
    const TextFinder finder(text.View());
    return entries.FindFrom(std::max(from + 1, 0),
                            [&finder](std::string_view line) { return EntryHoldsText(line, finder); });
}
