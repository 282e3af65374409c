// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datesearch.h"

int FindFirstNotLess(const EntryList& entries, ShortText date) {
    // The list is in fold order, not in byte order, so only a scan gives the first such line.
    const int count = entries.Count();
    for (int i = 0; i < count; ++i) {
        if (entries.LineView(i) >= date.View()) {
            return i;
        }
    }
    return count - 1;
}

int FindNextMatching(const EntryList& entries, int from, ShortText date) {
    const int count = entries.Count();
    for (int i = from < 0 ? 0 : from + 1; i < count; ++i) {
        if (entries.LineView(i).starts_with(date.View())) {
            return i;
        }
    }
    return -1;
}
