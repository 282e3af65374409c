// SPDX-License-Identifier: GPL-3.0-or-later
// In-process timings of the entry list: load, save, and one insert or removal in lists of 10^3 to 10^6;
// and of the edit history: ten thousand steps on a list of a million, their memory and one undo or redo;
// and what the clashes of recordings cost: the pass over a loaded list, and following one change.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "generator.h"
#include "model/entrylist.h"
#include "model/overlaps.h"
#include "model/reminders.h"
#include "model/textlistfile.h"

#ifdef ZORV_BENCH_HISTORY
#include <QUndoStack>
#include <malloc.h>
#include <memory>

#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#endif

namespace {

// One generated data file per size, kept for the whole run in a temporary folder.
class BenchFiles {
public:
    BenchFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorv-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_folder = pattern;
    }
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;
    ~BenchFiles() { std::filesystem::remove_all(m_folder); }

    const std::string& DataFile(std::size_t count) {
        auto found = m_files.find(count);
        if (found == m_files.end()) {
            const std::string path = m_folder + "/data" + std::to_string(count) + ".zvd";
            const std::vector<std::string> lines = GeneratedEntryLines(count, 1);
            WriteTextListFile(path, lines.size(),
                              [&lines](std::size_t i) { return std::string_view(lines[i]); });
            found = m_files.emplace(count, path).first;
        }
        return found->second;
    }
    std::string OutFile() const { return m_folder + "/out.zvd"; }

private:
    std::string m_folder;
    std::map<std::size_t, std::string> m_files;
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

std::size_t Count(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_Load(benchmark::State& state) {
    const std::string& path = Files().DataFile(Count(state));
    EntryList list;
    for (auto _ : state) {
        list.LoadFromFile(path);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Save(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    const std::string out = Files().OutFile();
    for (auto _ : state) {
        list.SaveToFile(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One insert followed by the removal of the same line, so the list keeps its size.
void BM_InsertAndRemove(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    const std::vector<std::string> extra = GeneratedEntryLines(1024, 2);
    std::size_t next = 0;
    for (auto _ : state) {
        const int position = list.Add(ShortText(extra[next++ % extra.size()]));
        list.RemoveAt(position);
    }
}

void BM_Insert(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    const std::vector<std::string> extra = GeneratedEntryLines(1 << 16, 3);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Add(ShortText(extra[next++ % extra.size()])));
    }
}

void BM_Remove(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    std::uint64_t position = 12345;
    for (auto _ : state) {
        if (list.Count() == 0) {
            state.SkipWithError("list emptied");
            break;
        }
        position = position * 6364136223846793005u + 1442695040888963407u;
        list.RemoveAt(static_cast<int>((position >> 33) % static_cast<std::uint64_t>(list.Count())));
    }
}

// One reminder plan from a "now" amid the generated years: what every list change and timer wake-up costs.
void BM_PlanReminders(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    const UtcOffsetAt zone = [](std::int64_t) { return 3600; };
    const RemindedLines reminded;
    std::int64_t now = LocalSeconds(2015, 6, 15, 20 * 60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanReminders(list, ReminderOptions{}, now, zone, reminded));
        now += 601; // a different place of the list each time
    }
}

// The clashes of a loaded list, found in one pass.
void BM_OverlapsRebuild(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    Overlaps overlaps;
    for (auto _ : state) {
        overlaps.Rebuild(list);
        benchmark::DoNotOptimize(overlaps.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What following an Add and a Delete costs: the list changes outside the timing, then the clashes of
// the neighbourhood are recomputed.
void BM_OverlapsChange(benchmark::State& state) {
    EntryList list;
    list.LoadFromFile(Files().DataFile(Count(state)));
    Overlaps overlaps;
    overlaps.Rebuild(list);
    std::vector<std::string> extra = GeneratedEntryLines(1024, 4);
    for (std::string& line : extra) {
        line[28] = '+'; // every change a recording, so that each one is recomputed
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& line = extra[next++ % extra.size()];
        const int row = list.Add(ShortText(line));
        const auto start = std::chrono::steady_clock::now();
        overlaps.Inserted(list, row);
        const auto inserted = std::chrono::steady_clock::now();
        list.RemoveAt(row);
        const auto removing = std::chrono::steady_clock::now();
        overlaps.Removed(list, row, line);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>((inserted - start) + (end - removing)).count());
    }
    benchmark::DoNotOptimize(overlaps.Count());
}

BENCHMARK(BM_Load)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAndRemove)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Remove)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanReminders)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapsRebuild)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapsChange)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

#ifdef ZORV_BENCH_HISTORY
// A list of a million entries with the model the window puts on it, and a history of ten thousand
// steps as a user makes them: adds, changes and deletes in turn, anywhere in the list.
class HistoryBench {
public:
    static constexpr int Steps = 10000;

    HistoryBench() : m_model(m_entries) {
        m_model.SetShowDuration(false);
        m_entries.LoadFromFile(Files().DataFile(1000000));
        m_target.Entries = &m_entries;
        m_target.Model = &m_model;
        m_target.Channels = &m_channels;
        m_target.EntriesChanged = [](int) {};
        m_target.ChannelsChanged = [] {};
    }
    void PushSteps() {
        const std::vector<std::string> extra = GeneratedEntryLines(Steps, 4);
        std::uint64_t position = 777;
        for (int i = 0; i < Steps; ++i) {
            position = position * 6364136223846793005u + 1442695040888963407u;
            const int row =
                static_cast<int>((position >> 33) % static_cast<std::uint64_t>(m_entries.Count()));
            const ShortText line(extra[static_cast<std::size_t>(i)]);
            std::unique_ptr<QUndoCommand> step;
            switch (i % 3) {
            case 0:
                step = std::make_unique<TEntryLinesCommand>(
                    m_target, EditStepName::AddEntry, std::vector<ShortText>{}, std::vector<ShortText>{line});
                break;
            case 1:
                step = std::make_unique<TEntryLinesCommand>(m_target, EditStepName::ChangeEntry,
                                                            std::vector<ShortText>{m_entries.Line(row)},
                                                            std::vector<ShortText>{line}, row);
                break;
            default:
                step = std::make_unique<TEntryLinesCommand>(m_target, EditStepName::DeleteEntry,
                                                            std::vector<ShortText>{m_entries.Line(row)},
                                                            std::vector<ShortText>{}, row);
            }
            m_history.push(step.release());
        }
    }
    QUndoStack& History() { return m_history; }

private:
    EntryList m_entries;
    EntryListModel m_model;
    ChannelTable m_channels;
    TEditTarget m_target;
    QUndoStack m_history;
};

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Ten thousand steps done on a million entries; the counters give what the history holds.
void BM_HistoryPush(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<HistoryBench>();
        state.ResumeTiming();
        bench->PushSteps();
        state.PauseTiming();
        const std::size_t withHistory = HeapInUse();
        bench->History().clear(); // the steps go, the list stays as they left it
        const std::size_t held = withHistory - HeapInUse();
        state.counters["history_MB"] = static_cast<double>(held) / 1e6;
        state.counters["bytes_per_step"] = static_cast<double>(held) / HistoryBench::Steps;
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * HistoryBench::Steps);
}

// One undo or one redo in that history: back through all ten thousand steps, then forward again.
void BM_HistoryUndoRedo(benchmark::State& state) {
    HistoryBench bench;
    bench.PushSteps();
    QUndoStack& history = bench.History();
    bool back = true;
    for (auto _ : state) {
        if (back ? !history.canUndo() : !history.canRedo()) {
            back = !back;
        }
        if (back) {
            history.undo();
        } else {
            history.redo();
        }
    }
}

BENCHMARK(BM_HistoryPush)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryUndoRedo)->Iterations(2 * HistoryBench::Steps)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
