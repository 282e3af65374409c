// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the date typed into an entry dialog can exist: what is filled in of it must name a real month
// and a day that month has; a blank year, month or day is allowed.

#include "support/shorttext.h"

// text: "yyyy-mm-dd" as the date field gives it, ten characters; year, month and day each digits or
// blanks (a one-digit month or day with a leading blank). False for a month outside 1-12, day 0, a day
// the month does not have (with a blank year February has 29), or a text of another form.
bool IsPossibleDate(ShortText text);
