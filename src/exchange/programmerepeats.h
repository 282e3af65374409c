// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A guide that repeats one programme over and over costs one programme: the programmes kept so far,
// filed by all that an import makes of them, so that the same one again is counted in the first.

#include <vector>

#include "exchange/xmltvreader.h"
#include "model/hashchains.h"

// The same in all that an import reads of it: its channel, times, texts, episode, repeat mark and
// Class; its description aside.
bool IsSameProgramme(const GuideProgramme& a, const GuideProgramme& b);

class ProgrammeRepeats {
public:
    // When programme is the same as one filed of kept, that one's Repeats counts it and the answer is
    // true; else it is filed as kept's next programme, which the caller then keeps, and the answer
    // is false.
    bool Merge(std::vector<GuideProgramme>& kept, const GuideProgramme& programme);

private:
    HashChains m_filed; // indexes into kept by a hash of the programme
};
