// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time texts of TV guides: "YYYYMMDDhhmmss" or a leading part of it, optionally followed by a
// numeric offset or a zone name; and their conversion to the machine's local date and clock time.

#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

// A zone's offset from UTC at a moment, remembered for the span between the zone's changes around the
// last moment asked: a guide's programmes, a week of them, then cost one look into the zone's rules.
class ZoneOffsets {
public:
    explicit ZoneOffsets(QTimeZone zone) : m_zone(std::move(zone)) {}
    // Seconds to add to the moment for the zone's clock time, as QDateTime in the zone has it.
    int OffsetAt(std::int64_t utcSeconds);

private:
    QTimeZone m_zone;
    std::int64_t m_from = 0; // the span [m_from, m_until) of moments with m_offset; empty at first
    std::int64_t m_until = 0;
    int m_offset = 0;
};
