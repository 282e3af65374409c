#pragma once
// Desktop notifications: the freedesktop notification service on the session bus, with a "Show" action
// that hands back the key the notification was sent with. Where no service answers, the message goes to
// the system tray where there is one, else to a small window of the program's own that lists the due
// reminders; never a modal box.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QSystemTrayIcon;

inline constexpr const char* NotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* NotificationsInterface = "org.freedesktop.Notifications";

// The window that lists due reminders when the desktop has neither a notification service nor a tray.
class TDueRemindersWnd final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDueRemindersWnd)
public:
    explicit TDueRemindersWnd(QWidget* parent = nullptr);
    void AddReminder(const QString& summary, const QString& body, const QByteArray& key);
    QListWidget* List = nullptr;

signals:
    void ShowRequested(const QByteArray& key);

private:
    void ShowCurrent();
};

class DesktopNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifier)
public:
    // window: the program's main window, parent of the fallback window and source of the tray's icon.
    explicit DesktopNotifier(QWidget* window, QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // summary is plain text; body too (it is escaped where the service reads markup).
    void Notify(const QString& summary, const QString& body, const QByteArray& key);

    // The fallback window, once one was needed; for tests.
    TDueRemindersWnd* DueRemindersWnd() const { return m_dueWnd; }

signals:
    // The user asked to see the entry of a notification.
    void ShowRequested(const QByteArray& key);

private slots:
    // Signals of the notification service (connected by name, as Qt D-Bus requires).
    void ServiceActionInvoked(uint id, const QString& action);
    void ServiceNotificationClosed(uint id, uint reason);

private:
    struct Pending {
        QString Summary;
        QString Body;
        QByteArray Key;
    };
    void AskCapabilities();
    void Send(const Pending& reminder);
    void Fallback(const Pending& reminder);

    QWidget* m_window;
    QHash<uint, QByteArray> m_keys; // the notifications on screen and their entries
    bool m_listening = false;
    bool m_capabilitiesAsked = false;
    bool m_capabilitiesKnown = false;
    bool m_bodyMarkup = false;
    QList<Pending> m_waiting; // sent once the service's capabilities are known
    QSystemTrayIcon* m_tray = nullptr;
    QByteArray m_trayKey;
    TDueRemindersWnd* m_dueWnd = nullptr;
};
