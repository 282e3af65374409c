// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identifiers an import makes for the channels the table lacks, in the form the channel editor
// takes (a letter, two digits and an optional letter, such as K12): the first letter of the channel's
// name and the next free number, so that every channel made can be changed in the editor.

#include <QString>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "support/shorttext.h"

// The letter a made identifier starts with: the first letter of the name with its accents dropped, in
// upper case ("3sat" S, "Ökö" O); A for a name without a Latin letter ("123").
char ChannelIdentLetter(const QString& name);

// The identifiers in use and those made here; every one made is clear of all of them.
class ChannelIdentMaker {
public:
    // An identifier in use (a channel line's, an entry's); letter case and trailing blanks aside.
    void Reserve(std::string_view ident);
    // The first free of the name's letter with 01 to 99 ("D01"), then with 01 to 99 and A to Z after
    // ("D01A" ... "D99Z"), then the same for the other letters; reserved at once. Empty only when all
    // 69,498 identifiers of that form are in use.
    ShortText Make(const QString& name);

private:
    bool MakeFor(char letter, std::string& ident);
    std::set<std::string> m_inUse; // upper case, trailing blanks removed
    // Per letter, where in its order (D01 ... D99, D01A ... D99Z) the first free one may be: what lies
    // before it is in use, and identifiers are only ever added, so a guide of many new channels costs
    // one pass over each letter's identifiers, not one for each channel.
    std::array<int, 26> m_firstFree{};
};
