// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of an entry list in their order, for comparing with what a test expects.

#include <string>
#include <vector>

#include "model/entrylist.h"

using Lines = std::vector<std::string>;

inline Lines AllLines(const EntryList& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.emplace_back(list.LineView(i));
    }
    return lines;
}
