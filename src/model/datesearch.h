// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding entries by date text in the sorted entry list.

#include "model/entrylist.h"
#include "support/shorttext.h"

// The first line not less than date in byte order; the last line when every line is less; -1 when empty.
int FindFirstNotLess(const EntryList& entries, ShortText date);
// The first line after position from (-1: from the top) whose first Length(date) bytes equal date; -1 when
// none.
int FindNextMatching(const EntryList& entries, int from, ShortText date);
