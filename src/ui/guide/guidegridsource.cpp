// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidegridsource.h"

#include "exchange/guideimport.h"
#include "exchange/guidestanding.h"

GuideGridSource::GuideGridSource(const Guide& guide, const std::vector<QString>& channelNames,
                                 const std::vector<QString>& titles, GuideStandings& standings,
                                 std::function<QString(int)> ruleName)
    : m_guide(guide), m_channelNames(channelNames), m_titles(titles), m_standings(standings),
      m_ruleName(std::move(ruleName)) {}

void GuideGridSource::Rebuild() {
    std::vector<GridSpan> spans;
    std::vector<int> rowOf;
    spans.reserve(m_guide.Programmes.size());
    rowOf.reserve(m_guide.Programmes.size());
    for (const GuideProgramme& programme : m_guide.Programmes) {
        spans.push_back({programme.Start, programme.HasStop ? programme.Stop : programme.Start});
        // A programme without a start or a channel has no place in the grid.
        rowOf.push_back(programme.HasStart ? programme.Channel : -1);
    }
    m_rows = ItemsByRow(spans, rowOf, static_cast<int>(m_guide.Channels.size()));
    m_chosen.assign(m_guide.Programmes.size(), true);
}

void GuideGridSource::SetChosen(const std::vector<int>& chosen) {
    m_chosen.assign(m_guide.Programmes.size(), false);
    for (const int programme : chosen) {
        if (programme >= 0 && programme < static_cast<int>(m_chosen.size())) {
            m_chosen[static_cast<std::size_t>(programme)] = true;
        }
    }
}

QString GuideGridSource::RowName(int row) const {
    return row >= 0 && row < static_cast<int>(m_channelNames.size())
               ? m_channelNames[static_cast<std::size_t>(row)]
               : QString();
}

std::span<const int> GuideGridSource::ItemsOf(int row) const {
    return m_rows[static_cast<std::size_t>(row)];
}

GridSpan GuideGridSource::SpanOf(int item) const {
    const GuideProgramme& programme = m_guide.Programmes[static_cast<std::size_t>(item)];
    return {programme.Start, programme.HasStop ? programme.Stop : programme.Start};
}

QString GuideGridSource::Title(int item) const {
    return m_titles[static_cast<std::size_t>(item)];
}

QString GuideGridSource::SubTitle(int item) const {
    return CleanGuideText(m_guide.Programmes[static_cast<std::size_t>(item)].SubTitle);
}

GridItemLook GuideGridSource::LookOf(int item) const {
    const ProgrammeStanding& standing = m_standings.Of(item);
    GridItemLook look;
    look.InList = standing.InList;
    look.ClashText = standing.InList ? QString() : standing.Clash;
    look.RuleName = m_ruleName ? m_ruleName(item) : QString();
    look.Matches =
        item >= 0 && item < static_cast<int>(m_chosen.size()) && m_chosen[static_cast<std::size_t>(item)];
    return look;
}
