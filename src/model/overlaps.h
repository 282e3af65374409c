// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recordings that clash: which entries marked "+" run while more of them run at once than the user's
// recorders can record. Kept in step with the sorted entry list: one pass for a whole list, and only the
// neighbourhood of a line for an insertion or a removal (no entry lasts more than a day).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/entrylist.h"

// When a recording runs, in minutes from 1970-01-01 00:00 of the local clock; End is after Start.
struct RecordingSpan {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};

inline constexpr int MinRecorders = 1;
inline constexpr int MaxRecorders = 9;
inline constexpr int DefaultRecorders = 1;

// The span of an entry line that takes part: marked "+", with a date, a start and an end as the entry
// time rule reads them (entrytime.h); an end before the start is on the next day. False otherwise.
bool RecordingSpanOf(std::string_view line, RecordingSpan& span);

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

class Overlaps {
public:
    int Recorders() const noexcept { return m_recorders; }
    // A number outside 1..9 counts as the default, 1. Recomputes the whole list.
    void SetRecorders(int recorders, const EntryList& entries);

    // The whole list, in one pass (after a load, New, or any change of the whole list).
    void Rebuild(const EntryList& entries);
    // The line now at row was inserted.
    void Inserted(const EntryList& entries, int row);
    // The line removedLine stood at row and has been removed.
    void Removed(const EntryList& entries, int row, std::string_view removedLine);

    bool IsOverlapping(int row) const;
    // How many entries take part in a clash.
    int Count() const noexcept { return m_flags.SetCount(); }
    // The first clashing row after afterRow (-1: from the top); -1 when none.
    int NextOverlapping(int afterRow) const;

    // The rows that run at the same time as row while more than Recorders run, in list order.
    std::vector<int> PartnersOf(const EntryList& entries, int row) const;
    // The same for a line that is not in the list (as a dialog would insert it), the row exclude left out
    // (-1: none): the entry a Change dialog replaces.
    std::vector<int> PartnersOfLine(const EntryList& entries, std::string_view line, int exclude) const;

private:
    void Recompute(const EntryList& entries, const RecordingSpan& changed);

    RowFlags m_flags;
    int m_recorders = DefaultRecorders;
};
