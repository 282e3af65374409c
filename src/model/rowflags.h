// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flag for each row of a long list, kept in chunks so that an insertion or a removal moves little
// memory, with the count of rows set and a quick way to the next one.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One flag per row of the list, in chunks, so that an insertion or a removal moves little memory.
class RowFlags {
public:
    // Blocks of BlockRows flags (the last may be shorter), each 0 or 1.
    static constexpr std::size_t BlockRows = 4096;
    using Blocks = std::vector<std::vector<std::uint8_t>>;

    // One row for each of flags, set where it is 1 (each is 0 or 1).
    void Assign(const std::vector<std::uint8_t>& flags);
    // The rows of the blocks in order, taken over without a copy.
    void Adopt(Blocks blocks);
    int Count() const noexcept { return m_count; }
    int SetCount() const noexcept { return m_set; }
    bool Get(int row) const;
    void Set(int row, bool value);
    // A new clear row at this position; the rows from it on move down by one.
    void Insert(int row);
    void Remove(int row);
    // The first set row at or after from; -1 when none.
    int NextSet(int from) const;

private:
    struct Chunk {
        std::vector<std::uint8_t> Flags;
        int Set = 0;
    };
    std::pair<std::size_t, std::size_t> Locate(int row) const;
    void Renumber(std::size_t fromChunk);

    std::vector<Chunk> m_chunks;
    std::vector<int> m_starts;
    int m_count = 0;
    int m_set = 0;
};
