// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Works out each guide programme's Class in worker threads while the reader reads on, and hands the
// programmes back in the order they were read, so that what a read keeps never depends on the timing.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exchange/xmltvreader.h"

class ProgrammeClassifier {
public:
    using Settle = std::function<void(GuideProgramme& programme)>;

    // Runs classify (GuideReadOptions::Classify) in the given number of threads, at least one.
    ProgrammeClassifier(GuideProgrammeClassify classify, int threads);
    ~ProgrammeClassifier();
    ProgrammeClassifier(const ProgrammeClassifier&) = delete;
    ProgrammeClassifier& operator=(const ProgrammeClassifier&) = delete;

    // Takes the programme (swapped with one whose texts' room is reused) on the channel of the id;
    // settle is then called for each programme whose Class is known, in the order they were added, up
    // to the first one still being worked on. Waits while too many programmes are under way, so that
    // what is held stays bounded. Rethrows here what classify threw.
    void Add(GuideProgramme& programme, std::string_view channelId, const Settle& settle);
    // Waits for the programmes still under way and settles them all.
    void Finish(const Settle& settle);

private:
    struct Batch {
        std::vector<GuideProgramme> Programmes;
        std::vector<std::string> ChannelIds;
        std::size_t Count = 0;
        bool Claimed = false;
        bool Done = false;
        std::exception_ptr Failure;
    };
    void Work(int thread);
    void Submit();
    // Settles the batches at the front that are done; with wait, the front one first waits to be done.
    bool SettleFront(const Settle& settle, bool wait);

    GuideProgrammeClassify m_classify;
    std::unique_ptr<Batch> m_filling;
    std::vector<std::unique_ptr<Batch>> m_spare;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_batchDone;
    std::deque<std::unique_ptr<Batch>> m_queue; // submitted, in the order read
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
