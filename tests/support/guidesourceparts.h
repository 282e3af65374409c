// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real parts the guide source tests fetch from: a loopback HTTP server on a free port of 127.0.0.1
// (tests/exchange/guidesources/guideserver.py) and the grabber tv_grab_zz_fake put on the PATH.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimeZone>

inline QString GuideSourcePartsFolder() {
    return qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/tests/exchange/guidesources");
}

// Puts the test grabber first on the PATH of this process and of the programs it starts.
inline void PutFakeGrabberOnPath() {
    const QByteArray path = qgetenv("PATH");
    if (!path.startsWith(GuideSourcePartsFolder().toLocal8Bit())) {
        qputenv("PATH", GuideSourcePartsFolder().toLocal8Bit() + ':' + path);
    }
}

// A PATH of the test grabber and the few tools it and the guide server run, in a folder of links made
// in tools: the grabbers of the machine (xmltv-util's, each asked for its description in turn) stay
// out of the tests that look for every grabber on the PATH, on a desktop as on a bare machine.
inline bool PutOnlyFakeGrabberOnPath(const QString& tools) {
    for (const char* tool : {"sh", "sed", "mv", "rm", "dirname", "date", "sleep", "cat"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (found.isEmpty() || !QFile::link(found, tools + QLatin1Char('/') + QString::fromLatin1(tool))) {
            return false;
        }
    }
    // The interpreter itself, where python3 on the PATH is a launcher that needs the PATH.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")});
    if (!python.waitForFinished(60000) || python.exitCode() != 0 ||
        !QFile::link(QString::fromLocal8Bit(python.readAllStandardOutput().trimmed()),
                     tools + QStringLiteral("/python3"))) {
        return false;
    }
    qputenv("PATH", GuideSourcePartsFolder().toLocal8Bit() + ':' + QFile::encodeName(tools));
    return true;
}

// An XMLTV guide of channels channels ("ch01.zz" ...), each with perChannel programmes of an hour from
// 20:00 UTC of the day after tomorrow; the titles are "Film 0", "Film 1" ...
inline QByteArray MadeGuide(int channels, int perChannel) {
    QByteArray guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (int c = 1; c <= channels; ++c) {
        guide += QStringLiteral("<channel id=\"ch%1.zz\"><display-name>Channel %2</display-name></channel>\n")
                     .arg(c, 2, 10, QLatin1Char('0'))
                     .arg(c)
                     .toUtf8();
    }
    const qint64 start = (QDateTime::currentSecsSinceEpoch() / 86400 + 2) * 86400 + 20 * 3600;
    for (int c = 1; c <= channels; ++c) {
        for (int p = 0; p < perChannel; ++p) {
            const auto at = [&](int hours) {
                return QDateTime::fromSecsSinceEpoch(start + 3600 * (p + hours), QTimeZone::utc())
                    .toString(QStringLiteral("yyyyMMddHHmmss"));
            };
            guide += QStringLiteral("<programme start=\"%1 +0000\" stop=\"%2 +0000\" channel=\"ch%3.zz\">"
                                    "<title>Film %4</title></programme>\n")
                         .arg(at(0), at(1))
                         .arg(c, 2, 10, QLatin1Char('0'))
                         .arg(p)
                         .toUtf8();
        }
    }
    return guide + "</tv>\n";
}

// The server, serving the files of a folder until it is destroyed.
class GuideServer {
public:
    explicit GuideServer(const QString& folder) {
        m_process.setProgram(QStringLiteral("python3"));
        m_process.setArguments({GuideSourcePartsFolder() + QStringLiteral("/guideserver.py"), folder});
        m_process.start();
        if (m_process.waitForStarted(30000) && m_process.waitForReadyRead(30000)) {
            m_port = m_process.readLine().trimmed().toInt();
        }
    }
    GuideServer(const GuideServer&) = delete;
    GuideServer& operator=(const GuideServer&) = delete;
    ~GuideServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    int Port() const { return m_port; }
    QString Url(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + name;
    }
    // What it was asked so far, a line a request ("GET /g.xml HTTP/1.1" 200 -).
    QString Log() {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_log;
};
