// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/programmeclassifier.h"

#include <algorithm>
#include <utility>

namespace {

// Large enough that a thread's hand-over costs little against its work, small enough that the
// programmes under way are a few thousand whatever the guide's size; enough of them under way that
// the reader seldom waits for a thread that was slow on one.
constexpr std::size_t BatchSize = 256;
constexpr std::size_t BatchesUnderWay = 16;

} // namespace

ProgrammeClassifier::ProgrammeClassifier(GuideProgrammeClassify classify, int threads)
    : m_classify(std::move(classify)) {
    for (int thread = 0; thread < std::max(1, threads); ++thread) {
        m_threads.emplace_back([this, thread] { Work(thread); });
    }
}

ProgrammeClassifier::~ProgrammeClassifier() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ProgrammeClassifier::Add(GuideProgramme& programme, std::string_view channelId, const Settle& settle) {
    if (!m_filling) {
        if (m_spare.empty()) {
            m_filling = std::make_unique<Batch>();
            m_filling->Programmes.resize(BatchSize);
            m_filling->ChannelIds.resize(BatchSize);
        } else {
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    Batch& batch = *m_filling;
    std::swap(batch.Programmes[batch.Count], programme);
    batch.ChannelIds[batch.Count].assign(channelId);
    if (++batch.Count < BatchSize) {
        return;
    }
    Submit();
    bool full = false;
    {
        const std::lock_guard lock(m_mutex);
        full = m_queue.size() >= BatchesUnderWay;
    }
    while (SettleFront(settle, full)) {
        full = false;
    }
}

void ProgrammeClassifier::Finish(const Settle& settle) {
    if (m_filling) {
        Submit();
    }
    while (SettleFront(settle, true)) {
    }
}

void ProgrammeClassifier::Submit() {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(m_filling));
    }
    m_workReady.notify_one();
}

bool ProgrammeClassifier::SettleFront(const Settle& settle, bool wait) {
    std::unique_ptr<Batch> batch;
    {
        std::unique_lock lock(m_mutex);
        if (wait) {
            m_batchDone.wait(lock, [this] { return m_queue.empty() || m_queue.front()->Done; });
        }
        if (m_queue.empty() || !m_queue.front()->Done) {
            return false;
        }
        batch = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (batch->Failure) {
        std::rethrow_exception(batch->Failure);
    }
    for (std::size_t i = 0; i < batch->Count; ++i) {
        settle(batch->Programmes[i]);
    }
    batch->Count = 0;
    batch->Claimed = false;
    batch->Done = false;
    m_spare.push_back(std::move(batch));
    return true;
}

void ProgrammeClassifier::Work(int thread) {
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(m_mutex);
            const auto unclaimed = [this] {
                return std::find_if(m_queue.begin(), m_queue.end(),
                                    [](const std::unique_ptr<Batch>& queued) { return !queued->Claimed; });
            };
            m_workReady.wait(lock, [&] { return m_stopping || unclaimed() != m_queue.end(); });
            if (m_stopping) {
                return;
            }
            batch = unclaimed()->get();
            batch->Claimed = true;
        }
        try {
            for (std::size_t i = 0; i < batch->Count; ++i) {
                batch->Programmes[i].Class = m_classify(batch->Programmes[i], batch->ChannelIds[i], thread);
            }
        } catch (...) {
            batch->Failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            batch->Done = true;
        }
        m_batchDone.notify_one();
    }
}
