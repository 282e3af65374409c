// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/multitextfinder.h"

#include <array>
#include <deque>

#include "model/foldorder.h"

MultiTextFinder::MultiTextFinder(const std::vector<std::string>& texts) {
    MakeClasses(texts);
    std::vector<std::vector<std::uint32_t>> ending = MakeTrie(texts);
    AddFallBackMoves(ending);
    MakeOutputs(ending);
}

void MultiTextFinder::MakeClasses(const std::vector<std::string>& texts) {
    // One for each folded byte that some text holds.
    std::array<std::uint8_t, 256> classOfFolded{};
    for (const std::string& text : texts) {
        for (const char c : text) {
            const unsigned char folded = FoldCaseTable[static_cast<unsigned char>(c)];
            if (classOfFolded[folded] == 0) {
                classOfFolded[folded] = static_cast<std::uint8_t>(m_classCount++);
            }
        }
    }
    for (std::size_t byte = 0; byte < 256; ++byte) {
        m_classOf[byte] = classOfFolded[FoldCaseTable[byte]];
    }
}

std::vector<std::vector<std::uint32_t>> MultiTextFinder::MakeTrie(const std::vector<std::string>& texts) {
    // A state for each prefix; -1 where no text goes on.
    std::vector<std::vector<std::uint32_t>> ending(1);
    m_next.assign(m_classCount, -1);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const std::string& text = texts[index];
        m_lengths.push_back(text.size());
        if (text.empty()) {
            m_emptyTexts.push_back(static_cast<std::uint32_t>(index));
            continue;
        }
        std::size_t state = 0;
        for (const char c : text) {
            const std::size_t move = state * m_classCount + m_classOf[static_cast<unsigned char>(c)];
            if (m_next[move] < 0) {
                m_next[move] = static_cast<std::int32_t>(ending.size());
                ending.emplace_back();
                m_next.resize(m_next.size() + m_classCount, -1);
            }
            state = static_cast<std::size_t>(m_next[move]);
        }
        ending[state].push_back(static_cast<std::uint32_t>(index));
    }
    return ending;
}

void MultiTextFinder::AddFallBackMoves(std::vector<std::vector<std::uint32_t>>& ending) {
    // Breadth first, each state's fall-back (the longest proper suffix that is a prefix) is known before
    // its children's: the missing moves become the fall-back's moves, and a state ends the texts its
    // fall-back ends as well.
    std::vector<std::size_t> fallBack(ending.size(), 0);
    std::deque<std::size_t> queue;
    for (std::size_t c = 0; c < m_classCount; ++c) {
        std::int32_t& next = m_next[c];
        if (next < 0) {
            next = 0;
        } else {
            queue.push_back(static_cast<std::size_t>(next));
        }
    }
    std::vector<std::size_t> order;
    while (!queue.empty()) {
        const std::size_t state = queue.front();
        queue.pop_front();
        order.push_back(state);
        for (std::size_t c = 0; c < m_classCount; ++c) {
            std::int32_t& next = m_next[state * m_classCount + c];
            const std::int32_t fallen = m_next[fallBack[state] * m_classCount + c];
            if (next < 0) {
                next = fallen;
            } else {
                fallBack[static_cast<std::size_t>(next)] = static_cast<std::size_t>(fallen);
                queue.push_back(static_cast<std::size_t>(next));
            }
        }
    }
    for (const std::size_t state : order) {
        const std::vector<std::uint32_t>& inherited = ending[fallBack[state]];
        ending[state].insert(ending[state].end(), inherited.begin(), inherited.end());
    }
}

void MultiTextFinder::MakeOutputs(const std::vector<std::vector<std::uint32_t>>& ending) {
    m_outputStart.reserve(ending.size() + 1);
    for (const std::vector<std::uint32_t>& own : ending) {
        m_outputStart.push_back(static_cast<std::uint32_t>(m_outputs.size()));
        m_outputs.insert(m_outputs.end(), own.begin(), own.end());
    }
    m_outputStart.push_back(static_cast<std::uint32_t>(m_outputs.size()));
}
