// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidemerge.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace {

// The channels named in a line before it is shortened.
constexpr std::size_t EmptyNamed = 5;

} // namespace

void GuideEnds::Take(const Guide& read, const GuideProgramme& programme) {
    if (programme.Channel < 0 || !(programme.HasStart || programme.HasStop)) {
        return;
    }
    const std::int64_t end = programme.HasStop ? programme.Stop : programme.Start;
    std::int64_t& last = ByChannel[read.Channels[static_cast<std::size_t>(programme.Channel)].Id];
    last = std::max(last, end);
}

void AddGuide(CombinedGuide& combined, Guide&& guide, const GuideEnds& ends) {
    std::unordered_map<std::string, int> known;
    for (std::size_t i = 0; i < combined.Whole.Channels.size(); ++i) {
        known.emplace(combined.Whole.Channels[i].Id, static_cast<int>(i));
    }
    // Where each of the guide's channels goes; -1: an earlier source has it.
    std::vector<int> target(guide.Channels.size(), -1);
    for (std::size_t i = 0; i < guide.Channels.size(); ++i) {
        GuideChannel& channel = guide.Channels[i];
        if (known.contains(channel.Id)) {
            continue;
        }
        target[i] = static_cast<int>(combined.Whole.Channels.size());
        known.emplace(channel.Id, target[i]);
        if (const auto end = ends.ByChannel.find(channel.Id); end != ends.ByChannel.end()) {
            combined.Ends.ByChannel[channel.Id] = end->second;
        }
        combined.Whole.Channels.push_back(std::move(channel));
    }
    for (GuideProgramme& programme : guide.Programmes) {
        if (programme.Channel >= 0 && target[static_cast<std::size_t>(programme.Channel)] >= 0) {
            programme.Channel = target[static_cast<std::size_t>(programme.Channel)];
            combined.Whole.Programmes.push_back(std::move(programme));
        }
    }
}

GuideCoverage CoverageOf(const CombinedGuide& combined) {
    GuideCoverage coverage;
    coverage.Channels = static_cast<int>(combined.Whole.Channels.size());
    for (const GuideChannel& channel : combined.Whole.Channels) {
        const auto end = combined.Ends.ByChannel.find(channel.Id);
        if (end == combined.Ends.ByChannel.end()) {
            coverage.Empty.push_back(channel.Id);
            continue;
        }
        coverage.Until = coverage.Covered == 0 ? end->second : std::min(coverage.Until, end->second);
        ++coverage.Covered;
    }
    return coverage;
}

QString GuideCoverageLine(const GuideCoverage& coverage) {
    if (coverage.Covered == 0) {
        return coverage.Channels == 0
                   ? QStringLiteral("No guide")
                   : QStringLiteral("No programmes in the guide's %1 channels").arg(coverage.Channels);
    }
    QString line = QStringLiteral("Guide until ") +
                   QLocale::c().toString(QDateTime::fromSecsSinceEpoch(coverage.Until).toLocalTime(),
                                         QStringLiteral("ddd HH:mm")) +
                   QStringLiteral(" for %1 of %2 channels").arg(coverage.Covered).arg(coverage.Channels);
    if (!coverage.Empty.empty()) {
        QStringList named;
        for (std::size_t i = 0; i < std::min(EmptyNamed, coverage.Empty.size()); ++i) {
            named << QString::fromStdString(coverage.Empty[i]);
        }
        if (coverage.Empty.size() > EmptyNamed) {
            named << QStringLiteral("...");
        }
        line += QStringLiteral("; %1 %2 empty (%3)")
                    .arg(coverage.Empty.size())
                    .arg(coverage.Empty.size() == 1 ? QStringLiteral("channel") : QStringLiteral("channels"))
                    .arg(named.join(QStringLiteral(", ")));
    }
    return line;
}
