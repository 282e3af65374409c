// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reminders/reminderscheduler.h"

#include <QDateTime>
#include <algorithm>

#include "core/cp1252.h"
#include "model/channeltable.h"
#include "model/entryline.h"
#include "model/remindergroups.h"
#include "platform/bringtofront.h"
#include "platform/desktopnotifier.h"
#include "platform/instancebus.h"
#include "ui/session/listsession.h"

namespace {

// The timer never waits longer than this, so that a clock set anew, a change of time zone or a wake
// from sleep (while which the timer's own clock stands still) is noticed within it: each wake-up plans
// afresh from the wall clock.
constexpr qint64 LongestWaitMs = 15000;

} // namespace

ReminderScheduler::ReminderScheduler(ListSession& session, const ReminderOptions& options,
                                     const InstanceBus& instance)
    : QObject(&session.Window()), m_session(session), m_instance(instance),
      m_notifier(new DesktopNotifier(&session.Window(), this)), m_clock(&QDateTime::currentMSecsSinceEpoch),
      m_options(options) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_notifier->SetPersistent(m_options.Persistent);
    connect(&m_timer, &QTimer::timeout, this, &ReminderScheduler::Plan);
    connect(m_notifier, &DesktopNotifier::ShowRequested, this, &ReminderScheduler::ShowEntry);
    connect(m_notifier, &DesktopNotifier::SnoozeRequested, this, &ReminderScheduler::Snooze);
    connect(&instance, &InstanceBus::InChargeChanged, this, &ReminderScheduler::PlanSoon);
    // What falls due while the copy in charge answers is counted as reminded, by a plan made then.
    connect(&instance, &InstanceBus::RemindedElsewhereChanged, this, &ReminderScheduler::PlanSoon);
    connect(&session, &ListSession::Changed, this, &ReminderScheduler::PlanSoon);
    PlanSoon();
}

void ReminderScheduler::SetOptions(const ReminderOptions& options) {
    m_options = options;
    m_notifier->SetPersistent(options.Persistent);
    PlanSoon();
}

void ReminderScheduler::SetClock(Clock clock) {
    m_clock = std::move(clock);
    PlanSoon();
}

void ReminderScheduler::PlanSoon() {
    // Once the change is complete; several changes in a row are planned for once.
    m_timer.start(0);
}

void ReminderScheduler::Plan() {
    RefreshSystemZone();
    const std::int64_t nowMs = m_clock();
    const std::int64_t nowUtc = nowMs / 1000;
    const ReminderPlan plan =
        PlanReminders(m_session.Entries(), m_options, nowUtc, SystemUtcOffsetAt, m_reminded);
    // A copy not in charge of its file leaves the reminders to the one that is, and counts them as
    // reminded; behind a program that reminds of nothing they are left for this copy, should it take
    // over before they start.
    const bool inCharge = m_instance.InCharge();
    if (inCharge || m_instance.RemindedElsewhere()) {
        for (const DueReminder& due : plan.Due) {
            m_reminded.insert(due.Line);
        }
    }
    if (inCharge) {
        Remind(plan.Due, nowUtc);
    }
    if (!m_options.Enabled) {
        m_snoozed.clear();
    }
    m_nextUtc = plan.NextUtc;
    for (auto snoozed = m_snoozed.begin(); snoozed != m_snoozed.end();) {
        if (snoozed->AtUtc > nowUtc) {
            m_nextUtc = m_nextUtc ? std::min(*m_nextUtc, snoozed->AtUtc) : snoozed->AtUtc;
            ++snoozed;
            continue;
        }
        if (inCharge) {
            Remind(RemindAgain(m_session.Entries(), snoozed->Lines, nowUtc, SystemUtcOffsetAt), nowUtc);
        }
        snoozed = m_snoozed.erase(snoozed);
    }
    if (!m_options.Enabled) {
        return;
    }
    const qint64 wait =
        m_nextUtc ? std::clamp<qint64>(*m_nextUtc * 1000 - nowMs, 0, LongestWaitMs) : LongestWaitMs;
    m_timer.start(static_cast<int>(wait));
}

void ReminderScheduler::Remind(const std::vector<DueReminder>& due, std::int64_t nowUtc) {
    for (const ReminderGroup& group : GroupByStart(due)) {
        const ShortText channel = EntryChannelOf(ShortText(group.front().Line));
        const ShortText description =
            IsEmptyText(channel) ? ShortText() : ChannelDescrOf(LookupChannel(channel, m_session.Channels()));
        const ReminderTexts texts = GroupTexts(group, description.View());
        std::vector<std::string> lines;
        QList<QByteArray> keys;
        for (const DueReminder& reminder : group) {
            lines.push_back(reminder.Line);
            keys.append(QByteArray::fromStdString(reminder.Line));
        }
        // Offered only when one of them would still come again.
        const bool canSnooze =
            !RemindAgain(m_session.Entries(), lines, nowUtc + SnoozeSeconds, SystemUtcOffsetAt).empty();
        m_notifier->Notify({FromWindows1252(texts.Summary), FromWindows1252(texts.Body), keys, canSnooze});
    }
}

void ReminderScheduler::Snooze(const QList<QByteArray>& lines) {
    Snoozed snoozed{m_clock() / 1000 + SnoozeSeconds, {}};
    for (const QByteArray& line : lines) {
        snoozed.Lines.push_back(line.toStdString());
    }
    m_snoozed.push_back(std::move(snoozed));
    PlanSoon();
}

void ReminderScheduler::ShowEntry(const QByteArray& line) {
    BringToFront(m_session.Window());
    const int row = m_session.Entries().Find(std::string_view(line.constData(), line.size()));
    if (row >= 0) {
        m_session.SelectRow(row);
    }
}
