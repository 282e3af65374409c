// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidefetch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settingsfile.h"
#include "exchange/guidepassword.h"
#include "support/failure.h"

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Number(qint64 number) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

// "Tuesday" within the last week, "today", else "3 March".
QString DayOf(std::int64_t when) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(when).toLocalTime();
    const qint64 ago = at.date().daysTo(QDate::currentDate());
    if (ago == 0) {
        return QStringLiteral("today");
    }
    if (ago > 0 && ago < 7) {
        return QLocale::c().dayName(at.date().dayOfWeek());
    }
    return QLocale::c().toString(at.date(), QStringLiteral("d MMMM yyyy"));
}

QString KeptText(const GuideCacheState& state) {
    return state.Present
               ? QStringLiteral("the guide of ") + DayOf(state.FetchedAt) + QStringLiteral(" is kept")
               : QStringLiteral("no guide of it yet");
}

// A new file of a name of its own in the cache folder, beside the guide it may replace.
std::string MakeTemporary(const GuideCacheFiles& files) {
    std::string pattern = files.Guide + ".new-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw Failure("Cannot write in the guide cache folder for " + files.Guide);
    }
    ::close(fd);
    return pattern;
}

} // namespace

QString GrabberConfigPath(const QString& grabber) {
    return UserConfigFolder() + QStringLiteral("/zorv/grabbers/") + grabber + QStringLiteral(".conf");
}

QString GuideCountsLine(const QString& name, const GuideCounts& counts) {
    QString line = name + QStringLiteral(": ") + Number(counts.Channels) +
                   (counts.Channels == 1 ? QStringLiteral(" channel, ") : QStringLiteral(" channels, ")) +
                   Number(counts.Programmes) +
                   (counts.Programmes == 1 ? QStringLiteral(" programme") : QStringLiteral(" programmes"));
    if (counts.Until > 0) {
        line += QStringLiteral(", until ") +
                QLocale::c().toString(QDateTime::fromSecsSinceEpoch(counts.Until).toLocalTime(),
                                      QStringLiteral("ddd HH:mm"));
    }
    return line;
}

GuideFetchOutcome KeepLastGoodGuide(const GuideSource& source, const QString& reason) {
    const GuideCacheFiles files = GuideCacheFilesOf(source.Location);
    const GuideCacheState state = ReadGuideCacheState(files);
    GuideFetchOutcome outcome;
    outcome.HasGuide = state.Present;
    outcome.CachePath = files.Guide;
    outcome.Counts = state.Counts;
    outcome.Line = Utf8(GuideSourceName(source.Location)) + QStringLiteral(": ") + reason +
                   QStringLiteral("; ") + KeptText(state);
    return outcome;
}

GuideFetchOutcome TakeFetchedGuide(const GuideSource& source, const std::string& temporary,
                                   const std::string& etag, const std::string& lastModified,
                                   const GuideFileReading& reading) {
    const GuideCacheFiles files = GuideCacheFilesOf(source.Location);
    GuideCacheState state = ReadGuideCacheState(files);
    const auto refuse = [&](const QString& reason) {
        std::remove(temporary.c_str());
        return KeepLastGoodGuide(source, reason);
    };
    struct stat info {};
    if (::stat(temporary.c_str(), &info) != 0 || info.st_size == 0) {
        return refuse(QStringLiteral("gave no guide"));
    }
    GuideCounts counts;
    try {
        counts = reading(temporary);
    } catch (const Failure& failure) {
        // The reader names the temporary file; the user knows the source.
        QString reason = QString::fromUtf8(failure.what());
        reason.replace(Utf8(temporary), QStringLiteral("what it gave"));
        return refuse(QStringLiteral("not an XMLTV guide (") + reason + QStringLiteral(")"));
    }
    if (counts.Programmes == 0) {
        return refuse(QStringLiteral("a guide without programmes"));
    }
    // A site that answered half its pages gives a guide that reads well and holds a part of the week.
    if (state.Present && counts.Channels * 2 < state.Counts.Channels) {
        return refuse(Number(counts.Channels) + QStringLiteral(" of ") + Number(state.Counts.Channels) +
                      QStringLiteral(" channels"));
    }
    if (state.Present && counts.Programmes * 2 < state.Counts.Programmes) {
        return refuse(Number(counts.Programmes) + QStringLiteral(" of ") + Number(state.Counts.Programmes) +
                      QStringLiteral(" programmes"));
    }
    try {
        ReplaceCachedGuide(temporary, files.Guide);
    } catch (const Failure& failure) {
        return refuse(QString::fromUtf8(failure.what()));
    }
    state.Present = true;
    state.Counts = counts;
    state.FetchedAt = QDateTime::currentSecsSinceEpoch();
    state.ETag = etag;
    state.LastModified = lastModified;
    WriteGuideCacheState(files, state);
    GuideFetchOutcome outcome;
    outcome.Fetched = true;
    outcome.HasGuide = true;
    outcome.CachePath = files.Guide;
    outcome.Counts = counts;
    outcome.Line = GuideCountsLine(Utf8(GuideSourceName(source.Location)), counts);
    return outcome;
}

struct GuideFetch::Running {
    GuideCacheFiles Files;
    GuideCacheState State;
    std::string Temporary;
    QTimer Limit;
    QProcess* Process = nullptr;
    QNetworkReply* Reply = nullptr;
    QFile Out;
};

GuideFetch::GuideFetch(GuideSource source, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_network(network) {}

GuideFetch::~GuideFetch() {
    if (m_running && m_running->Process != nullptr) {
        m_running->Process->disconnect(this);
        m_running->Process->kill();
        m_running->Process->waitForFinished(5000);
    }
    if (m_running && m_running->Reply != nullptr) {
        m_running->Reply->disconnect(this);
        m_running->Reply->abort();
    }
    if (m_running && !m_running->Temporary.empty()) {
        std::remove(m_running->Temporary.c_str());
    }
}

void GuideFetch::Start() {
    const std::string problem = GuideSourceProblem(m_source.Location);
    if (!problem.empty()) {
        Done(KeepLastGoodGuide(m_source, Utf8(problem)));
        return;
    }
    m_running = std::make_unique<Running>();
    try {
        m_running->Files = GuideCacheFilesOf(m_source.Location);
        m_running->State = ReadGuideCacheState(m_running->Files);
        m_running->Temporary = MakeTemporary(m_running->Files);
    } catch (const Failure& failure) {
        Fail(QString::fromUtf8(failure.what()));
        return;
    }
    const int limit = GuideSourceTimeLimit(m_source);
    m_running->Limit.setSingleShot(true);
    connect(&m_running->Limit, &QTimer::timeout, this,
            [this, limit] { Fail(QStringLiteral("took longer than %1 s and was stopped").arg(limit)); });
    m_running->Limit.start(limit * 1000);
    switch (KindOfGuideSource(m_source.Location)) {
    case GuideSourceKind::Grabber:
        StartGrabber();
        break;
    case GuideSourceKind::Url:
        StartDownload();
        break;
    case GuideSourceKind::File:
        CopyFile();
        break;
    }
}

void GuideFetch::Cancel() {
    if (!m_done) {
        Fail(QStringLiteral("cancelled"));
    }
}

void GuideFetch::StartGrabber() {
    const QString name = Utf8(m_source.Location);
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        Fail(QStringLiteral("not found (the grabbers come with the package xmltv-util)"));
        return;
    }
    const QString config = GrabberConfigPath(name);
    if (!QFile::exists(config)) {
        Fail(QStringLiteral("not set up yet (Options > Guide sources..., or ") + name +
             QStringLiteral(" --configure --config-file ") + config + QStringLiteral(")"));
        return;
    }
    auto* process = new QProcess(this);
    m_running->Process = process;
    process->setProgram(program);
    process->setArguments({QStringLiteral("--days"),
                           QString::number(std::clamp(m_source.Days, 1, MaxGuideDays)),
                           QStringLiteral("--output"), Utf8(m_running->Temporary), QStringLiteral("--quiet"),
                           QStringLiteral("--config-file"), config});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(Utf8(m_running->Files.Log));
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            Fail(QStringLiteral("could not be started"));
        }
    });
    connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            Fail(QStringLiteral("ended with status %1 (its messages: %2)")
                     .arg(status == QProcess::NormalExit ? code : -1)
                     .arg(Utf8(m_running->Files.Log)));
            return;
        }
        Succeed();
    });
    process->start();
}

void GuideFetch::StartDownload() {
    m_running->Out.setFileName(Utf8(m_running->Temporary));
    if (!m_running->Out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(QStringLiteral("cannot write in the guide cache folder"));
        return;
    }
    QNetworkRequest request(QUrl(Utf8(m_source.Location)));
    if (const QString problem = AddGuidePassword(request); !problem.isEmpty()) {
        Fail(problem);
        return;
    }
    // The guide's bytes as the server has them: the reader unpacks gzip itself.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_running->State.Present) {
        if (!m_running->State.ETag.empty()) {
            request.setRawHeader("If-None-Match", QByteArray::fromStdString(m_running->State.ETag));
        }
        if (!m_running->State.LastModified.empty()) {
            request.setRawHeader("If-Modified-Since",
                                 QByteArray::fromStdString(m_running->State.LastModified));
        }
    }
    QNetworkReply* reply = m_network->get(request);
    m_running->Reply = reply;
    const auto tooLarge = [this] {
        Fail(QStringLiteral("larger than %1 MB; not taken").arg(GuideDownloadLimit >> 20));
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, tooLarge] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > GuideDownloadLimit) {
            tooLarge();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, tooLarge] {
        const QByteArray bytes = reply->readAll();
        if (m_running->Out.size() + bytes.size() > GuideDownloadLimit) {
            tooLarge();
            return;
        }
        if (m_running->Out.write(bytes) != bytes.size()) {
            Fail(QStringLiteral("cannot write in the guide cache folder"));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            Fail(reply->errorString());
            return;
        }
        const QByteArray rest = reply->readAll();
        m_running->Out.write(rest);
        m_running->Out.close();
        if (status == 304 && m_running->State.Present) {
            std::remove(m_running->Temporary.c_str());
            m_running->Temporary.clear();
            GuideCacheState state = m_running->State;
            state.FetchedAt = QDateTime::currentSecsSinceEpoch();
            WriteGuideCacheState(m_running->Files, state);
            GuideFetchOutcome outcome;
            outcome.Fetched = true;
            outcome.HasGuide = true;
            outcome.CachePath = m_running->Files.Guide;
            outcome.Counts = state.Counts;
            outcome.Line = GuideCountsLine(Utf8(GuideSourceName(m_source.Location)), state.Counts) +
                           QStringLiteral(" (unchanged)");
            Done(outcome);
            return;
        }
        if (status != 200) {
            Fail(QStringLiteral("the server answered %1").arg(status));
            return;
        }
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0 && QFileInfo(m_running->Out).size() != length) {
            Fail(QStringLiteral("the download was cut off"));
            return;
        }
        Succeed();
    });
}

void GuideFetch::CopyFile() {
    QFile in(Utf8(m_source.Location));
    QFile out(Utf8(m_running->Temporary));
    if (!in.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot be read (") + in.errorString() + QStringLiteral(")"));
        return;
    }
    if (in.size() > GuideDownloadLimit) {
        Fail(QStringLiteral("larger than %1 MB; not taken").arg(GuideDownloadLimit >> 20));
        return;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(QStringLiteral("cannot write in the guide cache folder"));
        return;
    }
    for (QByteArray block = in.read(1 << 20); !block.isEmpty(); block = in.read(1 << 20)) {
        if (out.write(block) != block.size()) {
            Fail(QStringLiteral("cannot write in the guide cache folder"));
            return;
        }
    }
    out.close();
    Succeed();
}

void GuideFetch::Fail(const QString& reason) {
    if (m_done) {
        return;
    }
    Done(KeepLastGoodGuide(m_source, reason));
}

void GuideFetch::Succeed() {
    if (m_done) {
        return;
    }
    std::string etag;
    std::string lastModified;
    if (m_running->Reply != nullptr) {
        etag = m_running->Reply->rawHeader("ETag").toStdString();
        lastModified = m_running->Reply->rawHeader("Last-Modified").toStdString();
    }
    GuideFetchOutcome outcome =
        TakeFetchedGuide(m_source, m_running->Temporary, etag, lastModified, m_reading);
    m_running->Temporary.clear();
    Done(std::move(outcome));
}

void GuideFetch::Done(GuideFetchOutcome outcome) {
    m_done = true;
    m_outcome = std::move(outcome);
    if (m_running) {
        m_running->Limit.stop();
        if (m_running->Process != nullptr) {
            m_running->Process->disconnect(this);
            m_running->Process->kill();
            m_running->Process->waitForFinished(5000);
            m_running->Process->deleteLater();
            m_running->Process = nullptr;
        }
        if (m_running->Reply != nullptr) {
            QNetworkReply* reply = m_running->Reply;
            m_running->Reply = nullptr;
            reply->disconnect(this);
            // Not at once: the reply may be in the middle of telling what it has received.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            reply->deleteLater();
        }
        m_running->Out.close();
        if (!m_running->Temporary.empty()) {
            std::remove(m_running->Temporary.c_str());
            m_running->Temporary.clear();
        }
    }
    // Told after this call has returned, so that a caller's slot may delete the fetch.
    QMetaObject::invokeMethod(this, &GuideFetch::Finished, Qt::QueuedConnection);
}
