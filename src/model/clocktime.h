// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clock times "hh:mm" read by position, and the three-character duration text.

#include <cstdint>

#include "support/shorttext.h"

// True for a valid clock time (00:00..23:59 or 24:00); minutes is then set, otherwise left untouched.
bool ParseClockTime(ShortText text, std::int16_t& minutes);
bool IsClockTime(ShortText text);
// Advances a clock time, wrapping past midnight; false and an empty result for an invalid from-time.
bool AddMinutes(ShortText fromTime, std::int16_t count, ShortText& result);
// 1..999 minutes right-aligned in three characters, or three blanks.
ShortText DurationText(ShortText fromTime, ShortText toTime);
