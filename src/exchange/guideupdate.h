// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fetches guide sources one after another into the cache, telling when each starts and ends; the
// window shows it as it goes, a batch command waits for Finished.

#include <QObject>
#include <vector>

#include "exchange/guidefetch.h"

class QNetworkAccessManager;

class GuideUpdate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideUpdate)
public:
    explicit GuideUpdate(QObject* parent = nullptr);
    ~GuideUpdate() override;

    // How each fetched file is read to be judged (GuideFetch::SetReading), for the fetches started after.
    void SetReading(GuideFileReading reading) { m_reading = std::move(reading); }
    // Fetches the sources in order; an update under way is cancelled first.
    void Start(std::vector<GuideSource> sources);
    // Stops the source being fetched and leaves out the rest; each keeps its last good guide.
    void Cancel();
    bool IsRunning() const { return m_fetch != nullptr; }
    const std::vector<GuideSource>& Sources() const { return m_sources; }
    // One for each source that has ended, in order.
    const std::vector<GuideFetchOutcome>& Outcomes() const { return m_outcomes; }
    // True when every source gave a guide.
    bool AllFetched() const;

signals:
    void SourceStarted(int index);
    void SourceFinished(int index);
    void Finished();

private:
    void Next();

    QNetworkAccessManager* m_network;
    GuideFileReading m_reading = CountGuideFile;
    std::vector<GuideSource> m_sources;
    std::vector<GuideFetchOutcome> m_outcomes;
    GuideFetch* m_fetch = nullptr;
    bool m_cancelled = false;
};
