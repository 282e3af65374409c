// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real CalDAV server for the tests: Debian's radicale on 127.0.0.1 at a free port, with one htpasswd
// user and its own storage folder, started and stopped by the test; and plain requests to it, as
// another calendar program would send them.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

class RadicaleServer {
public:
    static constexpr const char* User = "alice";
    static constexpr const char* Password = "s3cret-Pa55";

    // hook: a shell command radicale runs after each change of its storage; none when empty.
    explicit RadicaleServer(const QString& hook = QString()) : m_hook(hook) {}
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;
    ~RadicaleServer() { Stop(); }

    // Starts the server and waits until it takes connections; false when it does not. A first start
    // that finds its port taken meanwhile tries another one; a restart keeps its port, and its address.
    bool Start() {
        const bool restart = m_port != 0;
        for (int attempt = 0; attempt < (restart ? 1 : 5); ++attempt) {
            if (!restart) {
                m_port = 0;
            }
            if (Launch()) {
                return true;
            }
        }
        return false;
    }

private:
    bool Launch() {
        if (!m_dir.isValid()) {
            return false;
        }
        QFile users(Path(QStringLiteral("users")));
        if (!users.open(QIODevice::WriteOnly)) {
            return false;
        }
        users.write(QByteArray(User) + ':' + Password + '\n');
        users.close();
        // A free port: the system's choice for a listener closed at once.
        if (m_port == 0) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                return false;
            }
            m_port = probe.serverPort();
        }
        QStringList arguments{QStringLiteral("--config"),
                              QString(),
                              QStringLiteral("--server-hosts"),
                              QStringLiteral("127.0.0.1:%1").arg(m_port),
                              QStringLiteral("--auth-type"),
                              QStringLiteral("htpasswd"),
                              QStringLiteral("--auth-htpasswd-filename"),
                              Path(QStringLiteral("users")),
                              QStringLiteral("--auth-htpasswd-encryption"),
                              QStringLiteral("plain"),
                              QStringLiteral("--auth-delay"),
                              QStringLiteral("0"),
                              QStringLiteral("--storage-filesystem-folder"),
                              Path(QStringLiteral("storage")),
                              QStringLiteral("--logging-level"),
                              QStringLiteral("info")};
        if (!m_hook.isEmpty()) {
            arguments << QStringLiteral("--storage-hook") << m_hook;
        }
        m_process.setStandardOutputFile(Path(QStringLiteral("log")), QIODevice::Append);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("radicale"), arguments);
        if (!m_process.waitForStarted(60000)) {
            return false;
        }
        // Ready when it takes a connection; a server that ended will not.
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(2000)) {
                return true;
            }
            m_process.waitForFinished(100);
        }
        Stop();
        return false;
    }

public:
    void Stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(60000);
        }
    }
    bool Running() const { return m_process.state() == QProcess::Running; }
    qint64 ProcessId() const { return m_process.processId(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // "http://alice@127.0.0.1:PORT/alice/NAME/"
    QString CollectionAddress(const QString& name) const {
        return QStringLiteral("http://%1@127.0.0.1:%2/%1/%3/").arg(QLatin1String(User)).arg(m_port).arg(name);
    }
    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // The requests the server has been sent of a method ("PROPFIND", "PUT"), or of any when empty.
    int Requests(const QString& method = QString()) const {
        QFile log(Path(QStringLiteral("log")));
        if (!log.open(QIODevice::ReadOnly)) {
            return -1;
        }
        int count = 0;
        const QByteArray mark = " request for ";
        for (const QByteArray& line : log.readAll().split('\n')) {
            const qsizetype at = line.indexOf(mark);
            if (at > 0 && (method.isEmpty() || line.left(at).endsWith(' ' + method.toLatin1()))) {
                ++count;
            }
        }
        return count;
    }

    struct Answer {
        int Status = 0;
        QByteArray Body;
        QByteArray Etag;
    };
    // One request as another client sends it, with the user's password.
    Answer Send(const QByteArray& verb, const QString& path, const QByteArray& body = QByteArray(),
                const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
        QNetworkRequest request(Url(path));
        request.setRawHeader("Authorization", "Basic " + (QByteArray(User) + ':' + Password).toBase64());
        for (const auto& [name, value] : headers) {
            request.setRawHeader(name, value);
        }
        QNetworkReply* reply = m_network.sendCustomRequest(request, verb, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->rawHeader("ETag")};
        reply->deleteLater();
        return answer;
    }

private:
    QString m_hook;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};
