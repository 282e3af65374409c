// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watch rules matched against an open guide on a worker thread, so that the window stays usable while
// a big guide or a costly rule is searched: which rule takes each programme, and which rules gave up.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/watchrules.h"
#include "exchange/watchrulematch.h"

class BackgroundWork;

// What a search ended with: what the rules took, a failure's message, or cancelled.
struct RuleSearchOutcome {
    std::vector<WatchRule> Rules; // the rules searched with
    RuleTakers Found;
    QString Error;
    bool Cancelled = false;
};

class RuleSearch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RuleSearch)
public:
    explicit RuleSearch(QObject* parent = nullptr);
    ~RuleSearch() override;

    // Searches the guide with the rules; a search under way is stopped. The guide must stay as it is
    // until Finished or Stop.
    void Start(const Guide& guide, std::vector<WatchRule> rules);
    bool IsRunning() const;
    // Asks the search to end; Finished follows with the outcome cancelled, also when the search was
    // done already.
    void Cancel();
    // Ends the search and waits for it; no Finished follows.
    void Stop();
    // What the search that sent Finished ended with; once.
    std::shared_ptr<RuleSearchOutcome> TakeOutcome() { return std::move(m_done); }

signals:
    void Finished();

private:
    void WorkFinished();

    BackgroundWork* m_work = nullptr;
    std::shared_ptr<RuleSearchOutcome> m_searching;
    std::shared_ptr<RuleSearchOutcome> m_done;
    bool m_cancelled = false;
};
