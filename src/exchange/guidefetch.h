// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fetches one guide source into the cache: a grabber run as a program (an argument list, never a
// shell, with a time limit and its standard error kept in a log), an address downloaded with the
// server's ETag and date so that an unchanged guide is not sent again, or a file copied. Only a fetch
// that read as a guide, with no markedly fewer channels or programmes than the last good one, replaces it.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/guidesource.h"
#include "exchange/guidecache.h"

class QNetworkAccessManager;

// The most a download may bring: more than any real guide of a few weeks.
inline constexpr qint64 GuideDownloadLimit = qint64(512) << 20;

struct GuideFetchOutcome {
    bool Fetched = false;  // the source gave a guide (new or unchanged)
    bool HasGuide = false; // a guide of the source is cached, the last good one when the fetch failed
    std::string CachePath; // the cached guide
    GuideCounts Counts;    // of the cached guide
    // "tv_grab_fi: 24 channels, 5,412 programmes, until Sat 17:00", or why not
    QString Line;
};

// Where a grabber's set-up is kept: $XDG_CONFIG_HOME/zorv/grabbers/NAME.conf.
QString GrabberConfigPath(const QString& grabber);
// "tv_grab_fi: 24 channels, 5,412 programmes, until Sat 17:00" in local time.
QString GuideCountsLine(const QString& name, const GuideCounts& counts);
// Reads a fetched guide for its counts, as CountGuideFile does; a caller's reading may keep what it
// read besides, so that the guide is not read a second time. Throws Failure when it is no guide.
using GuideFileReading = std::function<GuideCounts(const std::string& path)>;
// Judges the file the fetch wrote (temporary, in the cache folder) against the last good guide and
// replaces it or keeps it; the temporary file is gone afterwards.
// etag and lastModified: what the server said of it, for the next fetch.
GuideFetchOutcome TakeFetchedGuide(const GuideSource& source, const std::string& temporary,
                                   const std::string& etag = {}, const std::string& lastModified = {},
                                   const GuideFileReading& reading = CountGuideFile);
// The outcome of a fetch that failed for reason: the last good guide stands.
GuideFetchOutcome KeepLastGoodGuide(const GuideSource& source, const QString& reason);

class GuideFetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideFetch)
public:
    // network: for addresses; owned by the caller, it outlives the fetch.
    GuideFetch(GuideSource source, QNetworkAccessManager* network, QObject* parent = nullptr);
    ~GuideFetch() override;

    // How the fetched file is read to be judged; CountGuideFile unless set before Start.
    void SetReading(GuideFileReading reading) { m_reading = std::move(reading); }
    void Start();
    // Stops the fetch; Finished follows, the last good guide kept.
    void Cancel();
    const GuideFetchOutcome& Outcome() const { return m_outcome; }

signals:
    void Finished();

private:
    struct Running;
    void StartGrabber();
    void StartDownload();
    void CopyFile();
    void Fail(const QString& reason);
    void Succeed();
    void Done(GuideFetchOutcome outcome);

    GuideSource m_source;
    QNetworkAccessManager* m_network;
    GuideFileReading m_reading = CountGuideFile;
    std::unique_ptr<Running> m_running;
    GuideFetchOutcome m_outcome;
    bool m_done = false;
};
