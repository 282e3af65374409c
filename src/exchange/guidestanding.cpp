// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidestanding.h"

// Tells for single programmes whether their entry is already in the list or clashes, and remembers
// each answer. Against sets what to compare with and must be called again after the list or the
// channels change, since known answers are not worked out anew. The list is held by pointer and
// must live until Forget or the next Against.
GuideStandings::GuideStandings(const Guide& guide) : m_guide(guide) {}

GuideStandings::~GuideStandings() = default;

void GuideStandings::Against(const ChannelTable& channels, const EntryList& entries, ClashTextOf clashText) {
    m_known.clear();
    m_entries = &entries;
    m_clashText = std::move(clashText);
    m_channels = std::make_unique<GuideChannelMap>(m_guide, channels, entries);
}

void GuideStandings::Forget() {
    m_known.clear();
    m_channels.reset();
    m_entries = nullptr;
    m_clashText = nullptr;
}

const ProgrammeStanding& GuideStandings::Of(int programme) {
    // Without a comparison set, or for an index outside the guide, nothing is worked out or
    // remembered.
    if (m_channels == nullptr || programme < 0 ||
        static_cast<std::size_t>(programme) >= m_guide.Programmes.size()) {
        return m_none;
    }
    if (const auto known = m_known.find(programme); known != m_known.end()) {
        return known->second;
    }
    ProgrammeStanding standing;
    const GuideProgramme& guideProgramme = m_guide.Programmes[static_cast<std::size_t>(programme)];
    ShortText line;
    // The mark does not affect the search in the list, but the clash function receives the line
    // marked "+".
    if (guideProgramme.Channel >= 0 &&
        MakeGuideEntry(guideProgramme, m_channels->IdentOf(guideProgramme.Channel), '+', line)) {
        standing.InList = IsEntryInList(line, *m_entries);
        // One in the list already is its own recording: it does not clash with itself.
        if (!standing.InList && m_clashText) {
            standing.Clash = m_clashText(line);
        }
    }
    return m_known.emplace(programme, std::move(standing)).first->second;
}
