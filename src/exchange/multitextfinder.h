// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many texts looked for at once in one pass over a haystack, letter case ignored by the program's
// Windows-1252 fold order (as TextFinder ignores it for one text): an Aho-Corasick automaton.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MultiTextFinder {
public:
    explicit MultiTextFinder(const std::vector<std::string>& texts);

    // Calls found(index, at) for every place at which texts[index] stands in the haystack, overlapping
    // places and texts inside others included, in the order the places end. An empty text stands at
    // every place from 0 to the haystack's size.
    template <class Found> void FindAll(std::string_view haystack, Found&& found) const {
        const auto* bytes = reinterpret_cast<const unsigned char*>(haystack.data());
        std::int32_t state = 0;
        for (std::size_t i = 0; i < haystack.size(); ++i) {
            state = m_next[static_cast<std::size_t>(state) * m_classCount + m_classOf[bytes[i]]];
            for (std::uint32_t k = m_outputStart[state]; k < m_outputStart[state + 1]; ++k) {
                const std::uint32_t text = m_outputs[k];
                found(static_cast<std::size_t>(text), i + 1 - m_lengths[text]);
            }
        }
        for (const std::uint32_t text : m_emptyTexts) {
            for (std::size_t at = 0; at <= haystack.size(); ++at) {
                found(static_cast<std::size_t>(text), at);
            }
        }
    }
    // The length in bytes of texts[index].
    std::size_t Length(std::size_t index) const noexcept { return m_lengths[index]; }
    std::size_t TextCount() const noexcept { return m_lengths.size(); }

private:
    // The steps of the construction: the byte classes of the texts; the trie of the texts, with the
    // texts that end in each state; the moves of the automaton where the trie has none, and with them
    // the texts each state ends by its fall-back; the texts of each state side by side.
    void MakeClasses(const std::vector<std::string>& texts);
    std::vector<std::vector<std::uint32_t>> MakeTrie(const std::vector<std::string>& texts);
    void AddFallBackMoves(std::vector<std::vector<std::uint32_t>>& ending);
    void MakeOutputs(const std::vector<std::vector<std::uint32_t>>& ending);

    // A byte's class: 0 for a byte that folds to none of the texts' bytes, else one for each folded byte
    // the texts hold, so that the table of moves has a column a class rather than a byte.
    std::uint8_t m_classOf[256] = {};
    std::size_t m_classCount = 1;
    std::vector<std::int32_t> m_next;         // by state and class: the state after the byte
    std::vector<std::uint32_t> m_outputStart; // by state: where its texts begin in m_outputs; one more
    std::vector<std::uint32_t> m_outputs;     // the texts that end in each state, the longest first
    std::vector<std::size_t> m_lengths;
    std::vector<std::uint32_t> m_emptyTexts;
};
