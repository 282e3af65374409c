// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the clashes of recordings in step with the entry list as the list model reports its changes,
// and words them for the list's accessible description, the entry dialogs and the status line.

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <string>
#include <vector>

#include "model/entrylist.h"
#include "model/overlaps.h"
#include "support/shorttext.h"

class QAbstractItemModel;

class OverlapWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlapWatch)
public:
    // Follows model, whose rows are the lines of entries; connect it before any view, so that a view
    // that repaints at once already finds the rows' clashes.
    OverlapWatch(const EntryList& entries, const QAbstractItemModel& model, QObject* parent = nullptr);

    int Recorders() const { return m_overlaps.Recorders(); }
    void SetRecorders(int recorders);

    bool IsOverlapping(int row) const { return m_overlaps.IsOverlapping(row); }
    int Count() const { return m_overlaps.Count(); }
    int NextOverlapping(int afterRow) const { return m_overlaps.NextOverlapping(afterRow); }

    // "overlaps 20:15-21:45 ARD Tatort; 21:00-22:00 ZDF Krimi"; empty for a row that does not clash.
    QString Description(int row) const;
    // "Overlaps with 20:15-21:45 ARD Tatort and 2 more" for a line as a dialog would insert it, the row
    // exclude left out (-1: none); empty when it would not clash.
    QString DialogText(ShortText line, int exclude) const;
    // "2 recordings overlap"; empty when none does.
    QString StatusText() const;

signals:
    // The clashes may have changed.
    void Changed();

private:
    // "20:15-21:45 ARD Tatort", with the date in front when it is not the date of the entry it clashes with.
    QString EntryText(int row, ShortText besideLine) const;

    const EntryList& m_entries;
    Overlaps m_overlaps;
    std::vector<std::string> m_removing;
};

// The colour in which clashes are shown: dark red on a light background, light red on a dark one.
QColor OverlapColor(const QPalette& palette);
