// SPDX-License-Identifier: GPL-3.0-or-later
// In-process timings of the calendar export: the calendar text of generated lists of 10^3 to 10^6
// entries, with channels and an alarm, in a zone with daylight-saving changes.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <cstdlib>
#include <ctime>
#include <string>

#include "exchange/calendarexport.h"
#include "generator.h"
#include "model/channeltable.h"
#include "model/entrylist.h"

namespace {

// Times the making of the calendar text alone: entries, channels and options are built once before
// the loop. The date and the stamp are fixed, so the day of the run does not alter the input. The
// size of the last text is reported as a counter beside the entries per second. The program's main
// sets the time zone before any benchmark runs.
void BM_CalendarText(benchmark::State& state) {
    EntryList entries;
    entries.Assign(GeneratedEntryLines(static_cast<std::size_t>(state.range(0)), 1));
    ChannelTable channels;
    for (const std::string& line : GeneratedChannelLines()) {
        channels.Add(ShortText(line));
    }
    CalendarExportOptions options;
    options.AlarmMinutesBefore = 5;
    const QDateTime stamp(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    std::size_t bytes = 0;
    for (auto _ : state) {
        CalendarExportCounts counts;
        const std::string text =
            MakeCalendarText(entries, channels, options, QDate(2026, 1, 1), stamp, counts);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_CalendarText)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Replaces a TZ already set, so results do not depend on the machine's zone. It has to come
    // before the first local time conversion.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
