// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/calendarexport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QTime>
#include <cstddef>
#include <functional>
#include <libical/ical.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "core/cp1252.h"
#include "model/channeltable.h"
#include "model/entryline.h"
#include "model/entrylist.h"
#include "model/entrytime.h"
#include "model/regularfile.h"
#include "model/reminders.h"
#include "model/safefile.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "zorvversion.h"

namespace {

constexpr const char* ProductId = "-//Zorv//Zorv " ZORV_VERSION "//EN";
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
constexpr qint64 JulianDayOf1970 = 2440588; // 1970-01-01

struct ComponentDeleter {
    void operator()(icalcomponent* component) const noexcept { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The component's text as libical writes it (folded, escaped, CR LF).
std::string ComponentText(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    if (text == nullptr) {
        throw Failure("Cannot write the calendar: " + std::string(icalerror_strerror(icalerrno)));
    }
    std::string written(text);
    icalmemory_free_buffer(text);
    // libical 3.0 folds a line that ends just at the folding width between its CR and its LF: CR, then
    // the fold (CR LF blank), then LF. Values never hold a CR of their own (control characters become
    // blanks before they get there), so that sequence is always this fold, and taking it out leaves the
    // line whole and no longer than the width.
    const std::string_view brokenEnd = "\r\r\n \n";
    for (std::size_t at = written.find(brokenEnd); at != std::string::npos;
         at = written.find(brokenEnd, at)) {
        written.replace(at, brokenEnd.size(), "\r\n");
    }
    return written;
}

// The UTC time field by field, as libical keeps it.
icaltimetype IcalUtc(const QDateTime& utc) {
    const QDate date = utc.date();
    const QTime time = utc.time();
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

// The years libical writes a time for; outside them it writes a zero time instead.
bool IsCalendarYear(const QDateTime& utc) {
    return utc.date().year() >= 1 && utc.date().year() <= 3000;
}

// Calendar text has no control characters other than the tab (line breaks would become "\n").
QByteArray CalendarText(std::string_view windows1252) {
    QString text = FromWindows1252(windows1252);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
    }
    return text.trimmed().toUtf8();
}

// "ARD Das Erste": the identifier and its description from the channel table; the identifier alone
// when the table does not know it; empty for an entry without a channel.
QByteArray LocationText(ShortText channel, const ChannelTable& channels) {
    const QByteArray ident = CalendarText(channel.View());
    if (ident.isEmpty()) {
        return {};
    }
    const ShortText line = LookupChannel(channel, channels);
    if (line == channel) {
        return ident;
    }
    const QByteArray description = CalendarText(ChannelDescrOf(line).View());
    return description.isEmpty() ? ident : ident + ' ' + description;
}

const char* MarkText(ShortText mark) {
    if (mark == ShortText("+")) {
        return "Record it";
    }
    if (mark == ShortText("-")) {
        return "Do not record";
    }
    return "Record: not decided";
}

// A hash of the line's own bytes and its place among equal lines: the same entry gets the same UID in
// every export, so a calendar that imports the file again replaces its events instead of doubling them.
QByteArray EntryUid(std::string_view line, int order) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(line.data(), static_cast<qsizetype>(line.size())), QCryptographicHash::Sha1);
    return hash.toHex() + '-' + QByteArray::number(order) + "@zorv";
}

// end: empty when the event has no end of its own.
std::string EventText(std::string_view lineBytes, const QByteArray& uid, const QDateTime& start,
                      const QDateTime& end, const ChannelTable& channels,
                      const CalendarExportOptions& options, const icaltimetype& stamp) {
    const ShortText line(lineBytes);

    const Component event(icalcomponent_new_vevent());
    icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(IcalUtc(start)));
    if (end.isValid()) {
        icalcomponent_add_property(event.get(), icalproperty_new_dtend(IcalUtc(end)));
    }
    const QByteArray title = CalendarText(EntryTitleOf(line).View());
    if (!title.isEmpty()) {
        icalcomponent_add_property(event.get(), icalproperty_new_summary(title.constData()));
    }
    const QByteArray location = LocationText(EntryChannelOf(line), channels);
    if (!location.isEmpty()) {
        icalcomponent_add_property(event.get(), icalproperty_new_location(location.constData()));
    }
    const ShortText mark = EntryMarkOf(line);
    icalcomponent_add_property(event.get(), icalproperty_new_description(MarkText(mark)));
    icalcomponent_add_property(event.get(), icalproperty_new_categories("Zorv"));
    const char markChar = mark == ShortText("+") || mark == ShortText("-") ? mark.View().front() : '?';
    if (options.AlarmMinutesBefore && options.AlarmMarks.find(markChar) != std::string::npos) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(
            alarm, icalproperty_new_trigger(icaltriggertype_from_int(-*options.AlarmMinutesBefore * 60)));
        icalcomponent_add_property(
            alarm, icalproperty_new_description(title.isEmpty() ? "Zorv" : title.constData()));
        icalcomponent_add_component(event.get(), alarm);
    }
    return ComponentText(event.get());
}

// True when both paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa;
    struct stat sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

QDateTime WallClockToUtc(QDate date, int minutesOfDay, const QTimeZone& zone) {
    // The wall-clock time counted as if it were UTC; subtracting the zone's offset gives the moment.
    const qint64 wall =
        QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() + qint64{minutesOfDay} * 60;
    const auto offsetAt = [&zone](qint64 utc) {
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc()));
    };
    // The offsets in force a day before and a day after cover the change of any one night; an offset
    // fits when the moment it gives has that offset.
    bool found = false;
    qint64 first = 0;
    for (const qint64 probe : {wall - SecondsPerDay, wall + SecondsPerDay}) {
        const int offset = offsetAt(probe);
        const qint64 utc = wall - offset;
        if (offsetAt(utc) == offset && (!found || utc < first)) {
            first = utc;
            found = true;
        }
    }
    if (!found) {
        // A skipped time: the offset before the change.
        first = wall - offsetAt(wall - SecondsPerDay);
    }
    return QDateTime::fromSecsSinceEpoch(first, QTimeZone::utc());
}

std::string CalendarHeadText() {
    const Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    std::string frame = ComponentText(calendar.get());
    // The events go before the calendar's last line.
    const std::size_t endAt = frame.rfind(CalendarEndText);
    if (endAt == std::string::npos) {
        throw Failure("Cannot write the calendar");
    }
    frame.resize(endAt);
    return frame;
}

CalendarExportCounts
ForEachCalendarEvent(const EntryList& entries, const ChannelTable& channels,
                     const CalendarExportOptions& options, QDate today, const QDateTime& stamp,
                     const std::function<void(const std::string& uid, const std::string& event)>& take) {
    CalendarExportCounts counts;
    const icaltimetype stampTime = IcalUtc(stamp.toUTC());
    const QTimeZone zone = QTimeZone::systemTimeZone();
    std::string_view previous;
    int order = 0;
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string_view lineBytes = entries.LineView(i);
        // Equal lines stand next to each other in the sorted list.
        order = (i > 0 && lineBytes == previous) ? order + 1 : 1;
        previous = lineBytes;
        const ShortText line(lineBytes);
        if (options.RecordOnly && EntryMarkOf(line) != ShortText("+")) {
            continue;
        }
        const std::optional<EntryTime> time = EntryTimeOf(lineBytes);
        if (!time) {
            ++counts.Skipped;
            continue;
        }
        const QDate date = QDate::fromJulianDay(time->Day + JulianDayOf1970);
        if (options.FromToday && date < today) {
            continue;
        }
        const QDateTime startUtc = WallClockToUtc(date, time->Start, zone);
        // An event without DTEND ends at its start (RFC 5545); a DTEND equal to DTSTART is not allowed
        // there, and calendar programs refuse such events: the entry time has no end then.
        const QDateTime endUtc = time->End ? WallClockToUtc(date, *time->End, zone) : QDateTime();
        if (!IsCalendarYear(startUtc) || (endUtc.isValid() && !IsCalendarYear(endUtc))) {
            ++counts.Skipped;
            continue;
        }
        const QByteArray uid = EntryUid(lineBytes, order);
        take(uid.toStdString(), EventText(lineBytes, uid, startUtc, endUtc, channels, options, stampTime));
        ++counts.Exported;
    }
    return counts;
}

CalendarExportCounts WriteCalendarTo(const EntryList& entries, const ChannelTable& channels,
                                     const CalendarExportOptions& options, QDate today,
                                     const QDateTime& stamp,
                                     const std::function<void(std::string_view)>& write) {
    // Each event is made, written and freed on its own, so that a long list never stands in memory as
    // libical's objects nor as calendar text.
    write(CalendarHeadText());
    const CalendarExportCounts counts =
        ForEachCalendarEvent(entries, channels, options, today, stamp,
                             [&write](const std::string&, const std::string& event) { write(event); });
    write(CalendarEndText);
    return counts;
}

std::string MakeCalendarText(const EntryList& entries, const ChannelTable& channels,
                             const CalendarExportOptions& options, QDate today, const QDateTime& stamp,
                             CalendarExportCounts& counts) {
    std::string text;
    counts = WriteCalendarTo(entries, channels, options, today, stamp,
                             [&text](std::string_view bytes) { text += bytes; });
    return text;
}

CalendarExportCounts WriteCalendarFile(const std::string& path, const EntryList& entries,
                                       const ChannelTable& channels, const CalendarExportOptions& options) {
    SafeFile file(path);
    const CalendarExportCounts counts = WriteCalendarInto(file, entries, channels, options);
    file.Commit();
    return counts;
}

CalendarExportCounts WriteCalendarInto(SafeFile& file, const EntryList& entries, const ChannelTable& channels,
                                       const CalendarExportOptions& options) {
    return WriteCalendarTo(entries, channels, options, QDate::currentDate(), QDateTime::currentDateTimeUtc(),
                           [&file](std::string_view bytes) { file.Write(bytes); });
}

void TakeReminderAlarm(CalendarExportOptions& options, const ReminderOptions& reminders) {
    options.AlarmMinutesBefore.reset();
    options.AlarmMarks.clear();
    if (!reminders.Enabled) {
        return;
    }
    options.AlarmMinutesBefore = reminders.MinutesBefore;
    for (const char mark : {'+', '-', '?'}) {
        if (RemindsMark(reminders, mark)) {
            options.AlarmMarks += mark;
        }
    }
}

void CheckCalendarFile(const std::string& calendarFile, const std::string& dataFile) {
    RefuseSpecialFile(calendarFile, "Cannot write file");
    if (dataFile.empty()) {
        return;
    }
    // The channel file that a load reads, which may differ from its name in letter case.
    if (SameFile(calendarFile, dataFile) ||
        (dataFile.size() <= ShortText::Capacity &&
         SameFile(calendarFile, ChannelFileOnDisk(ShortText(dataFile))))) {
        throw Failure("The calendar file would replace the data file " + dataFile);
    }
}

void RefuseMostlySkipped(const CalendarExportCounts& counts, const std::string& outcome) {
    if (counts.Skipped * 2 > counts.Exported + counts.Skipped) {
        throw Failure("more than half the entries skipped: " + std::to_string(counts.Skipped) + " of " +
                      std::to_string(counts.Exported + counts.Skipped) +
                      " have no valid date or start time; " + outcome);
    }
}

QString ExportSummaryText(const CalendarExportCounts& counts, bool withSkipped, const QString& fileName) {
    QString text = counts.Exported == 1 ? QStringLiteral("1 entry exported")
                                        : QStringLiteral("%1 entries exported").arg(counts.Exported);
    if (!fileName.isEmpty()) {
        text += QStringLiteral(" to ") + fileName;
    }
    if (withSkipped || counts.Skipped > 0) {
        text += QStringLiteral(", %1 skipped").arg(counts.Skipped);
    }
    return text;
}
