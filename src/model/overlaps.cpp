// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/overlaps.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "model/entryline.h"
#include "model/entrytime.h"
#include "model/foldorder.h"
#include "support/civildate.h"

namespace {

constexpr std::int64_t MinutesPerDay = 1440;
constexpr std::size_t MarkColumn = EntryColumns::Offset(EntryColumns::Mark);
constexpr std::size_t DateLength = EntryColumns::DateWidth;
constexpr std::size_t PrefetchDistance = 32;
constexpr int LineBatch = 512;
// Below this many lines one thread reads them faster than several.
constexpr int ParallelMinimum = 1 << 16;
constexpr int SweepParts = 8;
constexpr std::int64_t FirstYear = 1;
constexpr std::int64_t LastYear = 9999;

void PutDigits(char* text, std::int64_t value, std::size_t width) {
    for (std::size_t i = width; i > 0; --i) {
        text[i - 1] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// "yyyy-mm-dd" of a day, clamped to the four-digit years.
std::string DateKey(std::int64_t dayNumber) {
    const CivilDay date = CivilFromDays(dayNumber);
    if (date.Year < FirstYear) {
        return "0000-01-01";
    }
    if (date.Year > LastYear) {
        return "9999-12-32"; // after every real date of the last year
    }
    char text[DateLength] = {};
    PutDigits(text, date.Year, 4);
    text[4] = '-';
    PutDigits(text + 5, date.Month, 2);
    text[7] = '-';
    PutDigits(text + 8, date.Day, 2);
    return std::string(text, DateLength);
}

std::int64_t DayOf(std::int64_t minute) {
    return minute >= 0 ? minute / MinutesPerDay : -((-minute + MinutesPerDay - 1) / MinutesPerDay);
}

// The first row whose date columns are not before key (a date or the start of one); the list is
// sorted, so its date prefixes are too.
int FirstRowFrom(const EntryList& entries, const std::string& key) {
    return entries.PartitionPoint([&key](std::string_view line) {
        return CompareFoldedOnly(line.substr(0, std::min(line.size(), DateLength)), key) < 0;
    });
}

using RowRange = std::pair<int, int>;

// The rows whose date columns begin with prefix (empty when there are none).
RowRange RowsWithPrefix(const EntryList& entries, std::string prefix) {
    const int first = FirstRowFrom(entries, prefix);
    if (first >= entries.Count() || !entries.LineView(first).starts_with(prefix)) {
        return {first, first};
    }
    ++prefix.back();
    return {first, FirstRowFrom(entries, prefix)};
}

// The rows whose lines can be dated from firstDay to lastDay, in ranges that do not overlap: the dates
// written with all their digits stand together, and a blank before a one-digit month or day sorts a
// line before the month's or the year's first two-digit date.
std::vector<RowRange> RowsOfDays(const EntryList& entries, std::int64_t firstDay, std::int64_t lastDay) {
    std::vector<RowRange> ranges = {
        {FirstRowFrom(entries, DateKey(firstDay)), FirstRowFrom(entries, DateKey(lastDay + 1))}};
    std::string previousMonth;
    for (std::int64_t day = firstDay; day <= lastDay; ++day) {
        const std::string date = DateKey(day);
        if (date.compare(0, 8, previousMonth) == 0) {
            continue;
        }
        previousMonth = date.substr(0, 8);
        if (date[8] == '0') { // days 1 to 9 of the month are in the range
            ranges.push_back(RowsWithPrefix(entries, previousMonth + ' ')); // "yyyy-mm- d"
        }
        if (date[5] == '0') {
            ranges.push_back(RowsWithPrefix(entries, date.substr(0, 5) + ' ' + date[6] + '-')); // "yyyy- m-"
        }
    }
    std::erase_if(ranges, [](const RowRange& range) { return range.first >= range.second; });
    std::sort(ranges.begin(), ranges.end());
    std::vector<RowRange> merged;
    for (const RowRange& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

// The days whose lines can hold a span that overlaps the given one: a line's span starts on its date
// (at 24:00 at the latest) and lasts at most a day.
std::pair<std::int64_t, std::int64_t> DaysTouching(const RecordingSpan& span) {
    return {DayOf(span.Start) - 1, DayOf(span.End - 1)};
}

bool Overlap(const RecordingSpan& a, const RecordingSpan& b) {
    return a.Start < b.End && b.Start < a.End;
}

using Segments = std::vector<RecordingSpan>;

// The stretches of time in which more than limit of the spans run, base more running throughout.
Segments Overloaded(const std::vector<RecordingSpan>& spans, int base, int limit) {
    std::vector<std::pair<std::int64_t, int>> events;
    events.reserve(spans.size() * 2);
    for (const RecordingSpan& span : spans) {
        events.emplace_back(span.Start, +1);
        events.emplace_back(span.End, -1);
    }
    // At equal times the ends come first: back-to-back recordings do not clash.
    std::sort(events.begin(), events.end());
    Segments result;
    int running = base;
    for (std::size_t i = 0; i < events.size();) {
        const std::int64_t time = events[i].first;
        const bool wasOver = running > limit;
        while (i < events.size() && events[i].first == time) {
            running += events[i].second;
            ++i;
        }
        const bool isOver = running > limit;
        if (!wasOver && isOver) {
            result.push_back({time, time});
        } else if (wasOver && !isOver) {
            result.back().End = time;
        }
    }
    return result;
}

bool Touches(const Segments& segments, const RecordingSpan& span) {
    const auto it =
        std::upper_bound(segments.begin(), segments.end(), span.Start,
                         [](std::int64_t start, const RecordingSpan& s) { return start < s.End; });
    return it != segments.end() && it->Start < span.End;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void Overlaps::SetRecorders(int recorders, const EntryList& entries) {
    m_recorders = recorders >= MinRecorders && recorders <= MaxRecorders ? recorders : DefaultRecorders;
    Rebuild(entries);
}

namespace {

// Asks for the memory of the line's columns up to its record mark.
void Prefetch(std::string_view line) {
    if (line.size() > MarkColumn) {
        __builtin_prefetch(line.data());
        __builtin_prefetch(line.data() + MarkColumn);
    }
}

// Marks the rows from first to last that take part in a clash. The sweep starts at warmFrom, early
// enough to see every recording still running at the first of them; the rows before first that it
// finds clashing go to early (another part's sweep may find them too). The recordings that do not stand
// at the place of their start are left out and go to outOfOrder, from first on.
void SweepRows(const EntryList& entries, int warmFrom, int first, int last, int recorders,
               RowFlags::Blocks& clashing, std::vector<int>& early, std::vector<int>& outOfOrder) {
    // The ends of the recordings running now, the earliest on top: a hand-made file may hold a great
    // many at one moment (a line repeated a million times).
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> runningEnds;
    std::vector<std::pair<std::int64_t, int>> unmarked; // end and row of running entries not yet marked
    const auto mark = [&](int row) {
        if (row >= first) {
            clashing[static_cast<std::size_t>(row) / RowFlags::BlockRows]
                    [static_cast<std::size_t>(row) % RowFlags::BlockRows] = 1;
        } else {
            early.push_back(row);
        }
    };
    // After a load of a file in no order the lines stand where the file had them, not in list order,
    // so reading them is a wait for memory at every line: they are fetched in batches, and each batch's
    // lines are asked for before they are read.
    SpanReader reader;
    std::array<std::string_view, LineBatch> lines;
    std::array<std::uint16_t, LineBatch> candidates;
    for (int batchStart = warmFrom; batchStart < last; batchStart += LineBatch) {
        const std::size_t got = entries.LineViews(batchStart, std::span(lines).first(static_cast<std::size_t>(
                                                                  std::min(LineBatch, last - batchStart))));
        for (std::size_t i = 0; i < std::min<std::size_t>(got, PrefetchDistance); ++i) {
            Prefetch(lines[i]);
        }
        // First the lines marked "+", without a branch on each mark (marks follow no pattern, so a
        // branch would be guessed wrong often); then those alone are read in full.
        std::size_t marked = 0;
        for (std::size_t i = 0; i < got; ++i) {
            if (i + PrefetchDistance < got) {
                Prefetch(lines[i + PrefetchDistance]);
            }
            const char mark = lines[i].size() > MarkColumn ? lines[i][MarkColumn] : '\0';
            candidates[marked] = static_cast<std::uint16_t>(i);
            marked += mark == '+' ? 1 : 0;
        }
        for (std::size_t candidate = 0; candidate < marked; ++candidate) {
            const std::size_t i = candidates[candidate];
            const int row = batchStart + static_cast<int>(i);
            RecordingSpan span;
            bool inOrder = true;
            if (!reader.Read(lines[i], span, inOrder)) {
                continue;
            }
            if (!inOrder) {
                if (row >= first) {
                    outOfOrder.push_back(row);
                }
                continue;
            }
            while (!runningEnds.empty() && runningEnds.top() <= span.Start) {
                runningEnds.pop();
            }
            runningEnds.push(span.End);
            if (static_cast<int>(runningEnds.size()) > recorders) {
                // Everything that runs now takes part in the clash; what has ended never will again.
                for (const auto& [end, other] : unmarked) {
                    if (end > span.Start) {
                        mark(other);
                    }
                }
                unmarked.clear();
                mark(row);
            } else {
                if (unmarked.size() > 2 * runningEnds.size() + 64) {
                    std::erase_if(unmarked, [&span](const auto& entry) { return entry.first <= span.Start; });
                }
                unmarked.emplace_back(span.End, row);
            }
        }
    }
}

// Where the sweep of a part that begins at first has to start: at the lines dated three days before its
// first recording, early enough for every recording still running then, as none lasts more than a day.
int WarmStart(const EntryList& entries, int first, int last) {
    for (int row = first; row < last; ++row) {
        RecordingSpan span;
        const std::string_view line = entries.LineView(row);
        if (RecordingSpanOf(line, span) && IsFullyWritten(line)) {
            return std::min(first, FirstRowFrom(entries, DateKey(DayOf(span.Start) - 3)));
        }
    }
    return first;
}

} // namespace

void Overlaps::Rebuild(const EntryList& entries) {
    // The list is sorted, and for the lines that take part that order is the order of their starts;
    // so a sweep in list order sees every moment at which a recording starts, with those still running.
    // A big list is swept in parts side by side: a part's sweep sees, in its own stretch, every start
    // with all that runs then, and elsewhere only fewer, so it finds all clashes of its stretch and
    // none that are not there.
    const int count = entries.Count();
    const std::size_t blocks =
        (static_cast<std::size_t>(count) + RowFlags::BlockRows - 1) / RowFlags::BlockRows;
    RowFlags::Blocks clashing(blocks);
    const int parts = count < ParallelMinimum ? 1 : SweepParts;
    std::vector<std::vector<int>> early(static_cast<std::size_t>(parts));
    std::vector<std::vector<int>> outOfOrder(static_cast<std::size_t>(parts));
    // Each part has whole blocks of flags of its own, which it makes itself (the system clears new
    // memory in all parts at once), so that no two parts write into one block.
    const auto firstBlockOf = [&](int part) {
        return blocks * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    };
    const auto sweep = [&](int part) {
        const std::size_t firstBlock = firstBlockOf(part);
        const std::size_t lastBlock = firstBlockOf(part + 1);
        for (std::size_t block = firstBlock; block < lastBlock; ++block) {
            clashing[block].assign(
                std::min(RowFlags::BlockRows, static_cast<std::size_t>(count) - block * RowFlags::BlockRows),
                0);
        }
        const int first = static_cast<int>(firstBlock * RowFlags::BlockRows);
        const int last =
            static_cast<int>(std::min(lastBlock * RowFlags::BlockRows, static_cast<std::size_t>(count)));
        if (first >= last) {
            return;
        }
        const int warmFrom = part == 0 ? 0 : WarmStart(entries, first, last);
        SweepRows(entries, warmFrom, first, last, m_recorders, clashing,
                  early[static_cast<std::size_t>(part)], outOfOrder[static_cast<std::size_t>(part)]);
    };
    std::vector<std::thread> workers;
    for (int part = 1; part < parts; ++part) {
        workers.emplace_back(sweep, part);
    }
    sweep(0);
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::vector<int>& rows : early) {
        for (const int row : rows) {
            clashing[static_cast<std::size_t>(row) / RowFlags::BlockRows]
                    [static_cast<std::size_t>(row) % RowFlags::BlockRows] = 1;
        }
    }
    m_flags.Adopt(std::move(clashing));
    // The few lines with a one-digit month, day or hour after a blank: each is taken in as an insertion
    // would be, which settles it and every recording that runs with it.
    for (const std::vector<int>& rows : outOfOrder) {
        for (const int row : rows) {
            RecordingSpan span;
            RecordingSpanOf(entries.LineView(row), span);
            Recompute(entries, span);
        }
    }
}

void Overlaps::Inserted(const EntryList& entries, int row) {
    m_flags.Insert(row);
    RecordingSpan span;
    if (RecordingSpanOf(entries.LineView(row), span)) {
        Recompute(entries, span);
    }
}

void Overlaps::Removed(const EntryList& entries, int row, std::string_view removedLine) {
    m_flags.Remove(row);
    RecordingSpan span;
    if (RecordingSpanOf(removedLine, span)) {
        Recompute(entries, span);
    }
}

// Only entries that run during the changed span can change; whether they clash depends on the
// entries that run with them, which start at most a day before them.
void Overlaps::Recompute(const EntryList& entries, const RecordingSpan& changed) {
    const auto [firstDay, lastDay] = DaysTouching(changed);
    std::vector<RecordingSpan> spans;
    std::vector<int> rows;
    for (const auto& [first, last] : RowsOfDays(entries, firstDay - 1, lastDay + 1)) {
        for (int row = first; row < last; ++row) {
            RecordingSpan span;
            if (RecordingSpanOf(entries.LineView(row), span)) {
                spans.push_back(span);
                rows.push_back(row);
            }
        }
    }
    const Segments overloaded = Overloaded(spans, 0, m_recorders);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (Overlap(spans[i], changed)) {
            m_flags.Set(rows[i], Touches(overloaded, spans[i]));
        }
    }
}

bool Overlaps::IsOverlapping(int row) const {
    return m_flags.Get(row);
}

int Overlaps::NextOverlapping(int afterRow) const {
    return m_flags.NextSet(afterRow + 1);
}

std::vector<int> Overlaps::PartnersOf(const EntryList& entries, int row) const {
    if (row < 0 || row >= entries.Count() || !IsOverlapping(row)) {
        return {};
    }
    return PartnersOfLine(entries, entries.LineView(row), row);
}

std::vector<int> Overlaps::PartnersOfLine(const EntryList& entries, std::string_view line,
                                          int exclude) const {
    RecordingSpan own;
    if (!RecordingSpanOf(line, own)) {
        return {};
    }
    const auto [firstDay, lastDay] = DaysTouching(own);
    std::vector<RecordingSpan> shared; // the part of each other span that runs with this one
    std::vector<int> rows;
    for (const auto& [first, last] : RowsOfDays(entries, firstDay, lastDay)) {
        for (int row = first; row < last; ++row) {
            RecordingSpan span;
            if (row != exclude && RecordingSpanOf(entries.LineView(row), span) && Overlap(span, own)) {
                shared.push_back({std::max(span.Start, own.Start), std::min(span.End, own.End)});
                rows.push_back(row);
            }
        }
    }
    const Segments overloaded = Overloaded(shared, 1, m_recorders);
    std::vector<int> partners;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (Touches(overloaded, shared[i])) {
            partners.push_back(rows[i]);
        }
    }
    return partners;
}

int ClashingOnceAdded(const EntryList& entries, const CompactLines& lines, int recorders) {
    EntryList added = entries;
    for (const ShortText& line : lines) {
        added.Add(line);
    }
    Overlaps overlaps;
    overlaps.SetRecorders(recorders, added);
    int clashing = 0;
    for (const ShortText& line : lines) {
        const int row = added.Find(line.View());
        clashing += row >= 0 && overlaps.IsOverlapping(row) ? 1 : 0;
    }
    return clashing;
}
