#pragma once
// Reminders while the program runs: follows the main window's entry list, plans with the reminder
// planner, waits with one timer for the next reminder and sends the due ones as desktop notifications.
// "Show" on a notification brings the window up with the entry selected.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "model/reminders.h"

class DesktopNotifier;
class ListHost;

class ReminderScheduler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderScheduler)
public:
    // Plans with options (those the settings file holds at start) once the event loop runs.
    ReminderScheduler(ListHost& host, const ReminderOptions& options);

    const ReminderOptions& Options() const { return m_options; }
    // Takes new options (the Reminders dialog's) and plans again.
    void SetOptions(const ReminderOptions& options);
    DesktopNotifier& Notifier() const { return *m_notifier; }
    // Raises the window and selects the entry line, when it is still in the list.
    void ShowEntry(const QByteArray& line);
    // The planned time of the next reminder (seconds since 1970 UTC), for tests.
    std::optional<std::int64_t> NextUtc() const { return m_nextUtc; }

private:
    void PlanSoon();
    void Plan();

    ListHost& m_host;
    DesktopNotifier* m_notifier;
    QTimer m_timer;
    ReminderOptions m_options;
    RemindedLines m_reminded;
    std::optional<std::int64_t> m_nextUtc;
};
