// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/pastentries.h"

#include <array>

#include "model/entryline.h"
#include "model/entrytime.h"

namespace {

// Reads the entry list block by block, tests each line's date and times against the midnight that
// starts a given day, and gathers the rows already over into runs.
constexpr std::int64_t MinutesPerDay = 1440;
constexpr std::size_t MarkOffset = EntryColumns::Offset(EntryColumns::Mark);

bool IsMarkedForRecording(std::string_view line) noexcept {
    return line.size() > MarkOffset && line[MarkOffset] == '+';
}

} // namespace

bool EndsBefore(std::string_view line, std::int64_t day) noexcept {
    if (const std::optional<EntryTime> time = EntryTimeOf(line)) {
        // An entry on day 9 from 23:30 to 00:30 ends at minute 9 * 1440 + 1470 = 14430, past
        // 14400, so it is not over by day 10; one ending at exactly 14400 is.
        return time->Day * MinutesPerDay + time->End.value_or(time->Start) <= day * MinutesPerDay;
    }
    if (line.size() < EntryColumns::DateWidth) {
        return false;
    }
    const std::optional<std::int64_t> date = EntryDayOf(line.substr(0, EntryColumns::DateWidth));
    return date && *date < day;
}

std::vector<RowRun> PastEntryRuns(const EntryList& entries, std::int64_t day, bool keepMarked) {
    std::vector<RowRun> runs;
    std::array<std::string_view, 512> block;
    for (int first = 0; first < entries.Count();) {
        const std::size_t got = entries.LineViews(first, block);
        for (std::size_t k = 0; k < got; ++k) {
            const std::string_view line = block[k];
            if (!EndsBefore(line, day) || (keepMarked && IsMarkedForRecording(line))) {
                continue;
            }
            const int row = first + static_cast<int>(k);
            // Rows 4, 5 and 7 give the runs {4, 2} and {7, 1}; a kept row breaks a run, a block
            // boundary does not.
            if (!runs.empty() && runs.back().First + runs.back().Count == row) {
                ++runs.back().Count;
            } else {
                runs.push_back({row, 1});
            }
        }
        // The loop ends only if LineViews yields at least one line while first is below Count().
        first += static_cast<int>(got);
    }
    return runs;
}
