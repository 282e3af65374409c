// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time texts of TV guides: "YYYYMMDDhhmmss" or a leading part of it, optionally followed by a
// numeric offset or a zone name; and their conversion to the machine's local date and clock time.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

// Seconds since 1970-01-01 00:00 UTC of a guide time text; nothing when the text is not one. A text
// without a zone is UTC.
std::optional<std::int64_t> ParseGuideTime(std::string_view text);

// The local date "yyyy-mm-dd" and clock time "hh:mm" (seconds dropped) of a moment, in the machine's
// time zone (QTimeZone::systemTimeZone()); false for a moment whose local year has no four digits.
bool LocalDateAndTime(std::int64_t utcSeconds, QString& date, QString& time);
// The local day of a moment as a Julian day number, in the same time zone.
std::int64_t LocalJulianDay(std::int64_t utcSeconds);
// The local day of a moment as a Julian day number and its local clock time in minutes after midnight.
void LocalDayAndMinute(std::int64_t utcSeconds, std::int64_t& julianDay, int& minute);
