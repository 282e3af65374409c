// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several sources' guides as one guide: the channels of all of them, a channel named by two sources
// taken from the first; and how far the whole guide reaches on each channel.

#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/xmltvreader.h"

// The last end of each channel's programmes, noted while a guide is read: a reader's filter sees every
// programme, kept or not, so the coverage of a guide read for a few programmes is known all the same.
struct GuideEnds {
    std::unordered_map<std::string, std::int64_t> ByChannel;
    void Take(const Guide& read, const GuideProgramme& programme);
};

struct CombinedGuide {
    Guide Whole;
    GuideEnds Ends;
};

// Adds the guide of the next source: its channels not yet in combined, with their programmes.
void AddGuide(CombinedGuide& combined, Guide&& guide, const GuideEnds& ends);

struct GuideCoverage {
    int Channels = 0;
    int Covered = 0;                // channels with a programme
    std::int64_t Until = 0;         // the earliest of the covered channels' last ends, UTC; 0 when none
    std::vector<std::string> Empty; // ids of the channels without a programme, in guide order
};

GuideCoverage CoverageOf(const CombinedGuide& combined);
// "Guide until Sat 17:00 for 22 of 24 channels; 2 channels empty (ch07, ch19)", in local time.
QString GuideCoverageLine(const GuideCoverage& coverage);
