// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hashchains.h"

#include <algorithm>

void HashChains::Insert(std::uint32_t record, std::size_t hash) {
    if (record >= m_hashes.size()) {
        m_hashes.resize(record + 1);
        m_next.resize(record + 1, None);
    }
    m_hashes[record] = Folded(hash);
    if (m_hashes.size() <= m_heads.size()) {
        Link(record);
        return;
    }
    // Every record but one just taken out is filed, so all of them are filed again in more buckets.
    m_heads.assign(std::max<std::size_t>(16, m_heads.size() * 2), None);
    for (std::uint32_t at = 0; at < m_hashes.size(); ++at) {
        Link(at);
    }
}

void HashChains::Remove(std::uint32_t record) {
    std::uint32_t* link = &m_heads[m_hashes[record] & (m_heads.size() - 1)];
    while (*link != record) {
        link = &m_next[*link];
    }
    *link = m_next[record];
    m_next[record] = None;
}

void HashChains::Link(std::uint32_t record) {
    std::uint32_t& head = m_heads[m_hashes[record] & (m_heads.size() - 1)];
    m_next[record] = head;
    head = record;
}
