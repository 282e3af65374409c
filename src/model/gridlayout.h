// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programme grid's geometry, apart from any widget: boxes from start and stop at a time scale in
// 5-minute steps, lanes for programmes of one channel that overlap, and the local hours and days of the axis.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The grid's time step: box edges lie on it.
inline constexpr std::int64_t GridStepSeconds = 300;

// When a programme runs, in seconds since 1970 UTC. A stop not after the start (a guide's last programme
// without one) stands for one step.
struct GridSpan {
    std::int64_t Start = 0;
    std::int64_t Stop = 0;
};
// The stop a span is drawn and counted with.
std::int64_t GridStop(const GridSpan& span);

// Where time lies across the grid: x 0 at Origin, PixelsPerMinute pixels a minute.
struct GridScale {
    std::int64_t Origin = 0;
    double PixelsPerMinute = 4.0;

    // The x of the step nearest to a moment.
    int X(std::int64_t utc) const;
    // The moment at an x, not rounded to a step.
    std::int64_t TimeAt(int x) const;
};

// The part of a channel's row a programme takes: lane Lane of Lanes stacked from the top. Programmes
// that overlap in time share the row; the others have it whole.
struct GridLane {
    std::uint8_t Lane = 0;
    std::uint8_t Lanes = 1;
};
// The lanes of a channel's programmes, spans in the order they start. Each group of programmes that
// overlap one another in turn gets as many lanes as most of them run at once (at most 255), each programme
// the first lane free at its start.
std::vector<GridLane> ChannelLanes(std::span<const GridSpan> spans);

struct GridBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
// A programme's box in a row rowHeight high from rowTop; at least one step wide and one pixel high.
GridBox BoxOf(const GridSpan& span, GridLane lane, const GridScale& scale, int rowTop, int rowHeight);

// The local clock's offset from UTC in seconds at a moment.
using UtcOffsetAt = std::function<int(std::int64_t utc)>;
// The moment a local clock time (seconds since 1970 on the local clock) stands for. A time the clock
// skips in spring is the moment as long after the skip; a time it shows twice in autumn is its first.
std::int64_t MomentOfLocal(std::int64_t local, const UtcOffsetAt& offset);
// The moment the local day of a moment began (its local midnight).
std::int64_t LocalDayStart(std::int64_t utc, const UtcOffsetAt& offset);

// A full hour of the local clock on the time axis.
struct GridHour {
    std::int64_t Moment = 0;
    int Hour = 0; // 0 to 23
};
// The full local hours in [from, to), in order: on the autumn night one hour comes twice, in spring one
// is left out.
std::vector<GridHour> HourMarks(std::int64_t from, std::int64_t to, const UtcOffsetAt& offset);

// The items of each row in the order they start (ties by index), for rows 0 to rows-1; rowOf gives each
// item's row, -1 or one outside for none.
std::vector<std::vector<int>> ItemsByRow(std::span<const GridSpan> spans, std::span<const int> rowOf,
                                         int rows);
