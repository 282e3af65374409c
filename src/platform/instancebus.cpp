// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instancebus.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* ObjectPath = "/org/zorv/Zorv";
constexpr const char* InstanceInterface = "org.zorv.Zorv.Instance";
constexpr const char* DBusService = "org.freedesktop.DBus";
constexpr const char* DBusPath = "/org/freedesktop/DBus";
constexpr const char* DBusInterface = "org.freedesktop.DBus";
// How long a start waits for the running copy to answer before it starts a copy of its own.
constexpr int AnswerWaitMs = 5000;

// Answers "Show" on the bus for the copy in charge of a file.
class InstanceObject final : public QDBusVirtualObject {
public:
    explicit InstanceObject(InstanceBus& owner) : QDBusVirtualObject(&owner), m_owner(owner) {}

    QString introspect(const QString& /*path*/) const override {
        return QStringLiteral("<interface name=\"%1\"><method name=\"Show\"/></interface>")
            .arg(QLatin1StringView(InstanceInterface));
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1StringView(InstanceInterface) ||
            message.member() != QStringLiteral("Show")) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
            return true;
        }
        connection.send(message.createReply());
        // In the owner's thread, whichever thread the bus delivers in.
        QMetaObject::invokeMethod(
            &m_owner, [owner = &m_owner] { emit owner->ShowRequested(); }, Qt::QueuedConnection);
        return true;
    }

private:
    InstanceBus& m_owner;
};

} // namespace

QString FileBusName(const QString& path) {
    const QFileInfo file(path);
    // A file not written yet has no canonical path: its folder may, else its absolute path stands in.
    QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        const QString folder = file.absoluteDir().canonicalPath();
        canonical = folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                                     : folder + QLatin1Char('/') + file.fileName();
    }
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    return QStringLiteral("org.zorv.Zorv.File_") + QString::fromLatin1(hash.toHex());
}

RunningCopy AskRunningCopy(const QString& path, bool show, const QDBusConnection& bus) {
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return RunningCopy::None;
    }
    const QString name = FileBusName(path);
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
    if (!registered.isValid() || !registered.value()) {
        return RunningCopy::None;
    }
    if (!show) {
        return RunningCopy::Running;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        name, QLatin1StringView(ObjectPath), QLatin1StringView(InstanceInterface), QStringLiteral("Show"));
    // Events go on meanwhile, so that a copy in this same process could answer too.
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, AnswerWaitMs);
    return reply.type() == QDBusMessage::ReplyMessage ? RunningCopy::Shown : RunningCopy::None;
}

InstanceBus::InstanceBus(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected()) {
        return;
    }
    m_object = new InstanceObject(*this);
    m_bus.registerVirtualObject(QLatin1StringView(ObjectPath), m_object);
    m_bus.connect(QLatin1StringView(DBusService), QLatin1StringView(DBusPath),
                  QLatin1StringView(DBusInterface), QStringLiteral("NameAcquired"), this,
                  SLOT(BusNameAcquired(QString)));
    m_bus.connect(QLatin1StringView(DBusService), QLatin1StringView(DBusPath),
                  QLatin1StringView(DBusInterface), QStringLiteral("NameLost"), this,
                  SLOT(BusNameLost(QString)));
}

InstanceBus::~InstanceBus() {
    if (m_object == nullptr) {
        return;
    }
    // At once, so that the next copy takes over even while this process is still ending.
    if (!m_name.isEmpty() && m_bus.interface() != nullptr) {
        m_bus.interface()->unregisterService(m_name);
    }
    m_bus.unregisterObject(QLatin1StringView(ObjectPath));
}

void InstanceBus::SetFile(const QString& path) {
    const QString name = path.isEmpty() ? QString() : FileBusName(path);
    if (name == m_name || m_object == nullptr || m_bus.interface() == nullptr) {
        return;
    }
    if (!m_name.isEmpty()) {
        // Also leaves the queue when this copy was waiting for the name.
        m_bus.interface()->unregisterService(m_name);
    }
    m_name = name;
    if (m_name.isEmpty()) {
        SetInCharge(true);
        return;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_name, QDBusConnectionInterface::QueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    // A bus that refuses the name leaves this copy on its own, as without a bus.
    SetInCharge(!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceQueued);
}

void InstanceBus::BusNameAcquired(const QString& name) {
    if (!m_name.isEmpty() && name == m_name) {
        SetInCharge(true);
    }
}

void InstanceBus::BusNameLost(const QString& name) {
    if (!m_name.isEmpty() && name == m_name) {
        SetInCharge(false);
    }
}

void InstanceBus::SetInCharge(bool inCharge) {
    if (inCharge != m_inCharge) {
        m_inCharge = inCharge;
        emit InChargeChanged(inCharge);
    }
}
