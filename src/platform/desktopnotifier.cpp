// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "platform/buddylabel.h"
#include "platform/windowrole.h"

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

constexpr int KeysRole = Qt::UserRole;
constexpr int CanSnoozeRole = Qt::UserRole + 1;
// What the service takes for "never expires", and for "as the desktop decides".
constexpr int NoExpiry = 0;
constexpr int ServerDefaultExpiry = -1;
// A tray message's time on screen when the desktop decides (Qt's own default).
constexpr int TrayMessageMs = 10000;

} // namespace

TDueRemindersWnd::TDueRemindersWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Zorv reminders"));
    // It appears while the user may be typing into the list: it must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // So a screen reader tells it as it comes up, though it has not got the focus.
    SetWindowRole(*this, QAccessible::AlertMessage);
    auto* layout = new QVBoxLayout(this);
    List = new QListWidget(this);
    auto* label = BuddyLabel(QStringLiteral("&Due broadcasts:"), List, this);
    layout->addWidget(label);
    layout->addWidget(List);
    auto* buttons = new QDialogButtonBox(this);
    BtnShow = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::ActionRole);
    BtnSnooze =
        buttons->addButton(QStringLiteral("Remind again in &5 minutes"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(BtnShow, &QPushButton::clicked, this, &TDueRemindersWnd::ShowCurrent);
    connect(BtnSnooze, &QPushButton::clicked, this, &TDueRemindersWnd::SnoozeCurrent);
    connect(List, &QListWidget::itemActivated, this, &TDueRemindersWnd::ShowCurrent);
    connect(List, &QListWidget::currentRowChanged, this, &TDueRemindersWnd::EnableButtons);
    BtnShow->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TDueRemindersWnd::CloseWindow);
    EnableButtons();
    resize(420, 200);
}

void TDueRemindersWnd::AddReminder(const ReminderNotice& notice) {
    QString text = notice.Summary;
    if (!notice.Body.isEmpty()) {
        text += QLatin1Char('\n') + notice.Body;
    }
    auto* item = new QListWidgetItem(text, List);
    item->setData(KeysRole, QVariant::fromValue(notice.Keys));
    item->setData(CanSnoozeRole, notice.CanSnooze);
    List->setCurrentItem(item);
    // Read with the alert, and told anew when another reminder comes while it is open.
    setAccessibleDescription(text);
    if (!isVisible()) {
        show();
    }
    raise();
}

void TDueRemindersWnd::CloseWindow() {
    List->clear();
    hide();
}

void TDueRemindersWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseWindow();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BtnShow->isEnabled()) {
        BtnShow->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TDueRemindersWnd::ShowCurrent() {
    if (const QListWidgetItem* item = List->currentItem()) {
        const auto keys = item->data(KeysRole).value<QList<QByteArray>>();
        if (!keys.isEmpty()) {
            emit ShowRequested(keys.first());
        }
    }
}

void TDueRemindersWnd::SnoozeCurrent() {
    QListWidgetItem* item = List->currentItem();
    if (item == nullptr || !item->data(CanSnoozeRole).toBool()) {
        return;
    }
    const auto keys = item->data(KeysRole).value<QList<QByteArray>>();
    // It comes back as a new reminder; until then it is off the list, as a notification would be.
    delete item;
    if (List->count() == 0) {
        hide();
    }
    emit SnoozeRequested(keys);
}

void TDueRemindersWnd::EnableButtons() {
    const QListWidgetItem* item = List->currentItem();
    BtnShow->setEnabled(item != nullptr);
    BtnSnooze->setEnabled(item != nullptr && item->data(CanSnoozeRole).toBool());
}

DesktopNotifier::DesktopNotifier(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

DesktopNotifier::~DesktopNotifier() {
    delete m_dueWnd;
}

void DesktopNotifier::Notify(const ReminderNotice& notice) {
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
        Fallback(notice);
        return;
    }
    if (!m_capabilitiesKnown) {
        m_waiting.append(notice);
        AskCapabilities();
        return;
    }
    Send(notice);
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
        const QList<ReminderNotice> waiting = std::exchange(m_waiting, {});
        if (reply.isError()) {
            // No service now; ask again with the next reminder, in case one starts later.
            for (const ReminderNotice& notice : waiting) {
                Fallback(notice);
            }
            return;
        }
        m_capabilitiesKnown = true;
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        for (const ReminderNotice& notice : waiting) {
            Send(notice);
        }
    });
}

void DesktopNotifier::Send(const ReminderNotice& notice) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("zorv"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-zorv.reminder"));
    // A line break stays a line break where the body is markup.
    const QString body = m_bodyMarkup ? notice.Body.toHtmlEscaped() : notice.Body;
    // "default" is what clicking the notification does; "show" is its button.
    QStringList actions = {QStringLiteral("default"), QStringLiteral("Show"), QStringLiteral("show"),
                           QStringLiteral("Show")};
    if (notice.CanSnooze) {
        actions << QStringLiteral("snooze") << QStringLiteral("Remind again in 5 minutes");
    }
    // Kept on screen by asking for no expiry. The "resident" hint would be wrong: it keeps a notification
    // after one of its actions was chosen, when Show or Remind again has done with it.
    call << QStringLiteral("Zorv") << 0U << QStringLiteral("zorv") << notice.Summary << body << actions
         << hints << (m_persistent ? NoExpiry : ServerDefaultExpiry);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    // The service went away: find out again what the next one can do.
                    m_capabilitiesKnown = false;
                    Fallback(notice);
                    return;
                }
                m_keys.insert(reply.value(), notice.Keys);
            });
}

void DesktopNotifier::Fallback(const ReminderNotice& notice) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (m_tray == nullptr) {
            m_tray = new QSystemTrayIcon(m_window->windowIcon(), this);
            m_tray->setToolTip(QStringLiteral("Zorv"));
            connect(m_tray, &QSystemTrayIcon::messageClicked, this,
                    [this] { emit ShowRequested(m_trayKey); });
            connect(m_tray, &QSystemTrayIcon::activated, this, [this] { emit ShowRequested(m_trayKey); });
        }
        m_tray->show();
        // A tray message has no buttons: a click shows the first entry; there is nothing to snooze with.
        m_trayKey = notice.Keys.value(0);
        m_tray->showMessage(notice.Summary, notice.Body, QSystemTrayIcon::Information,
                            m_persistent ? 0 : TrayMessageMs);
        return;
    }
    if (m_dueWnd == nullptr) {
        // A window of its own (no parent), so that it stays apart from the main window and its dialogs.
        m_dueWnd = new TDueRemindersWnd();
        m_dueWnd->setAttribute(Qt::WA_QuitOnClose, false);
        m_dueWnd->setWindowIcon(m_window->windowIcon());
        connect(m_dueWnd, &TDueRemindersWnd::ShowRequested, this, &DesktopNotifier::ShowRequested);
        connect(m_dueWnd, &TDueRemindersWnd::SnoozeRequested, this, &DesktopNotifier::SnoozeRequested);
    }
    m_dueWnd->AddReminder(notice);
}

void DesktopNotifier::ServiceActionInvoked(uint id, const QString& action) {
    const auto found = m_keys.constFind(id);
    if (found == m_keys.constEnd()) {
        return;
    }
    if ((action == QStringLiteral("default") || action == QStringLiteral("show")) && !found->isEmpty()) {
        emit ShowRequested(found->first());
    } else if (action == QStringLiteral("snooze")) {
        // It comes back as a new notification; some services keep one whose action was chosen from a menu.
        const QList<QByteArray> keys = found.value();
        m_keys.erase(found);
        QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(Service(), Path(), Interface(),
                                           QStringLiteral("CloseNotification"))
            << id);
        emit SnoozeRequested(keys);
    }
}

void DesktopNotifier::ServiceNotificationClosed(uint id, uint /*reason*/) {
    m_keys.remove(id);
}
