// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/programmefilter.h"

#include <algorithm>

#include "exchange/guideimport.h"

namespace {

bool Holds(const std::string& guideText, const QString& text) {
    return !guideText.empty() && CleanGuideText(guideText).contains(text, Qt::CaseInsensitive);
}

} // namespace

std::vector<int> ChosenProgrammes(const Guide& guide, const std::vector<std::int32_t>& days,
                                  const std::vector<QString>& titles, const ProgrammeChoice& choice) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
        const GuideProgramme& programme = guide.Programmes[i];
        if (!programme.HasStart) {
            continue;
        }
        if ((choice.Channel >= 0 && programme.Channel != choice.Channel) ||
            (choice.Day && days[i] != *choice.Day)) {
            continue;
        }
        if (!choice.TitleFilter.isEmpty() && !titles[i].contains(choice.TitleFilter, Qt::CaseInsensitive) &&
            !(choice.InDescriptions &&
              (Holds(programme.SubTitle, choice.TitleFilter) || Holds(programme.Desc, choice.TitleFilter)))) {
            continue;
        }
        rows.push_back(static_cast<int>(i));
    }
    const auto& programmes = guide.Programmes;
    std::stable_sort(rows.begin(), rows.end(), [&programmes](int a, int b) {
        const GuideProgramme& pa = programmes[static_cast<std::size_t>(a)];
        const GuideProgramme& pb = programmes[static_cast<std::size_t>(b)];
        return pa.Start != pb.Start ? pa.Start < pb.Start : pa.Channel < pb.Channel;
    });
    return rows;
}

QString MatchSummary(const Guide& guide, const std::vector<int>& rows, const QString& dayName) {
    std::vector<int> channels;
    for (const int row : rows) {
        channels.push_back(guide.Programmes[static_cast<std::size_t>(row)].Channel);
    }
    std::sort(channels.begin(), channels.end());
    const auto channelCount = std::unique(channels.begin(), channels.end()) - channels.begin();
    return QString::number(rows.size()) +
           (rows.size() == 1 ? QStringLiteral(" programme matches on ")
                             : QStringLiteral(" programmes match on ")) +
           QString::number(channelCount) +
           (channelCount == 1 ? QStringLiteral(" channel, ") : QStringLiteral(" channels, ")) +
           (dayName.isEmpty() ? QStringLiteral("all days") : dayName);
}

std::vector<std::int32_t> GuideDays(const Guide& guide, const std::vector<std::int32_t>& days) {
    std::vector<std::int32_t> list;
    for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
        if (guide.Programmes[i].HasStart) {
            list.push_back(days[i]);
        }
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}
