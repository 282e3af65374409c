// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a freshly loaded list opens: at today, not years back at its first entry.

#include "model/entrylist.h"
#include "support/shorttext.h"

class QListView;

// Today as an entry's date (YYYY-MM-DD), the date a new entry starts with; empty when the clock is unknown.
ShortText TodayText();

// Scrolls the list, without selecting anything, so that the first entry of today or later is its top
// row; when every entry lies in the past, the list shows its end. The row at the top becomes the
// current one, so that the first arrow key selects a row the user sees. Nothing happens for an empty
// list or an unknown today.
void ScrollToToday(QListView& list, const EntryList& entries, ShortText today);

// Go to now: the row becomes the list's top row, its current one and the one selected, so that Enter
// changes it and a screen reader reads it. Nothing happens for a row outside the list.
void ShowRowAtTop(QListView& list, int row);
