// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For tests: a session bus of the test's own (dbus-daemon --session, stopped with the test) and a small
// notification service registered on it over a connection of its own, which records the calls it gets.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <cstdlib>

class TestSessionBus {
public:
    // Points DBUS_SESSION_BUS_ADDRESS at a new bus; call before anything uses the session bus. The bus
    // starts no services of the machine on demand (a notification daemon among them): only what the test
    // registers answers.
    bool Start() {
        if (!m_folder.isValid()) {
            return false;
        }
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                "</busconfig>\n") < 0) {
            return false;
        }
        config.close();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config.fileName(),
                               QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(10000)) {
            return false;
        }
        QByteArray address;
        while (!address.contains('\n') && m_daemon.waitForReadyRead(10000)) {
            address += m_daemon.readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty()) {
            return false;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
        return true;
    }
    ~TestSessionBus() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
};

class TestNotificationService final : public QDBusVirtualObject {
public:
    struct Call {
        QString AppName;
        uint ReplacesId;
        QString Icon;
        QString Summary;
        QString Body;
        QStringList Actions;
        QVariantMap Hints;
        int Timeout;
    };

    explicit TestNotificationService(QStringList capabilities)
        : m_capabilities(std::move(capabilities)),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("test-notifications"))) {}
    ~TestNotificationService() override {
        Unregister();
        QDBusConnection::disconnectFromBus(QStringLiteral("test-notifications"));
    }

    bool Register() {
        return m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void Unregister() {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // What a user's click on a notification's action makes the service send.
    void InvokeAction(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        m_bus.send(signal);
    }
    void Close(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("NotificationClosed"));
        signal << id << 2U;
        m_bus.send(signal);
    }

    QList<Call> Calls;
    QList<uint> ClosedByProgram; // the ids the program asked to close

    QString introspect(const QString& /*path*/) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Notifications\">"
            "<method name=\"GetCapabilities\"><arg type=\"as\" direction=\"out\"/></method>"
            "<method name=\"CloseNotification\"><arg type=\"u\" direction=\"in\"/></method>"
            "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" "
            "direction=\"in\"/>"
            "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" "
            "direction=\"in\"/>"
            "<arg type=\"u\" direction=\"out\"/></method>"
            "<signal name=\"ActionInvoked\"><arg type=\"u\"/><arg type=\"s\"/></signal>"
            "<signal name=\"NotificationClosed\"><arg type=\"u\"/><arg type=\"u\"/></signal>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            connection.send(message.createReply(QVariant(m_capabilities)));
            return true;
        }
        if (message.member() == QStringLiteral("Notify") &&
            message.signature() == QStringLiteral("susssasa{sv}i")) {
            const QList<QVariant> a = message.arguments();
            Calls.append({a[0].toString(), a[1].toUInt(), a[2].toString(), a[3].toString(), a[4].toString(),
                          a[5].toStringList(), Demarshalled(a[6]), a[7].toInt()});
            connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(100 + Calls.size()))));
            return true;
        }
        if (message.member() == QStringLiteral("CloseNotification") &&
            message.signature() == QStringLiteral("u")) {
            ClosedByProgram.append(message.arguments().constFirst().toUInt());
            connection.send(message.createReply());
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }

private:
    static QVariantMap Demarshalled(const QVariant& value) {
        QVariantMap map;
        if (value.canConvert<QDBusArgument>()) {
            value.value<QDBusArgument>() >> map;
        } else {
            map = value.toMap();
        }
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->canConvert<QDBusVariant>()) {
                *it = it->value<QDBusVariant>().variant();
            }
        }
        return map;
    }

    QStringList m_capabilities;
    QDBusConnection m_bus;
};
