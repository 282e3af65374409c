// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/programmerepeats.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace {

std::size_t HashOf(const GuideProgramme& programme) {
    const std::hash<std::string_view> text;
    const std::hash<std::int64_t> number;
    std::size_t hash = number(programme.Start);
    for (const std::size_t part :
         {number(programme.Stop),
          number((std::int64_t{programme.Channel} << 8) | (programme.HasStart ? 4 : 0) |
                 (programme.HasStop ? 2 : 0) | (programme.PreviouslyShown ? 1 : 0)),
          number(programme.Class), text(programme.Title), text(programme.SubTitle),
          text(programme.Episode)}) {
        hash = hash * 1000003 ^ part;
    }
    return hash;
}

} // namespace

bool IsSameProgramme(const GuideProgramme& a, const GuideProgramme& b) {
    return a.Start == b.Start && a.Stop == b.Stop && a.Channel == b.Channel && a.HasStart == b.HasStart &&
           a.HasStop == b.HasStop && a.PreviouslyShown == b.PreviouslyShown && a.Class == b.Class &&
           a.Title == b.Title && a.SubTitle == b.SubTitle && a.Episode == b.Episode;
}

bool ProgrammeRepeats::Merge(std::vector<GuideProgramme>& kept, const GuideProgramme& programme) {
    const std::size_t hash = HashOf(programme);
    GuideProgramme* same = nullptr;
    m_filed.Any(hash, [&](std::uint32_t at) {
        if (IsSameProgramme(kept[at], programme)) {
            same = &kept[at];
        }
        return same != nullptr;
    });
    if (same != nullptr) {
        ++same->Repeats;
        return true;
    }
    m_filed.Insert(static_cast<std::uint32_t>(kept.size()), hash);
    return false;
}
