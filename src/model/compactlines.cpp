// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/compactlines.h"

#include <algorithm>
#include <numeric>

#include "model/foldorder.h"

void CompactLines::Add(std::string_view line) {
    m_bytes.append(line);
    m_ends.push_back(m_bytes.size());
}

std::string_view CompactLines::View(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_bytes).substr(begin, m_ends[index] - begin);
}

void CompactLines::SortFolded() {
    std::vector<std::size_t> order(size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return CompareFolded(View(a), View(b)) < 0; });
    CompactLines sorted;
    sorted.m_bytes.reserve(m_bytes.size());
    sorted.m_ends.reserve(m_ends.size());
    for (const std::size_t index : order) {
        sorted.Add(View(index));
    }
    *this = std::move(sorted);
}
