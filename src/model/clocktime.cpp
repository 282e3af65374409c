// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clocktime.h"

#include <algorithm>

namespace {

// Converts between clock texts and minutes since midnight, for shifting a time and for showing a
// duration. Both calculations parse their input first and wrap the result at one day.
constexpr std::int32_t MinutesPerDay = 1440;
constexpr std::int16_t LongestDurationShown = 999;

ShortText TwoDigits(std::int32_t value) {
    ShortText digits;
    ValueToText(static_cast<std::uint16_t>(value), digits, 10, 2);
    return digits;
}

} // namespace

// On failure minutes keeps its old value. 24:00 is accepted as 1440, the end of the day, but 24:01
// is refused.
bool ParseClockTime(ShortText text, std::int16_t& minutes) {
    // Read by position: the separator in column 3 is never looked at.
    const ShortText hourField = MidChars(text, 1, 2);
    const ShortText minuteField = MidChars(text, 4, 2);
    if (hourField == ShortText("  ") || minuteField == ShortText("  ")) {
        return false;
    }
    const std::int16_t hour = TextToValue(hourField, 10);
    const std::int16_t minute = TextToValue(minuteField, 10);
    const bool valid = (hour <= 23 && minute <= 59) || (hour == 24 && minute == 0);
    if (valid) {
        minutes = static_cast<std::int16_t>(hour * 60 + minute);
    }
    return valid;
}

bool IsClockTime(ShortText text) {
    std::int16_t minutes = 0;
    return ParseClockTime(text, minutes);
}

bool AddMinutes(ShortText fromTime, std::int16_t count, ShortText& result) {
    std::int16_t from = 0;
    if (!ParseClockTime(fromTime, from)) {
        result = ShortText();
        return false;
    }
    // Counts that reach back before midnight wrap into the day before rather than giving a
    // negative hour.
    std::int32_t t = (static_cast<std::int32_t>(from) + count) % MinutesPerDay;
    // The remainder keeps the sign of a negative sum: 00:10 with -30 gives -20, then 1420, shown
    // as 23:40. 24:00 with 0 comes out as 00:00.
    if (t < 0) {
        t += MinutesPerDay;
    }
    result = TwoDigits(t / 60);
    AppendChar(result, ':');
    AppendChars(result, TwoDigits(t % 60), 2);
    return true;
}

ShortText DurationText(ShortText fromTime, ShortText toTime) {
    std::int16_t from = 0;
    std::int16_t to = 0;
    std::int32_t d = 0;
    if (ParseClockTime(fromTime, from) && ParseClockTime(toTime, to)) {
        d = to - from;
        // From 23:30 to 00:15 is 15 - 1410 = -1395, plus 1440 makes 45.
        if (d < 0) {
            d += MinutesPerDay; // the broadcast runs past midnight
        }
        d = std::min<std::int32_t>(d, LongestDurationShown);
    }
    ShortText text;
    // Equal times and unreadable ones both leave d at 0 and give three blanks; 00:00 to 24:00 is
    // capped at 999, keeping the text within three columns.
    if (d <= 0) {
        FillText(text, ' ', 3);
    } else {
        ValueToTextBlankFill(static_cast<std::uint16_t>(d), text, 10, 3);
    }
    return text;
}
