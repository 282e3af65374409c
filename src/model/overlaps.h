// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recordings that clash: which entries marked "+" run while more of them run at once than the user's
// recorders can record. Kept in step with the sorted entry list: one pass for a whole list, and only the
// neighbourhood of a line for an insertion or a removal (no entry lasts more than a day).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/compactlines.h"
#include "model/entrylist.h"
#include "model/recordingspan.h"
#include "model/rowflags.h"

inline constexpr int MinRecorders = 1;
inline constexpr int MaxRecorders = 9;
inline constexpr int DefaultRecorders = 1;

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

// How many of the lines, none of them in the list yet, would clash once all of them are added to it
// with the recorders given: what an addition is asked about before it is made.
int ClashingOnceAdded(const EntryList& entries, const CompactLines& lines, int recorders);
