#include "platform/desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {

QString Service() {
    return QString::fromLatin1(NotificationsService);
}

QString Path() {
    return QString::fromLatin1(NotificationsPath);
}

QString Interface() {
    return QString::fromLatin1(NotificationsInterface);
}

} // namespace

TDueRemindersWnd::TDueRemindersWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Zorv reminders"));
    // It appears while the user may be typing into the list: it must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Due broadcasts:"), this);
    List = new QListWidget(this);
    label->setBuddy(List);
    layout->addWidget(label);
    layout->addWidget(List);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* show = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(show, &QPushButton::clicked, this, &TDueRemindersWnd::ShowCurrent);
    connect(List, &QListWidget::itemActivated, this, &TDueRemindersWnd::ShowCurrent);
    connect(close, &QPushButton::clicked, this, [this] {
        List->clear();
        hide();
    });
    resize(420, 200);
}

void TDueRemindersWnd::AddReminder(const QString& summary, const QString& body, const QByteArray& key) {
    QString text = summary;
    if (!body.isEmpty()) {
        text += QLatin1Char('\n') + body;
    }
    auto* item = new QListWidgetItem(text, List);
    item->setData(Qt::UserRole, key);
    List->setCurrentItem(item);
    if (!isVisible()) {
        show();
    }
    raise();
}

void TDueRemindersWnd::ShowCurrent() {
    if (const QListWidgetItem* item = List->currentItem()) {
        emit ShowRequested(item->data(Qt::UserRole).toByteArray());
    }
}

DesktopNotifier::DesktopNotifier(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

DesktopNotifier::~DesktopNotifier() {
    delete m_dueWnd;
}

void DesktopNotifier::Notify(const QString& summary, const QString& body, const QByteArray& key) {
    const Pending reminder{summary, body, key};
    // The bus is first looked for when there is something to say, not whenever a window opens.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !m_listening) {
        m_listening = true;
        bus.connect(Service(), Path(), Interface(), QStringLiteral("ActionInvoked"), this,
                    SLOT(ServiceActionInvoked(uint, QString)));
        bus.connect(Service(), Path(), Interface(), QStringLiteral("NotificationClosed"), this,
                    SLOT(ServiceNotificationClosed(uint, uint)));
    }
    if (!bus.isConnected()) {
        Fallback(reminder);
        return;
    }
    if (!m_capabilitiesKnown) {
        m_waiting.append(reminder);
        AskCapabilities();
        return;
    }
    Send(reminder);
}

void DesktopNotifier::AskCapabilities() {
    if (m_capabilitiesAsked) {
        return;
    }
    m_capabilitiesAsked = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        m_capabilitiesAsked = false;
        const QList<Pending> waiting = std::exchange(m_waiting, {});
        if (reply.isError()) {
            // No service now; ask again with the next reminder, in case one starts later.
            for (const Pending& reminder : waiting) {
                Fallback(reminder);
            }
            return;
        }
        m_capabilitiesKnown = true;
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        for (const Pending& reminder : waiting) {
            Send(reminder);
        }
    });
}

void DesktopNotifier::Send(const Pending& reminder) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("zorv"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-zorv.reminder"));
    // A line break stays a line break where the body is markup.
    const QString body = m_bodyMarkup ? reminder.Body.toHtmlEscaped() : reminder.Body;
    // "default" is what clicking the notification does; "show" is its button.
    const QStringList actions = {QStringLiteral("default"), QStringLiteral("Show"), QStringLiteral("show"),
                                 QStringLiteral("Show")};
    call << QStringLiteral("Zorv") << 0U << QStringLiteral("zorv") << reminder.Summary << body << actions
         << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, reminder](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    // The service went away: find out again what the next one can do.
                    m_capabilitiesKnown = false;
                    Fallback(reminder);
                    return;
                }
                m_keys.insert(reply.value(), reminder.Key);
            });
}

void DesktopNotifier::Fallback(const Pending& reminder) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (m_tray == nullptr) {
            m_tray = new QSystemTrayIcon(m_window->windowIcon(), this);
            m_tray->setToolTip(QStringLiteral("Zorv"));
            connect(m_tray, &QSystemTrayIcon::messageClicked, this,
                    [this] { emit ShowRequested(m_trayKey); });
            connect(m_tray, &QSystemTrayIcon::activated, this, [this] { emit ShowRequested(m_trayKey); });
        }
        m_tray->show();
        m_trayKey = reminder.Key;
        m_tray->showMessage(reminder.Summary, reminder.Body, QSystemTrayIcon::Information);
        return;
    }
    if (m_dueWnd == nullptr) {
        // A window of its own (no parent), so that it stays apart from the main window and its dialogs.
        m_dueWnd = new TDueRemindersWnd();
        m_dueWnd->setAttribute(Qt::WA_QuitOnClose, false);
        m_dueWnd->setWindowIcon(m_window->windowIcon());
        connect(m_dueWnd, &TDueRemindersWnd::ShowRequested, this, &DesktopNotifier::ShowRequested);
    }
    m_dueWnd->AddReminder(reminder.Summary, reminder.Body, reminder.Key);
}

void DesktopNotifier::ServiceActionInvoked(uint id, const QString& action) {
    const auto found = m_keys.constFind(id);
    if (found == m_keys.constEnd()) {
        return;
    }
    if (action == QStringLiteral("default") || action == QStringLiteral("show")) {
        emit ShowRequested(found.value());
    }
}

void DesktopNotifier::ServiceNotificationClosed(uint id, uint /*reason*/) {
    m_keys.remove(id);
}
