// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the entries on air now in step with the clock (each minute) and with the entry list as its
// session reports changes, for the list's mark, its accessible description and Go to now.

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QTimer>
#include <functional>
#include <vector>

#include "model/entrylist.h"
#include "model/onair.h"

class ListSession;

// The machine's local clock to the minute.
ClockMinute LocalClockMinute();

class NowWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NowWatch)
public:
    // Follows the session's list.
    explicit NowWatch(const ListSession& session, QObject* parent = nullptr);

    // The clock the watch reads (the local clock unless a test sets another); the rows follow at once.
    void SetClock(std::function<ClockMinute()> clock);
    bool IsOnAir(int row) const;
    // "on air now" for a row on air, else empty.
    QString Description(int row) const;
    // The row Go to now makes the current one (see FirstRowFromNow); -1 for an empty list.
    int FirstRowFromNow() const;
    // Reads the clock and finds the rows on air again; Changed when they are other rows than before.
    void Refresh();

signals:
    void Changed();

private:
    void WaitForNextMinute();

    const EntryList& m_entries;
    std::function<ClockMinute()> m_clock = LocalClockMinute;
    std::vector<int> m_rows;
    QTimer m_minute;
};

// The colour of the mark: dark green on a light background, light green on a dark one.
QColor OnAirColor(const QPalette& palette);
