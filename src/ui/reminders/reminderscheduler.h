// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reminders while the program runs: follows the session's entry list, plans with the reminder
// planner, waits with one timer for the next reminder and sends the due ones as desktop notifications,
// one for the entries that start in the same minute. Only the copy of the program in charge of the data
// file reminds; the others count what falls due meanwhile as reminded (by that copy), so that one taking
// over reminds from then on. "Show" on a notification brings the window up with the first entry
// selected; "Remind again in 5 minutes" brings the same broadcasts back unless they are over by then.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/reminders.h"

class DesktopNotifier;
class InstanceBus;
class ListSession;

class ReminderScheduler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderScheduler)
public:
    // Plans once the event loop runs. options: those the settings file holds at start; instance tells
    // whether this copy is in charge of the data file.
    ReminderScheduler(ListSession& session, const ReminderOptions& options, const InstanceBus& instance);

    const ReminderOptions& Options() const { return m_options; }
    // Takes new options (the Reminders dialog's) and plans again.
    void SetOptions(const ReminderOptions& options);
    DesktopNotifier& Notifier() const { return *m_notifier; }
    // Raises the window and selects the entry line, when it is still in the list.
    void ShowEntry(const QByteArray& line);
    // The planned time of the next reminder (seconds since 1970 UTC), for tests.
    std::optional<std::int64_t> NextUtc() const { return m_nextUtc; }
    // The wall clock, milliseconds since 1970 UTC; tests move it on. Plans again.
    using Clock = std::function<std::int64_t()>;
    void SetClock(Clock clock);

private:
    struct Snoozed {
        std::int64_t AtUtc;
        std::vector<std::string> Lines;
    };
    void PlanSoon();
    void Plan();
    void Remind(const std::vector<DueReminder>& due, std::int64_t nowUtc);
    void Snooze(const QList<QByteArray>& lines);

    ListSession& m_session;
    const InstanceBus& m_instance;
    DesktopNotifier* m_notifier;
    Clock m_clock;
    QTimer m_timer;
    ReminderOptions m_options;
    RemindedLines m_reminded;
    std::vector<Snoozed> m_snoozed; // in the order asked
    std::optional<std::int64_t> m_nextUtc;
};
