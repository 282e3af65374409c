// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry list as an iCalendar file (RFC 5545) for desktop and phone calendars: one event per entry,
// its local date and times converted to UTC with the machine's time zone.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ChannelTable;
class EntryList;
class SafeFile;
struct ReminderOptions;

// Which entries are written, and the alarm they carry.
struct CalendarExportOptions {
    bool FromToday = false;  // only entries dated today or later
    bool RecordOnly = false; // only entries marked "+"
    // A display alarm this many minutes before the start of each event whose record mark AlarmMarks
    // holds ("+", "-", "?"; any other mark counts as "?"); none when empty.
    std::optional<int> AlarmMinutesBefore;
    std::string AlarmMarks = "+-?";
};

// The alarm of the reminder options: the same minutes before the start for the entries they remind
// of; none when reminders are off.
void TakeReminderAlarm(CalendarExportOptions& options, const ReminderOptions& reminders);

struct CalendarExportCounts {
    int Exported = 0;
    // Chosen entries whose date or start time is blank or not valid, or whose times fall outside the
    // years 1 to 3000 that libical can write.
    int Skipped = 0;
};

// A local wall-clock time of the zone as a UTC time, by the rules of iCalendar: a time that the change
// to summer time skips counts with the offset before the change (02:30 on the spring night is 01:30
// UTC in Berlin, the moment a clock that was not put forward shows 02:30); a time that the change back
// repeats is its first occurrence (02:30 on the autumn night is 00:30 UTC in Berlin, still summer time).
QDateTime WallClockToUtc(QDate date, int minutesOfDay, const QTimeZone& zone);

// The calendar's lines before its events, and its last line (CR LF, UTF-8).
std::string CalendarHeadText();
inline constexpr std::string_view CalendarEndText = "END:VCALENDAR\r\n";

// Makes the event of each chosen entry, in list order, and hands it to take with its UID (the SHA-1 of
// the entry line, its order among equal lines and "@zorv": the same in every export); stamp: DTSTAMP.
CalendarExportCounts
ForEachCalendarEvent(const EntryList& entries, const ChannelTable& channels,
                     const CalendarExportOptions& options, QDate today, const QDateTime& stamp,
                     const std::function<void(const std::string& uid, const std::string& event)>& take);

// The calendar, lines ended by CR LF, UTF-8, handed to write piece by piece (its head, then an event
// at a time, then its end), so that what it holds is bounded by the list, not by the calendar. today:
// the date "from today on" counts from; stamp: the time of the export (DTSTAMP). Times are converted
// with QTimeZone::systemTimeZone().
CalendarExportCounts WriteCalendarTo(const EntryList& entries, const ChannelTable& channels,
                                     const CalendarExportOptions& options, QDate today,
                                     const QDateTime& stamp,
                                     const std::function<void(std::string_view)>& write);
// The whole calendar of WriteCalendarTo as one text.
std::string MakeCalendarText(const EntryList& entries, const ChannelTable& channels,
                             const CalendarExportOptions& options, QDate today, const QDateTime& stamp,
                             CalendarExportCounts& counts);

// Writes the calendar for today and now through the one writer of files (safefile). Throws Failure
// with the reason; the file is then untouched.
CalendarExportCounts WriteCalendarFile(const std::string& path, const EntryList& entries,
                                       const ChannelTable& channels, const CalendarExportOptions& options);

// The calendar for today and now written into a file being replaced, for a caller that decides by the
// counts whether to commit it. Throws as SafeFile::Write.
CalendarExportCounts WriteCalendarInto(SafeFile& file, const EntryList& entries, const ChannelTable& channels,
                                       const CalendarExportOptions& options);

// Throws Failure "The calendar file would replace the data file <path>" when the calendar file is the
// data file or the channel file a load of it reads (by the file itself, whatever the name says), and
// "Cannot write file <path>: is not a regular file" for a device, a named pipe or a folder.
void CheckCalendarFile(const std::string& calendarFile, const std::string& dataFile);

// A list most of whose entries cannot become events is not what the user meant to export or publish
// (another file, or one that lost its dates): throws Failure "more than half the entries skipped: 7 of
// 9 have no valid date or start time; " and outcome ("week.ics not written").
void RefuseMostlySkipped(const CalendarExportCounts& counts, const std::string& outcome);

// "12 entries exported", with " to week.ics" when a file name is given, and ", 1 skipped" when some
// were skipped or withSkipped asks for it always.
QString ExportSummaryText(const CalendarExportCounts& counts, bool withSkipped = false,
                          const QString& fileName = QString());
