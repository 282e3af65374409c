// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/programmemodel.h"

#include <QTextDocument>

#include "exchange/guideimport.h"
#include "exchange/guidestanding.h"
#include "exchange/guidetime.h"

GuideProgrammeModel::GuideProgrammeModel(const Guide& guide, const std::vector<QString>& channelNames,
                                         const std::vector<QString>& titles, GuideStandings& standings,
                                         QObject* parent)
    : QAbstractTableModel(parent), m_guide(guide), m_channelNames(channelNames), m_titles(titles),
      m_standings(standings) {}

int GuideProgrammeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GuideProgrammeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GuideProgrammeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::AccessibleDescriptionRole || (role == Qt::ToolTipRole && index.column() == ListColumn)) {
        return StandingText(Programme(index.row()));
    }
    if (role == Qt::ForegroundRole && index.column() == ListColumn &&
        !m_standings.Of(Programme(index.row())).Clash.isEmpty()) {
        return m_clashColour;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    // A tooltip reads text that looks like markup as markup: the guide's text goes escaped.
    const QString text = Text(index);
    return role == Qt::ToolTipRole ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString GuideProgrammeModel::Text(const QModelIndex& index) const {
    const GuideProgramme& programme = m_guide.Programmes[static_cast<std::size_t>(Programme(index.row()))];
    switch (index.column()) {
    case DateColumn: {
        QString date;
        QString time;
        return LocalDateAndTime(programme.Start, date, time) ? date : QString();
    }
    case TimeColumn: {
        QString date;
        QString from;
        QString to;
        LocalDateAndTime(programme.Start, date, from);
        if (programme.HasStop) {
            LocalDateAndTime(programme.Stop, date, to);
        }
        return from + QLatin1Char('-') + to;
    }
    case ChannelColumn:
        return programme.Channel >= 0 ? m_channelNames[static_cast<std::size_t>(programme.Channel)]
                                      : QString();
    case TitleColumn:
        return m_titles[static_cast<std::size_t>(Programme(index.row()))];
    case RuleColumn:
        return m_ruleName ? m_ruleName(Programme(index.row())) : QString();
    case SubTitleColumn:
        return CleanGuideText(programme.SubTitle);
    case EpisodeColumn:
        return QString::fromUtf8(programme.Episode.data(), static_cast<qsizetype>(programme.Episode.size()));
    default: {
        const ProgrammeStanding& standing = m_standings.Of(Programme(index.row()));
        return standing.InList             ? QStringLiteral("in list")
               : !standing.Clash.isEmpty() ? QStringLiteral("clash")
                                           : QString();
    }
    }
}

QString GuideProgrammeModel::StandingText(int programme) const {
    const ProgrammeStanding& standing = m_standings.Of(programme);
    return standing.InList ? QStringLiteral("Already in the list") : standing.Clash;
}

QVariant GuideProgrammeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const Headers[] = {"Date",      "Time",    "Channel", "Title",
                                          "Sub-title", "Episode", "Rule",    "List"};
    return QString::fromLatin1(Headers[section]);
}

void GuideProgrammeModel::SetRows(std::vector<int> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void GuideProgrammeModel::StandingsChanged(const QColor& clashColour) {
    m_clashColour = clashColour;
    if (!m_rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
}

void GuideProgrammeModel::RuleNamesChanged() {
    if (!m_rows.empty()) {
        emit dataChanged(index(0, RuleColumn), index(rowCount() - 1, RuleColumn));
    }
}
