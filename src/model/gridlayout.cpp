// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/gridlayout.h"

#include <algorithm>
#include <cmath>

#include "support/civildate.h"

namespace {

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Hour = 3600;

} // namespace

std::int64_t GridStop(const GridSpan& span) {
    return span.Stop > span.Start ? span.Stop : span.Start + GridStepSeconds;
}

int GridScale::X(std::int64_t utc) const {
    // Half a step rounds up: 20:13 and 20:17 both start at 20:15.
    const std::int64_t step = FloorDiv(utc - Origin + GridStepSeconds / 2, GridStepSeconds);
    const double x = static_cast<double>(step) * (GridStepSeconds / 60.0) * PixelsPerMinute;
    return static_cast<int>(std::lround(std::clamp(x, -1e9, 1e9)));
}

std::int64_t GridScale::TimeAt(int x) const {
    return Origin + static_cast<std::int64_t>(std::floor(x / PixelsPerMinute * 60.0));
}

std::vector<GridLane> ChannelLanes(std::span<const GridSpan> spans) {
    std::vector<GridLane> lanes(spans.size());
    std::vector<std::int64_t> laneEnds; // of the group under way
    std::size_t groupStart = 0;
    std::int64_t groupEnd = 0;
    const auto closeGroup = [&](std::size_t end) {
        const auto count = static_cast<std::uint8_t>(std::max<std::size_t>(1, laneEnds.size()));
        for (std::size_t i = groupStart; i < end; ++i) {
            lanes[i].Lanes = count;
        }
        laneEnds.clear();
        groupStart = end;
    };
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::int64_t start = spans[i].Start;
        if (i > groupStart && start >= groupEnd) {
            closeGroup(i);
        }
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [start](std::int64_t end) { return end <= start; });
        std::size_t lane = static_cast<std::size_t>(free - laneEnds.begin());
        if (free == laneEnds.end()) {
            if (laneEnds.size() < 255) {
                laneEnds.push_back(0);
            } else {
                lane = laneEnds.size() - 1; // so many at once share the last lane
            }
        }
        laneEnds[lane] = std::max(laneEnds[lane], GridStop(spans[i]));
        lanes[i].Lane = static_cast<std::uint8_t>(lane);
        groupEnd = i == groupStart ? GridStop(spans[i]) : std::max(groupEnd, GridStop(spans[i]));
    }
    closeGroup(spans.size());
    return lanes;
}

GridBox BoxOf(const GridSpan& span, GridLane lane, const GridScale& scale, int rowTop, int rowHeight) {
    GridBox box;
    box.Left = scale.X(span.Start);
    const int step =
        std::max(1, static_cast<int>(std::lround(GridStepSeconds / 60.0 * scale.PixelsPerMinute)));
    box.Width = std::max(step, scale.X(GridStop(span)) - box.Left);
    const int lanes = std::max(1, static_cast<int>(lane.Lanes));
    const int height = std::max(1, rowHeight / lanes);
    box.Top = rowTop + std::min(std::min(static_cast<int>(lane.Lane), lanes - 1) * height, rowHeight - 1);
    // The last lane takes what the division left over.
    box.Height = lane.Lane + 1 >= lanes ? std::max(1, rowTop + rowHeight - box.Top) : height;
    return box;
}

std::int64_t MomentOfLocal(std::int64_t local, const UtcOffsetAt& offset) {
    // A zone changes its offset at most once a day: the offsets a day before and after are the two the
    // local time can have.
    const std::int64_t before = local - offset(local - Day);
    const std::int64_t after = local - offset(local + Day);
    const bool beforeFits = before + offset(before) == local;
    const bool afterFits = after + offset(after) == local;
    if (beforeFits && afterFits) {
        return std::min(before, after);
    }
    if (beforeFits || afterFits) {
        return beforeFits ? before : after;
    }
    return std::max(before, after);
}

std::int64_t LocalDayStart(std::int64_t utc, const UtcOffsetAt& offset) {
    return MomentOfLocal(FloorDiv(utc + offset(utc), Day) * Day, offset);
}

std::vector<GridHour> HourMarks(std::int64_t from, std::int64_t to, const UtcOffsetAt& offset) {
    // Every zone's offset is a whole number of quarter hours: a local full hour falls on one.
    constexpr std::int64_t Quarter = 900;
    std::vector<GridHour> marks;
    for (std::int64_t t = FloorDiv(from + Quarter - 1, Quarter) * Quarter; t < to; t += Quarter) {
        const std::int64_t local = t + offset(t);
        if (FloorDiv(local, Hour) * Hour == local) {
            marks.push_back({t, static_cast<int>(FloorDiv(local, Hour) - FloorDiv(local, Day) * 24)});
        }
    }
    return marks;
}

std::vector<std::vector<int>> ItemsByRow(std::span<const GridSpan> spans, std::span<const int> rowOf,
                                         int rows) {
    std::vector<std::vector<int>> items(static_cast<std::size_t>(std::max(rows, 0)));
    for (std::size_t i = 0; i < spans.size() && i < rowOf.size(); ++i) {
        if (rowOf[i] >= 0 && rowOf[i] < rows) {
            items[static_cast<std::size_t>(rowOf[i])].push_back(static_cast<int>(i));
        }
    }
    for (std::vector<int>& row : items) {
        std::stable_sort(row.begin(), row.end(), [&spans](int a, int b) {
            return spans[static_cast<std::size_t>(a)].Start < spans[static_cast<std::size_t>(b)].Start;
        });
    }
    return items;
}
