// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/rulesearch.h"

#include <exception>

#include "ui/guide/backgroundwork.h"

RuleSearch::RuleSearch(QObject* parent) : QObject(parent), m_work(new BackgroundWork(this)) {
    connect(m_work, &BackgroundWork::Finished, this, &RuleSearch::WorkFinished);
}

RuleSearch::~RuleSearch() {
    Stop();
}

void RuleSearch::Start(const Guide& guide, std::vector<WatchRule> rules) {
    Stop();
    auto outcome = std::make_shared<RuleSearchOutcome>();
    outcome->Rules = std::move(rules);
    m_searching = outcome;
    m_cancelled = false;
    m_work->Start([outcome, &guide](BackgroundWork::Control& control) {
        try {
            outcome->Found = RulesTakingProgrammes(guide, WatchRuleMatcher(outcome->Rules), &control.Cancel);
            outcome->Cancelled = control.Cancel;
        } catch (const std::exception& failure) {
            outcome->Error = QString::fromUtf8(failure.what());
        }
    });
}

bool RuleSearch::IsRunning() const {
    return m_work->IsRunning();
}

void RuleSearch::Cancel() {
    m_cancelled = m_work->IsRunning();
    m_work->Cancel();
}

void RuleSearch::Stop() {
    m_work->Stop();
    m_searching.reset();
}

void RuleSearch::WorkFinished() {
    m_done = std::move(m_searching);
    // Cancelled before its end was seen: what it found is not used.
    m_done->Cancelled = m_done->Cancelled || m_cancelled;
    emit Finished();
}
