// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/nowwatch.h"

#include <QDateTime>
#include <algorithm>

#include "ui/session/listsession.h"

namespace {

// The Julian day number of 1970-01-01, where the entries' day count starts.
constexpr qint64 JulianDayOfEpoch = 2440588;
constexpr int MillisecondsPerMinute = 60000;

} // namespace

ClockMinute LocalClockMinute() {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toJulianDay() - JulianDayOfEpoch, now.time().hour() * 60 + now.time().minute()};
}

NowWatch::NowWatch(const ListSession& session, QObject* parent)
    : QObject(parent), m_entries(session.Entries()) {
    // Rows move with every insertion and removal; the rows on air are found again, which reads only
    // the lines of two days.
    connect(&session, &ListSession::Changed, this, &NowWatch::Refresh);
    m_minute.setSingleShot(true);
    m_minute.setTimerType(Qt::CoarseTimer);
    connect(&m_minute, &QTimer::timeout, this, [this] {
        Refresh();
        WaitForNextMinute();
    });
    Refresh();
    WaitForNextMinute();
}

void NowWatch::WaitForNextMinute() {
    const int past = QTime::currentTime().msecsSinceStartOfDay() % MillisecondsPerMinute;
    m_minute.start(MillisecondsPerMinute - past + 50);
}

void NowWatch::SetClock(std::function<ClockMinute()> clock) {
    m_clock = std::move(clock);
    Refresh();
}

bool NowWatch::IsOnAir(int row) const {
    return std::binary_search(m_rows.begin(), m_rows.end(), row);
}

QString NowWatch::Description(int row) const {
    return IsOnAir(row) ? QStringLiteral("on air now") : QString();
}

int NowWatch::FirstRowFromNow() const {
    return ::FirstRowFromNow(m_entries, m_clock());
}

void NowWatch::Refresh() {
    std::vector<int> rows = OnAirRows(m_entries, m_clock());
    if (rows != m_rows) {
        m_rows = std::move(rows);
        emit Changed();
    }
}

QColor OnAirColor(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(0x7C, 0xE0, 0x7C)
                                                           : QColor(0x00, 0x6E, 0x1E);
}
