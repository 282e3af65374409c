// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instancebus.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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
constexpr const char* IntrospectableInterface = "org.freedesktop.DBus.Introspectable";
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
        // The bus library leaves the introspection of a virtual object to the object itself.
        if (message.interface() == QLatin1StringView(IntrospectableInterface) &&
            message.member() == QStringLiteral("Introspect")) {
            connection.send(
                message.createReply(QStringLiteral("<node>%1</node>").arg(introspect(message.path()))));
            return true;
        }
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

// A copy of the program answers the introspection of its object with the instance interface; another
// program holding the name (or a copy stopped) gives an error or no answer in time.
QDBusMessage IntrospectCall(const QString& name) {
    return QDBusMessage::createMethodCall(name, QLatin1StringView(ObjectPath),
                                          QLatin1StringView(IntrospectableInterface),
                                          QStringLiteral("Introspect"));
}

bool IsCopysIntrospection(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toString().contains(
               QStringLiteral("<interface name=\"%1\">").arg(QLatin1StringView(InstanceInterface)));
}

// The name a process gave itself, as the system keeps it (at most 15 bytes).
QString ProgramNameOf(uint pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            c = u'?';
        }
    }
    return name;
}

} // namespace

QString BusNameHolder(const QString& name, const QDBusConnection& bus) {
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return {};
    }
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
    if (!owner.isValid() || owner.value().isEmpty()) {
        return {};
    }
    const QDBusReply<uint> pid = bus.interface()->servicePid(owner.value());
    if (!pid.isValid()) {
        return owner.value();
    }
    const QString program = ProgramNameOf(pid.value());
    const QString where = QStringLiteral("pid %1, %2").arg(pid.value()).arg(owner.value());
    return program.isEmpty() ? where : program + QStringLiteral(" (") + where + u')';
}

QString RemindersHeldText(const QString& path, const QString& holder) {
    return QStringLiteral("Another program holds %1's reminders: %2").arg(QFileInfo(path).fileName(), holder);
}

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

RunningCopy AskRunningCopy(const QString& path, bool show, const QDBusConnection& bus, QString* holder) {
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return RunningCopy::None;
    }
    const QString name = FileBusName(path);
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
    if (!registered.isValid() || !registered.value()) {
        return RunningCopy::None;
    }
    // Events go on meanwhile, so that a copy in this same process could answer too.
    if (!show) {
        if (IsCopysIntrospection(bus.call(IntrospectCall(name), QDBus::BlockWithGui, AnswerWaitMs))) {
            return RunningCopy::Running;
        }
    } else {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(name, QLatin1StringView(ObjectPath),
                                           QLatin1StringView(InstanceInterface), QStringLiteral("Show"));
        if (bus.call(call, QDBus::BlockWithGui, AnswerWaitMs).type() == QDBusMessage::ReplyMessage) {
            return RunningCopy::Shown;
        }
    }
    // No answer as a copy gives: unless the holder has just ended, it is another program, or a copy
    // that does not run.
    const QString silent = BusNameHolder(name, bus);
    if (holder != nullptr) {
        *holder = silent;
    }
    return silent.isEmpty() ? RunningCopy::None : RunningCopy::Silent;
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
        CheckHolder();
        return;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_name, QDBusConnectionInterface::QueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    // A bus that refuses the name leaves this copy on its own, as without a bus.
    SetInCharge(!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceQueued);
    CheckHolder();
}

void InstanceBus::BusNameAcquired(const QString& name) {
    if (!m_name.isEmpty() && name == m_name) {
        SetInCharge(true);
        CheckHolder();
    }
}

void InstanceBus::BusNameLost(const QString& name) {
    if (!m_name.isEmpty() && name == m_name) {
        SetInCharge(false);
        CheckHolder();
    }
}

void InstanceBus::CheckHolder() {
    SetHolderAnswers(false);
    const int check = ++m_checks;
    if (m_inCharge) {
        SetSilentHolder(QString());
        return;
    }
    const QString name = m_name;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(IntrospectCall(name), AnswerWaitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name, check] {
        watcher->deleteLater();
        // A later check (another file, a change of holder) has the say.
        if (check != m_checks) {
            return;
        }
        SetHolderAnswers(IsCopysIntrospection(watcher->reply()));
        SetSilentHolder(m_holderAnswers ? QString() : BusNameHolder(name, m_bus));
    });
}

void InstanceBus::SetHolderAnswers(bool answers) {
    const bool before = RemindedElsewhere();
    m_holderAnswers = answers;
    if (RemindedElsewhere() != before) {
        emit RemindedElsewhereChanged(RemindedElsewhere());
    }
}

void InstanceBus::SetSilentHolder(const QString& holder) {
    if (holder != m_silentHolder) {
        m_silentHolder = holder;
        emit SilentHolderChanged(holder);
    }
}

void InstanceBus::SetInCharge(bool inCharge) {
    if (inCharge != m_inCharge) {
        m_inCharge = inCharge;
        emit InChargeChanged(inCharge);
    }
}
