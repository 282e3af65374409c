// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide's programmes as the grid shows them: a row a guide channel, how each stands to the list, the
// rule that takes it, and whether the window's choices let it through.

#include <QString>
#include <functional>
#include <vector>

#include "exchange/xmltvreader.h"
#include "ui/guide/programmegrid.h"

class GuideStandings;

class GuideGridSource final : public GridSource {
public:
    GuideGridSource(const Guide& guide, const std::vector<QString>& channelNames,
                    const std::vector<QString>& titles, GuideStandings& standings,
                    std::function<QString(int programme)> ruleName);

    // The guide was replaced: its programmes by channel anew, all of them let through.
    void Rebuild();
    // The programmes the choices let through (indexes into the guide's programmes); the others are dimmed.
    void SetChosen(const std::vector<int>& chosen);

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    QString RowName(int row) const override;
    std::span<const int> ItemsOf(int row) const override;
    int ItemCount() const override { return static_cast<int>(m_guide.Programmes.size()); }
    GridSpan SpanOf(int item) const override;
    QString Title(int item) const override;
    QString SubTitle(int item) const override;
    GridItemLook LookOf(int item) const override;

private:
    const Guide& m_guide;
    const std::vector<QString>& m_channelNames;
    const std::vector<QString>& m_titles;
    GuideStandings& m_standings;
    std::function<QString(int)> m_ruleName;
    std::vector<std::vector<int>> m_rows;
    std::vector<bool> m_chosen;
};
