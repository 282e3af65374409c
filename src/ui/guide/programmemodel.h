// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide window's table of programmes: one row for each programme its choices let through, with
// the watch rule that takes it and how it stands to the list.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "exchange/xmltvreader.h"

class GuideStandings;

enum GuideColumn {
    DateColumn,
    TimeColumn,
    ChannelColumn,
    TitleColumn,
    SubTitleColumn,
    EpisodeColumn,
    RuleColumn,
    ListColumn,
    ColumnCount
};

// The programmes the choices let through, one row each: date, start-end, channel, title, sub-title,
// episode ("S05E12"), the watch rule that takes it, and whether the list has it already ("in list") or it
// would clash with a recording ("clash"), which a screen reader reads as the row's description.
class GuideProgrammeModel final : public QAbstractTableModel {
    Q_DISABLE_COPY_MOVE(GuideProgrammeModel)
public:
    GuideProgrammeModel(const Guide& guide, const std::vector<QString>& channelNames,
                        const std::vector<QString>& titles, GuideStandings& standings, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString Text(const QModelIndex& index) const;
    // "Already in the list", or what the programme would clash with as a recording; empty for neither.
    QString StandingText(int programme) const;

    void SetRows(std::vector<int> rows);
    int Programme(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    const std::vector<int>& Rows() const { return m_rows; }
    // The standings were worked out anew (the list changed).
    void StandingsChanged(const QColor& clashColour);
    // The name of the watch rule that takes a programme, shown in its column.
    void SetRuleNames(std::function<QString(int programme)> ruleName) { m_ruleName = std::move(ruleName); }
    void RuleNamesChanged();

private:
    const Guide& m_guide;
    const std::vector<QString>& m_channelNames;
    const std::vector<QString>& m_titles;
    GuideStandings& m_standings;
    std::vector<int> m_rows;
    QColor m_clashColour;
    std::function<QString(int)> m_ruleName;
};
