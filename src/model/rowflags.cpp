// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rowflags.h"

#include <algorithm>
#include <tuple>

void RowFlags::Assign(const std::vector<std::uint8_t>& flags) {
    Blocks blocks;
    for (std::size_t start = 0; start < flags.size(); start += BlockRows) {
        const std::size_t end = std::min(flags.size(), start + BlockRows);
        blocks.emplace_back(flags.begin() + static_cast<std::ptrdiff_t>(start),
                            flags.begin() + static_cast<std::ptrdiff_t>(end));
    }
    Adopt(std::move(blocks));
}

void RowFlags::Adopt(Blocks blocks) {
    m_chunks.clear();
    m_starts.clear();
    m_count = 0;
    m_set = 0;
    for (std::vector<std::uint8_t>& block : blocks) {
        if (block.empty()) {
            continue;
        }
        Chunk chunk;
        chunk.Set = static_cast<int>(std::count(block.begin(), block.end(), 1));
        chunk.Flags = std::move(block);
        m_starts.push_back(m_count);
        m_count += static_cast<int>(chunk.Flags.size());
        m_set += chunk.Set;
        m_chunks.push_back(std::move(chunk));
    }
}

std::pair<std::size_t, std::size_t> RowFlags::Locate(int row) const {
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), row);
    const auto chunk = static_cast<std::size_t>(it - m_starts.begin() - 1);
    return {chunk, static_cast<std::size_t>(row - m_starts[chunk])};
}

void RowFlags::Renumber(std::size_t fromChunk) {
    for (std::size_t i = fromChunk; i < m_chunks.size(); ++i) {
        m_starts[i] = i == 0 ? 0 : m_starts[i - 1] + static_cast<int>(m_chunks[i - 1].Flags.size());
    }
}

bool RowFlags::Get(int row) const {
    if (row < 0 || row >= m_count) {
        return false;
    }
    const auto [chunk, local] = Locate(row);
    return m_chunks[chunk].Flags[local] != 0;
}

void RowFlags::Set(int row, bool value) {
    if (row < 0 || row >= m_count) {
        return;
    }
    const auto [chunk, local] = Locate(row);
    std::uint8_t& flag = m_chunks[chunk].Flags[local];
    const int change = (value ? 1 : 0) - flag;
    flag = value ? 1 : 0;
    m_chunks[chunk].Set += change;
    m_set += change;
}

void RowFlags::Insert(int row) {
    row = std::clamp(row, 0, m_count);
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_starts.push_back(0);
    }
    std::size_t chunk = 0;
    std::size_t local = 0;
    if (row == m_count) {
        chunk = m_chunks.size() - 1;
        local = m_chunks[chunk].Flags.size();
    } else {
        std::tie(chunk, local) = Locate(row);
    }
    std::vector<std::uint8_t>& flags = m_chunks[chunk].Flags;
    flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(local), 0);
    ++m_count;
    if (flags.size() > 2 * BlockRows) {
        Chunk second;
        second.Flags.assign(flags.begin() + static_cast<std::ptrdiff_t>(BlockRows), flags.end());
        flags.resize(BlockRows);
        second.Set = static_cast<int>(std::count(second.Flags.begin(), second.Flags.end(), 1));
        m_chunks[chunk].Set -= second.Set;
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(second));
        m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, 0);
    }
    Renumber(chunk + 1);
}

void RowFlags::Remove(int row) {
    if (row < 0 || row >= m_count) {
        return;
    }
    const auto [chunk, local] = Locate(row);
    Chunk& part = m_chunks[chunk];
    const int was = part.Flags[local];
    part.Set -= was;
    m_set -= was;
    part.Flags.erase(part.Flags.begin() + static_cast<std::ptrdiff_t>(local));
    --m_count;
    if (part.Flags.empty()) {
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
        m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(chunk));
        Renumber(chunk);
    } else {
        Renumber(chunk + 1);
    }
}

int RowFlags::NextSet(int from) const {
    from = std::max(from, 0);
    if (from >= m_count || m_set == 0) {
        return -1;
    }
    auto [chunk, local] = Locate(from);
    for (; chunk < m_chunks.size(); ++chunk, local = 0) {
        const Chunk& part = m_chunks[chunk];
        if (part.Set == 0) {
            continue;
        }
        const auto it =
            std::find(part.Flags.begin() + static_cast<std::ptrdiff_t>(local), part.Flags.end(), 1);
        if (it != part.Flags.end()) {
            return m_starts[chunk] + static_cast<int>(it - part.Flags.begin());
        }
    }
    return -1;
}
