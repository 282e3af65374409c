// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidetime.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cctype>
#include <cstdio>

#include "support/civildate.h"

namespace {

// Turns the time texts of TV guides into UTC seconds, and UTC seconds into the machine's local
// date and clock time. Parsing counts the leading digits, fills the parts that are missing, checks
// the ranges and works out the wall-clock seconds. What follows the digits then decides the shift:
// nothing, a numeric offset, an abbreviation from the table below, or a zone of the time zone
// database, tried in that order. The way back goes through one helper holding the system's time
// zone, so the local functions agree on which day a moment falls.
struct ZoneName {
    const char* Name;
    int OffsetMinutes;
};

// The abbreviations guide grabbers write. Ambiguous ones (IST, CST for China) take the meaning
// the XMLTV grabbers of their region use.
constexpr std::array<ZoneName, 38> ZoneNames = {{
    {"UTC", 0},     {"UT", 0},     {"GMT", 0},    {"Z", 0},      {"WET", 0},    {"WEST", 60},  {"BST", 60},
    {"IST", 60},    {"CET", 60},   {"CEST", 120}, {"MET", 60},   {"MEST", 120}, {"MEZ", 60},   {"MESZ", 120},
    {"EET", 120},   {"EEST", 180}, {"MSK", 180},  {"AST", -240}, {"ADT", -180}, {"EST", -300}, {"EDT", -240},
    {"CST", -360},  {"CDT", -300}, {"MST", -420}, {"MDT", -360}, {"PST", -480}, {"PDT", -420}, {"AKST", -540},
    {"AKDT", -480}, {"HST", -600}, {"AEST", 600}, {"AEDT", 660}, {"ACST", 570}, {"ACDT", 630}, {"AWST", 480},
    {"JST", 540},   {"NZST", 720}, {"NZDT", 780},
}};

// Reads exactly count digits and no sign or blank. A text that ends too early fails instead of
// being read past its end. On failure value holds what was read so far, so it counts only when the
// result is true.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// A numeric offset: "+hhmm", "+hh:mm" or "+hh".
bool ParseOffset(std::string_view zone, int& minutes) {
    // Looks at the first character unchecked, so the zone must not be empty; the caller has
    // already seen a sign there.
    const int sign = zone[0] == '-' ? -1 : 1;
    int hours = 0;
    int mins = 0;
    // The length picks the form, and the empty branches only accept it. Each call of Digits starts
    // its value again from zero, so nothing is left over from a form that did not fit.
    if (zone.size() == 5 && Digits(zone, 1, 2, hours) && Digits(zone, 3, 2, mins)) {
    } else if (zone.size() == 6 && zone[3] == ':' && Digits(zone, 1, 2, hours) && Digits(zone, 4, 2, mins)) {
    } else if (zone.size() == 3 && Digits(zone, 1, 2, hours)) {
    } else {
        return false;
    }
    if (hours > 14 || mins > 59) {
        return false;
    }
    // The sign covers the minutes too: "-0330" is -(3 * 60 + 30) = -210.
    minutes = sign * (hours * 60 + mins);
    return true;
}

} // namespace

std::optional<std::int64_t> ParseGuideTime(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        ++digits;
    }
    // After the year every part has two digits, so an odd count means one is cut in half. "2024"
    // and "202403" pass, "20240" does not.
    if (digits < 4 || digits > 14 || digits % 2 != 0) {
        return std::nullopt;
    }
    // Parts that are missing are the start of the month, the day or the hour.
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The results of Digits are not looked at here and below, as the digits were counted above.
    Digits(text, 0, 4, year);
    if (digits >= 6) {
        Digits(text, 4, 2, month);
    }
    if (digits >= 8) {
        Digits(text, 6, 2, day);
    }
    if (digits >= 10) {
        Digits(text, 8, 2, hour);
    }
    if (digits >= 12) {
        Digits(text, 10, 2, minute);
    }
    if (digits >= 14) {
        Digits(text, 12, 2, second);
    }
    // The month is tested before DaysInMonth is asked about it. Second 60 is let through for leap
    // seconds and counted as 59 below.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60) {
        return std::nullopt;
    }
    std::string_view zone = text.substr(digits);
    while (!zone.empty() && (zone.front() == ' ' || zone.front() == '\t')) {
        zone.remove_prefix(1);
    }
    while (!zone.empty() && (zone.back() == ' ' || zone.back() == '\t')) {
        zone.remove_suffix(1);
    }
    const std::int64_t wallSeconds =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + (second == 60 ? 59 : second);
    if (zone.empty()) {
        return wallSeconds;
    }
    if (zone.front() == '+' || zone.front() == '-') {
        int minutes = 0;
        if (!ParseOffset(zone, minutes)) {
            return std::nullopt;
        }
        // An offset says how far the clock is ahead of UTC, so it is taken away: 12:00 with
        // "+0200" is 10:00 UTC.
        return wallSeconds - minutes * 60;
    }
    for (const ZoneName& name : ZoneNames) {
        const std::string_view known(name.Name);
        // Only the guide's letters are raised to upper case, so names in the table must be written
        // in capitals.
        if (known.size() == zone.size() &&
            std::equal(known.begin(), known.end(), zone.begin(),
                       [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
            return wallSeconds - name.OffsetMinutes * 60;
        }
    }
    // A zone of the time zone database ("Europe/Berlin"), with its daylight-saving rules; only an
    // area and a place, as other texts would be taken for rule strings of their own.
    if (zone.find('/') == std::string_view::npos) {
        return std::nullopt;
    }
    for (const char c : zone) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' && c != '+') {
            return std::nullopt;
        }
    }
    const QTimeZone named(QByteArray(zone.data(), static_cast<qsizetype>(zone.size())));
    if (!named.isValid()) {
        return std::nullopt;
    }
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second == 60 ? 59 : second), named);
    if (!local.isValid()) {
        return std::nullopt;
    }
    return local.toSecsSinceEpoch();
}

int ZoneOffsets::OffsetAt(std::int64_t utcSeconds) {
    if (utcSeconds >= m_from && utcSeconds < m_until) {
        return m_offset;
    }
    const QDateTime at = QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc());
    m_offset = QDateTime::fromSecsSinceEpoch(utcSeconds, m_zone).offsetFromUtc();
    constexpr std::int64_t Always = std::numeric_limits<std::int64_t>::max();
    if (!m_zone.hasTransitions()) {
        // A zone without a list of its changes: one offset for ever, else none remembered.
        const bool fixed = !m_zone.hasDaylightTime();
        m_from = fixed ? -Always : 0;
        m_until = fixed ? Always : 0;
        return m_offset;
    }
    // The change at or before the moment and the first one after it.
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData next = m_zone.nextTransition(at);
    m_from = previous.atUtc.isValid() ? previous.atUtc.toSecsSinceEpoch() : -Always;
    m_until = next.atUtc.isValid() ? next.atUtc.toSecsSinceEpoch() : Always;
    if (m_from > utcSeconds || m_until <= utcSeconds) {
        m_from = m_until = 0; // changes that do not frame the moment: nothing remembered
    }
    return m_offset;
}

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t JulianDayOf1970 = 2440588;
// Moments beyond some thirty thousand years go the long way, as QDateTime has them.
constexpr std::int64_t ArithmeticRange = std::int64_t{1} << 40;

QDateTime LocalMoment(std::int64_t utcSeconds) {
    // Asked once a thread: each answer reads the zone's rules afresh.
    thread_local const QTimeZone system = QTimeZone::systemTimeZone();
    return QDateTime::fromSecsSinceEpoch(utcSeconds, system);
}

// The machine's clock time of a moment in seconds since 1970 as if it were UTC; false for a moment
// out of the arithmetic's range.
bool LocalSeconds(std::int64_t utcSeconds, std::int64_t& local) {
    if (utcSeconds < -ArithmeticRange || utcSeconds > ArithmeticRange) {
        return false;
    }
    thread_local ZoneOffsets system(QTimeZone::systemTimeZone());
    local = utcSeconds + system.OffsetAt(utcSeconds);
    return true;
}

} // namespace

std::int64_t LocalJulianDay(std::int64_t utcSeconds) {
    std::int64_t local = 0;
    if (!LocalSeconds(utcSeconds, local)) {
        return LocalMoment(utcSeconds).date().toJulianDay();
    }
    return FloorDiv(local, SecondsPerDay) + JulianDayOf1970;
}

void LocalDayAndMinute(std::int64_t utcSeconds, std::int64_t& julianDay, int& minute) {
    std::int64_t local = 0;
    if (!LocalSeconds(utcSeconds, local)) {
        const QDateTime moment = LocalMoment(utcSeconds);
        julianDay = moment.date().toJulianDay();
        minute = moment.time().hour() * 60 + moment.time().minute();
        return;
    }
    const std::int64_t days = FloorDiv(local, SecondsPerDay);
    julianDay = days + JulianDayOf1970;
    minute = static_cast<int>((local - days * SecondsPerDay) / 60);
}

bool LocalDateAndTime(std::int64_t utcSeconds, QString& date, QString& time) {
    std::int64_t local = 0;
    if (!LocalSeconds(utcSeconds, local)) {
        return false; // its local year is far beyond four digits
    }
    const std::int64_t days = FloorDiv(local, SecondsPerDay);
    const CivilDay day = CivilFromDays(days);
    if (day.Year < 1000 || day.Year > 9999) {
        return false;
    }
    const int minutes = static_cast<int>((local - days * SecondsPerDay) / 60);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(day.Year), day.Month, day.Day);
    date = QString::fromLatin1(text, 10);
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    time = QString::fromLatin1(text, 5);
    return true;
}
