// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Record numbers by a hash of their key, each bucket a chain through the records: an index of millions
// of records at about 12 bytes each, with no allocation per record.

#include <cstddef>
#include <cstdint>
#include <vector>

class HashChains {
public:
    // Files the record (the next number, or one taken out just before) under its key's hash.
    void Insert(std::uint32_t record, std::size_t hash);
    void Remove(std::uint32_t record);
    // Calls visit(record) for each record filed under the hash (and a few that only share its bucket),
    // until visit returns true; true when it did.
    template <typename Visit> bool Any(std::size_t hash, Visit visit) const {
        if (m_heads.empty()) {
            return false;
        }
        const std::uint32_t folded = Folded(hash);
        for (std::uint32_t at = m_heads[folded & (m_heads.size() - 1)]; at != None; at = m_next[at]) {
            if (m_hashes[at] == folded && visit(at)) {
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::uint32_t None = UINT32_MAX;
    static std::uint32_t Folded(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }
    void Link(std::uint32_t record);

    std::vector<std::uint32_t> m_heads; // a power of two of them, at least as many as records
    std::vector<std::uint32_t> m_next;  // by record
    std::vector<std::uint32_t> m_hashes;
};
