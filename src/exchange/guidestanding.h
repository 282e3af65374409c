// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each programme of a guide stands to the list: already in it (as an import would add it, its
// record mark aside), or clashing, were it recorded, with the recordings marked "+". Worked out when
// first asked for and kept until the list is given again.

#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

#include "exchange/guideimport.h"

struct ProgrammeStanding {
    bool InList = false;
    QString Clash; // what it would clash with, as the list words it; empty when nothing
};

class GuideStandings {
public:
    // The clashes of an entry line marked "+" as the list words them ("Overlaps with ..."); empty for none.
    using ClashTextOf = std::function<QString(ShortText line)>;

    explicit GuideStandings(const Guide& guide);
    ~GuideStandings();
    GuideStandings(const GuideStandings&) = delete;
    GuideStandings& operator=(const GuideStandings&) = delete;

    // The list the programmes are held against from now on (the guide may have changed too); what was
    // worked out before goes. The three must outlive the next call or Forget.
    void Against(const ChannelTable& channels, const EntryList& entries, ClashTextOf clashText);
    // Nothing to hold against until the next Against (the guide is being replaced).
    void Forget();
    // The standing of a programme (an index into the guide's programmes); none for one without a list.
    const ProgrammeStanding& Of(int programme);

private:
    const Guide& m_guide;
    const EntryList* m_entries = nullptr;
    ClashTextOf m_clashText;
    std::unique_ptr<GuideChannelMap> m_channels;
    std::unordered_map<int, ProgrammeStanding> m_known;
    ProgrammeStanding m_none;
};
