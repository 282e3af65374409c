// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Desktop notifications: the freedesktop notification service on the session bus, with a "Show" action
// that hands back the first key the notification was sent with and a "Remind again in 5 minutes" action
// that hands back all of them. Where no service answers, the message goes to the system tray where there
// is one, else to a small window of the program's own that lists the due reminders; never a modal box.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QSystemTrayIcon;

inline constexpr const char* NotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* NotificationsInterface = "org.freedesktop.Notifications";

// One reminder on screen: one broadcast, or several that start in the same minute.
struct ReminderNotice {
    QString Summary;        // plain text
    QString Body;           // plain text too (escaped where the service reads markup)
    QList<QByteArray> Keys; // the entries it reminds of; Show brings up the first
    bool CanSnooze = false; // offers to remind again in five minutes
};

// The window that lists due reminders when the desktop has neither a notification service nor a tray.
class TDueRemindersWnd final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDueRemindersWnd)
public:
    explicit TDueRemindersWnd(QWidget* parent = nullptr);
    void AddReminder(const ReminderNotice& notice);
    QListWidget* List = nullptr;
    QPushButton* BtnShow = nullptr;
    QPushButton* BtnSnooze = nullptr;

signals:
    void ShowRequested(const QByteArray& key);
    void SnoozeRequested(const QList<QByteArray>& keys);

protected:
    // As in a message box: Enter presses Show, the default button; Esc closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CloseWindow();
    void ShowCurrent();
    void SnoozeCurrent();
    void EnableButtons();
};

class DesktopNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifier)
public:
    // window: the program's main window, parent of the fallback window and source of the tray's icon.
    explicit DesktopNotifier(QWidget* window, QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // On: the notifications stay on screen until the user closes them (no expiry asked of the service,
    // tray messages without a time limit). Off: the desktop's own timeout.
    void SetPersistent(bool persistent) { m_persistent = persistent; }
    void Notify(const ReminderNotice& notice);

    // The fallback window, once one was needed; for tests.
    TDueRemindersWnd* DueRemindersWnd() const { return m_dueWnd; }

signals:
    // The user asked to see the entry of a notification.
    void ShowRequested(const QByteArray& key);
    // The user asked to be reminded of these entries again in five minutes.
    void SnoozeRequested(const QList<QByteArray>& keys);

private slots:
    // Signals of the notification service (connected by name, as Qt D-Bus requires).
    void ServiceActionInvoked(uint id, const QString& action);
    void ServiceNotificationClosed(uint id, uint reason);

private:
    void AskCapabilities();
    void Send(const ReminderNotice& notice);
    void Fallback(const ReminderNotice& notice);

    QWidget* m_window;
    bool m_persistent = false;
    QHash<uint, QList<QByteArray>> m_keys; // the notifications on screen and their entries
    bool m_listening = false;
    bool m_capabilitiesAsked = false;
    bool m_capabilitiesKnown = false;
    bool m_bodyMarkup = false;
    QList<ReminderNotice> m_waiting; // sent once the service's capabilities are known
    QSystemTrayIcon* m_tray = nullptr;
    QByteArray m_trayKey;
    TDueRemindersWnd* m_dueWnd = nullptr;
};
