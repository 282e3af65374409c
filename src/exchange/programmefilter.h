// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programmes of a guide that the guide window's choices let through (a channel, a day and a text
// in the titles, or in the descriptions too, together), in the order they start, what the status line
// says of them, and the days a guide covers.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "exchange/xmltvreader.h"

struct ProgrammeChoice {
    // Not empty: the programmes whose title holds it (letter case ignored), or with InDescriptions
    // whose title, sub-title or description does.
    QString TitleFilter;
    bool InDescriptions = false;
    int Channel = -1;                // an index into the guide's channels; -1: every channel
    std::optional<std::int32_t> Day; // a local day (Julian day number); none: every day
};

// The indexes of the programmes with a start that the choice lets through, by start, then channel.
// days and titles hold each programme's local day and its title as shown.
std::vector<int> ChosenProgrammes(const Guide& guide, const std::vector<std::int32_t>& days,
                                  const std::vector<QString>& titles, const ProgrammeChoice& choice);

// "23 programmes match on 2 channels, Sat": how many programmes the rows are, on how many channels,
// and the day chosen ("all days" when dayName is empty).
QString MatchSummary(const Guide& guide, const std::vector<int>& rows, const QString& dayName);

// The days the programmes with a start begin on, each once, in order.
std::vector<std::int32_t> GuideDays(const Guide& guide, const std::vector<std::int32_t>& days);
