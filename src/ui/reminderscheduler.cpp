#include "ui/reminderscheduler.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QWidget>
#include <algorithm>

#include "core/cp1252.h"
#include "model/channeltable.h"
#include "model/entryline.h"
#include "platform/desktopnotifier.h"
#include "ui/listhost.h"

namespace {

// The timer never waits longer than this, so that a clock set anew, a change of time zone or a wake
// from sleep (while which the timer's own clock stands still) is noticed within it: each wake-up plans
// afresh from the wall clock.
constexpr qint64 LongestWaitMs = 15000;

} // namespace

ReminderScheduler::ReminderScheduler(ListHost& host, const ReminderOptions& options)
    : QObject(&host.HostWindow()), m_host(host), m_notifier(new DesktopNotifier(&host.HostWindow(), this)),
      m_options(options) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderScheduler::Plan);
    connect(m_notifier, &DesktopNotifier::ShowRequested, this, &ReminderScheduler::ShowEntry);
    // Every change of the list comes through the list model's signals.
    const QAbstractItemModel* model = &host.ListModel();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ReminderScheduler::PlanSoon);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ReminderScheduler::PlanSoon);
    connect(model, &QAbstractItemModel::modelReset, this, &ReminderScheduler::PlanSoon);
    PlanSoon();
}

void ReminderScheduler::SetOptions(const ReminderOptions& options) {
    m_options = options;
    PlanSoon();
}

void ReminderScheduler::PlanSoon() {
    // Once the change is complete; several changes in a row are planned for once.
    m_timer.start(0);
}

void ReminderScheduler::Plan() {
    RefreshSystemZone();
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const ReminderPlan plan =
        PlanReminders(m_host.Entries(), m_options, nowMs / 1000, SystemUtcOffsetAt, m_reminded);
    for (const DueReminder& due : plan.Due) {
        m_reminded.insert(due.Line);
        const ShortText channel = EntryChannelOf(ShortText(due.Line));
        const ShortText description =
            IsEmptyText(channel) ? ShortText() : ChannelDescrOf(LookupChannel(channel, m_host.Channels()));
        m_notifier->Notify(FromWindows1252(ReminderSummary(due.Line)),
                           FromWindows1252(ReminderBody(due.Line, due.MinutesLeft, description.View())),
                           QByteArray::fromStdString(due.Line));
    }
    m_nextUtc = plan.NextUtc;
    if (!m_options.Enabled) {
        return;
    }
    const qint64 wait =
        m_nextUtc ? std::clamp<qint64>(*m_nextUtc * 1000 - nowMs, 0, LongestWaitMs) : LongestWaitMs;
    m_timer.start(static_cast<int>(wait));
}

void ReminderScheduler::ShowEntry(const QByteArray& line) {
    QWidget& window = m_host.HostWindow();
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    const int row = m_host.Entries().Find(std::string_view(line.constData(), line.size()));
    if (row >= 0) {
        m_host.SelectRow(row);
        m_host.UpdateCommands();
    }
}
