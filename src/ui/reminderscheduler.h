#pragma once
// Reminders while the program runs: follows the main window's entry list, plans with the reminder
// planner, waits with one timer for the next reminder and sends the due ones as desktop notifications.
// "Show" on a notification brings the window up with the entry selected.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <optional>

#include "model/reminders.h"

class DesktopNotifier;
class TMainWnd;

class ReminderScheduler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderScheduler)
public:
    // Reads the options from the settings file and plans once the event loop runs.
    // options: those the settings file holds at start.
    ReminderScheduler(TMainWnd& window, const ReminderOptions& options);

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

    TMainWnd& m_window;
    DesktopNotifier* m_notifier;
    QTimer m_timer;
    ReminderOptions m_options;
    RemindedLines m_reminded;
    std::optional<std::int64_t> m_nextUtc;
};
