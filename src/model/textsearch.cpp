#include "model/textsearch.h"

#include <algorithm>

#include "model/foldorder.h"

namespace {

// The columns of an entry line (0-based): the channel's four characters, the title to the end.
constexpr std::size_t ChannelStart = 23;
constexpr std::size_t ChannelWidth = 4;
constexpr std::size_t TitleStart = 30;

} // namespace

TextFinder::TextFinder(std::string_view text) : m_folded(text.substr(0, 255)) {
    for (char& c : m_folded) {
        c = static_cast<char>(FoldCaseTable[static_cast<unsigned char>(c)]);
    }
    const std::size_t length = m_folded.size();
    std::array<std::uint8_t, 256> foldedShift{};
    foldedShift.fill(static_cast<std::uint8_t>(length == 0 ? 1 : length));
    for (std::size_t i = 0; i + 1 < length; ++i) {
        foldedShift[static_cast<unsigned char>(m_folded[i])] = static_cast<std::uint8_t>(length - 1 - i);
    }
    // Every byte moves the search as far as its folded form does, so the haystack is never folded.
    for (int c = 0; c < 256; ++c) {
        m_shift[static_cast<std::size_t>(c)] = foldedShift[FoldCaseTable[static_cast<std::size_t>(c)]];
    }
}

bool TextFinder::FoundIn(std::string_view haystack) const noexcept {
    const std::size_t length = m_folded.size();
    if (length == 0) {
        return true;
    }
    if (haystack.size() < length) {
        return false;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* sought = reinterpret_cast<const unsigned char*>(m_folded.data());
    const unsigned char last = sought[length - 1];
    const std::size_t end = haystack.size() - length;
    for (std::size_t at = 0; at <= end; at += m_shift[text[at + length - 1]]) {
        if (FoldCaseTable[text[at + length - 1]] != last) {
            continue;
        }
        std::size_t i = 0;
        while (i + 1 < length && FoldCaseTable[text[at + i]] == sought[i]) {
            ++i;
        }
        if (i + 1 == length) {
            return true;
        }
    }
    return false;
}

bool EntryHoldsText(std::string_view line, const TextFinder& finder) noexcept {
    if (line.size() > TitleStart && finder.FoundIn(line.substr(TitleStart))) {
        return true;
    }
    return line.size() > ChannelStart && finder.FoundIn(line.substr(ChannelStart, ChannelWidth));
}

int FindNextHoldingText(const EntryList& entries, int from, ShortText text) {
    const TextFinder finder(text.View());
    const int count = entries.Count();
    for (int i = std::max(from + 1, 0); i < count; ++i) {
        if (EntryHoldsText(entries.LineView(i), finder)) {
            return i;
        }
    }
    return -1;
}
