// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For tests: a real Secret Service (gnome-keyring-daemon, its keyring unlocked in a folder of the test's
// own) on the session bus the test started, stopped with the test.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class TestSecretService {
public:
    // Starts the daemon and waits until it answers on the session bus.
    bool Start() {
        if (!m_folder.isValid()) {
            return false;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            environment.insert(QString::fromLatin1(variable), m_folder.path());
        }
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProgram(QStringLiteral("gnome-keyring-daemon"));
        m_daemon.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                               QStringLiteral("--components=secrets")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(10000)) {
            return false;
        }
        // The keyring's own password, read from standard input: the keyring is made and unlocked with it.
        m_daemon.write("keyring of the test");
        m_daemon.waitForBytesWritten(10000);
        m_daemon.closeWriteChannel();
        // The service answers on the bus before it has made the keyring from the password; a password
        // stored before that would ask for a keyring through a prompt that no one answers.
        const QDeadlineTimer limit(60000);
        while (!HasDefaultKeyring()) {
            if (limit.hasExpired() || m_daemon.state() == QProcess::NotRunning) {
                qWarning("gnome-keyring-daemon: %s", m_daemon.readAllStandardError().constData());
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }
    ~TestSecretService() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

private:
    static bool HasDefaultKeyring() {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))) {
            return false;
        }
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
        ask << QStringLiteral("default");
        const QDBusMessage answer = bus.call(ask, QDBus::Block, 5000);
        return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
               answer.arguments().first().value<QDBusObjectPath>().path() != QStringLiteral("/");
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
};
