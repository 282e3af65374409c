// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a recording runs: the span of an entry line marked "+", read by the entry time rule, and a
// reader that reads the spans of a whole sorted list quickly.

#include <cstdint>
#include <string_view>

#include "model/entryline.h"

// When a recording runs, in minutes from 1970-01-01 00:00 of the local clock; End is after Start.
struct RecordingSpan {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};

// The span of an entry line that takes part: marked "+", with a date, a start and an end as the entry
// time rule reads them (entrytime.h); an end before the start is on the next day. False otherwise.
bool RecordingSpanOf(std::string_view line, RecordingSpan& span);

// Reads the spans of lines one after the other; lines of one date follow each other in the list, so
// the date is worked out once for all of them. Lines written with all their digits take a fast road
// that gives what the entry time rule gives; the others are read by the rule itself.
class SpanReader {
public:
    // The span of a line that takes part, as RecordingSpanOf; inOrder: whether the line stands in the
    // list at the place of its start (IsFullyWritten).
    bool Read(std::string_view line, RecordingSpan& span, bool& inOrder);

private:
    static bool ReadByRule(std::string_view line, RecordingSpan& span, bool& inOrder);

    char m_date[EntryColumns::DateWidth] = {};
    std::int64_t m_dayStart = 0;
    bool m_known = false;
    bool m_valid = false;
    bool m_digits = false;
};
