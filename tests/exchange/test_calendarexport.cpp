// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar file: entries as events read back with libical field by field, in Berlin time with both
// daylight-saving nights, skipped entries, stable UIDs, the alarm, the choice of entries, the file.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <libical/ical.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange/calendarexport.h"
#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/reminders.h"
#include "support/failure.h"
#include "zorvversion.h"

using namespace Qt::StringLiterals;

namespace {

// What one VEVENT says, copied into Qt values so that it outlives the libical tree and QCOMPARE
// can print it. ParseEvents fills it. A text field stays empty when the event lacks the property,
// so a missing property and an empty one look the same here.
struct Event {
    QString Uid;
    QString Start; // "yyyy-MM-dd hh:mm" UTC
    QString End;   // empty when the event has no DTEND
    QString Summary;
    QString Location;
    QString Description;
    QString Categories;
    // No value means the event has no alarm, which differs from 0, an alarm at the very start.
    // Five minutes before is -300.
    std::optional<int> AlarmSeconds; // the trigger, relative to the start
    QString AlarmAction;
};

// Gives a libical time as comparable text. A null time becomes an empty string, and a time that is
// not in UTC becomes a text that equals no expected value, so the comparison in the test fails and
// shows why.
QString UtcText(icaltimetype t) {
    if (icaltime_is_null_time(t)) {
        return {};
    }
    // Every time is written in UTC ("Z"); one that is not would fail here.
    if (!icaltime_is_utc(t)) {
        return u"not UTC"_s;
    }
    // The seconds are dropped by the format, which loses nothing here because entries hold only
    // hours and minutes.
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet(t), QTimeZone::utc())
        .toString(u"yyyy-MM-dd hh:mm"_s);
}

// Reads the first property of the kind in libical's own text form, such as DISPLAY for an ACTION.
// The returned characters belong to libical and are copied into the QString, so there is nothing
// to free.
QString PropertyText(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p == nullptr ? QString() : QString::fromUtf8(icalproperty_get_value_as_string(p));
}

// The events of a calendar text, parsed by libical, in file order.
std::vector<Event> ParseEvents(const std::string& text) {
    // The caller owns the parsed tree, and each component and property pointer below points into
    // it. It must stay alive until the last event is copied, hence the single free after the loop.
    icalcomponent* calendar = icalcomponent_new_from_string(text.c_str());
    // Text that cannot be parsed reads as no events, so a test that expects events fails on their
    // number instead of on a null pointer.
    if (calendar == nullptr) {
        return {};
    }
    std::vector<Event> events;
    // The first/next calls keep their position inside the calendar component. The body looks only
    // into the event and its alarm, so it does not disturb that position.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e != nullptr;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Event event;
        event.Uid = QString::fromUtf8(icalcomponent_get_uid(e));
        event.Start = UtcText(icalcomponent_get_dtstart(e));
        // The property itself is asked for, so that an event written without DTEND keeps an empty
        // End. The rows with a blank or equal end depend on telling that case apart.
        if (icalproperty* end = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY)) {
            event.End = UtcText(icalproperty_get_dtend(end));
        }
        // A getter gives a null pointer when the event lacks the property. The lambda hides the
        // parameter of the same name, which is already parsed by now.
        const auto text = [](const char* value) {
            return value == nullptr ? QString() : QString::fromUtf8(value);
        };
        event.Summary = text(icalcomponent_get_summary(e));
        event.Location = text(icalcomponent_get_location(e));
        event.Description = text(icalcomponent_get_description(e));
        if (icalproperty* c = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY)) {
            event.Categories = text(icalproperty_get_categories(c));
        }
        // Only the first alarm of an event is read. Without one, AlarmSeconds keeps no value.
        if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
            // The trigger is a signed duration, so -PT5M becomes -300. An alarm without a trigger
            // gives -1, which no test expects because the expected values are whole minutes.
            event.AlarmSeconds =
                trigger == nullptr ? -1 : icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration);
            event.AlarmAction = PropertyText(alarm, ICAL_ACTION_PROPERTY);
        }
        events.push_back(event);
    }
    icalcomponent_free(calendar);
    return events;
}

// Both times are fixed so that no result depends on the machine's clock. Today is the limit for
// FromToday, and one entry in theChoiceOfEntries starts exactly on it. Stamp has its own date and
// non-zero seconds, so that it can be recognised in DTSTAMP.
const QDate Today(2026, 1, 1);
const QDateTime Stamp(QDate(2026, 1, 2), QTime(8, 30, 15), QTimeZone::utc());

// Runs the exporter with the fixed Today and Stamp. The default options give no alarm; tests that
// want one pass their own options. The counts come back through the reference, the calendar as the
// return value.
std::string Export(const EntryList& entries, const ChannelTable& channels, CalendarExportCounts& counts,
                   const CalendarExportOptions& options = {}) {
    return MakeCalendarText(entries, channels, options, Today, Stamp, counts);
}

// Adds each line in the order given and without checking it, so malformed and empty lines reach
// the exporter too. Letters outside ASCII must be Windows-1252 bytes, not UTF-8.
EntryList ListOf(const std::vector<std::string>& lines) {
    EntryList list;
    for (const std::string& line : lines) {
        list.Add(ShortText(line));
    }
    return list;
}

// Covers the ways a location is made: ARD has a long name and becomes "ARD Das Erste", ZDF has an
// empty one and stays "ZDF", and a short name missing from the table, such as K1, is used alone.
ChannelTable Channels() {
    ChannelTable channels;
    channels.Add(MakeChannelLine("ARD", "Das Erste"));
    channels.Add(MakeChannelLine("ZDF", ""));
    return channels;
}

// A long list with what the calendar text varies by: both daylight-saving nights, entries without an
// end or running past midnight, titles short and long (folded lines), accented letters, all three
// marks, channels known and unknown, equal lines and lines that cannot become events.
EntryList LongList(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const char* const channels[] = {"ARD ", "ZDF ", "3SAT", "    "};
    const char* const marks = "+-?";
    for (int i = 0; i < count; ++i) {
        char head[40];
        const unsigned day = next(365);
        const unsigned start = next(24 * 60);
        const unsigned length = next(5) == 0 ? 0 : 1 + next(300);
        const unsigned end = (start + length) % (24 * 60);
        const QDate date = QDate(2026, 1, 1).addDays(day);
        if (length == 0) {
            std::snprintf(head, sizeof head, "%04d-%02d-%02d %02u:%02u       ", date.year(), date.month(),
                          date.day(), start / 60, start % 60);
        } else {
            std::snprintf(head, sizeof head, "%04d-%02d-%02d %02u:%02u-%02u:%02u ", date.year(), date.month(),
                          date.day(), start / 60, start % 60, end / 60, end % 60);
        }
        std::string line = next(50) == 0 ? std::string("2026-13-40 25:00-26:00 ") : std::string(head);
        line += channels[next(4)];
        line += ' ';
        line += marks[next(3)];
        line += ' ';
        const unsigned words = 1 + next(next(10) == 0 ? 40 : 6);
        for (unsigned w = 0; w < words; ++w) {
            line += w == 0 ? "" : " ";
            line += next(7) == 0 ? "K\xe4se;,\\" : "Abend";
        }
        lines.push_back(line.substr(0, ShortText::Capacity));
        if (next(100) == 0) {
            lines.push_back(lines.back());
        }
    }
    EntryList list;
    list.Assign(std::move(lines));
    return list;
}

// Splits only at CR LF, so a lone CR or LF stays inside a line where the caller can find it. Text
// that ends with CR LF gives one empty string at the end.
QStringList Lines(const std::string& text) {
    return QString::fromUtf8(text).split(u"\r\n"_s);
}

} // namespace

class TestCalendarExport : public QObject {
    Q_OBJECT

private slots:
    // Each row is one entry line in Berlin time and the event expected from it, with start and end
    // in UTC. An empty end stands for an event without DTEND.
    void anEntryBecomesAnEventInUtc_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("description");
        // fromLatin1 maps each byte of the line to the character of the same number, which lets
        // the test turn it back into the same bytes. The summary is already a QString because it
        // can hold letters that Latin-1 lacks, such as the euro sign.
        const auto row = [](const char* name, const char* line, const char* start, const char* end,
                            const QString& summary, const char* location, const char* description) {
            QTest::newRow(name) << QString::fromLatin1(line) << QString::fromLatin1(start)
                                << QString::fromLatin1(end) << summary << QString::fromLatin1(location)
                                << QString::fromLatin1(description);
        };
        // Berlin: UTC+1 in winter, UTC+2 in summer; 2026-03-29 02:00 becomes 03:00, 2026-10-25 03:00
        // becomes 02:00.
        row("winter evening", "2026-02-14 20:15-21:45 ARD  + Evening concert", "2026-02-14 19:15",
            "2026-02-14 20:45", u"Evening concert"_s, "ARD Das Erste", "Record it");
        row("summer evening", "2026-07-01 20:15-22:00 ARD  - Evening news", "2026-07-01 18:15",
            "2026-07-01 20:00", u"Evening news"_s, "ARD Das Erste", "Do not record");
        // An end earlier than the start belongs to the next day: 01:00 on 15 February in Berlin is
        // 00:00 UTC. ZDF has no long name, so the location is the short name alone.
        row("past midnight", "2026-02-14 23:30-01:00 ZDF  ? Late film", "2026-02-14 22:30",
            "2026-02-15 00:00", u"Late film"_s, "ZDF", "Record: not decided");
        // 24:00 is midnight at the end of the entry's day, 23:00 UTC in winter. K1 is not in the
        // channel table and still gives a location.
        row("ends at 24:00", "2026-02-14 23:00-24:00 K1   ? Last hour", "2026-02-14 22:00",
            "2026-02-14 23:00", u"Last hour"_s, "K1", "Record: not decided");
        // The start is at UTC+1 and the end at UTC+2, so two hours on the clock are one hour of
        // real time: 00:30 to 01:30 UTC.
        row("spring night, across the change", "2026-03-29 01:30-03:30 ARD  + Long night", "2026-03-29 00:30",
            "2026-03-29 01:30", u"Long night"_s, "ARD Das Erste", "Record it");
        // 02:30 does not exist in this night. It is read with the winter offset, giving 01:30 UTC,
        // which Berlin clocks show as 03:30. The end at 04:00 already has the summer offset and
        // becomes 02:00 UTC.
        row("spring night, start in the skipped hour", "2026-03-29 02:30-04:00 ARD  + Skipped",
            "2026-03-29 01:30", "2026-03-29 02:00", u"Skipped"_s, "ARD Das Erste", "Record it");
        // The start is at UTC+2 and falls on the day before in UTC, the end is at UTC+1: three
        // hours on the clock last four.
        row("autumn night, across the change", "2026-10-25 01:00-04:00 ARD  + Long night", "2026-10-24 23:00",
            "2026-10-25 03:00", u"Long night"_s, "ARD Das Erste", "Record it");
        // 02:30 comes twice in this night. The first one, still at UTC+2, is 00:30 UTC; the second
        // would be 01:30.
        row("autumn night, the repeated hour is its first time", "2026-10-25 02:30-02:45 ARD  + Twice",
            "2026-10-25 00:30", "2026-10-25 00:45", u"Twice"_s, "ARD Das Erste", "Record it");
        row("blank end", "2026-05-01 12:00-  :   ARD  + No end", "2026-05-01 10:00", "", u"No end"_s,
            "ARD Das Erste", "Record it");
        // An end equal to the start counts as no end, not as an event of 24 hours, although an
        // earlier end moves to the next day.
        row("end equal to start", "2026-05-01 12:00-12:00 ARD  + Equal", "2026-05-01 10:00", "", u"Equal"_s,
            "ARD Das Erste", "Record it");
        // A blank may stand for the leading digit of month, day and hour, since the columns stay
        // in place. A short date without that padding is skipped, as
        // entriesWithoutADateOrStartAreSkippedAndCounted shows.
        row("blanks where the dialogs leave optional digits", "2026- 3- 5  9:30-10:00 ARD  + Morning",
            "2026-03-05 08:30", "2026-03-05 09:00", u"Morning"_s, "ARD Das Erste", "Record it");
        row("no channel", "2026-05-01 12:00-13:00      + Somewhere", "2026-05-01 10:00", "2026-05-01 11:00",
            u"Somewhere"_s, "", "Record it");
        // The bytes 80, 93 and 94 are the euro sign and the curly quotes in Windows-1252 but
        // control characters in Latin-1, so the row tells the two encodings apart. Commas,
        // semicolons and backslashes must survive the escaping in the calendar text.
        row("Windows-1252 letters, commas, semicolons, backslashes",
            "2026-05-01 12:00-13:00 ARD  + Caf\xe9, Cr\xe8me; a\\b \x80 \x93quoted\x94", "2026-05-01 10:00",
            "2026-05-01 11:00", u"Café, Crème; a\\b € “quoted”"_s, "ARD Das Erste", "Record it");
        // The leading blanks go, the tab stays, and the control character becomes a blank.
        row("a control character and leading blanks", "2026-05-01 12:00-13:00 ARD  +   Two\tcols\x01x",
            "2026-05-01 10:00", "2026-05-01 11:00", u"Two\tcols x"_s, "ARD Das Erste", "Record it");
    }
    void anEntryBecomesAnEventInUtc() {
        QFETCH(QString, line);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, summary);
        QFETCH(QString, location);
        QFETCH(QString, description);
        // Undoes the fromLatin1 of the row, so the exporter gets the bytes as written there.
        const QByteArray bytes = line.toLatin1();
        CalendarExportCounts counts;
        const std::vector<Event> events =
            ParseEvents(Export(ListOf({bytes.toStdString()}), Channels(), counts));
        QCOMPARE(counts.Exported, 1);
        QCOMPARE(counts.Skipped, 0);
        // The number is checked before front() is called, because a failed QCOMPARE leaves the
        // function and front() on an empty vector is undefined.
        QCOMPARE(events.size(), std::size_t{1});
        const Event& e = events.front();
        QCOMPARE(e.Start, start);
        QCOMPARE(e.End, end);
        QCOMPARE(e.Summary, summary);
        QCOMPARE(e.Location, location);
        QCOMPARE(e.Description, description);
        QCOMPARE(e.Categories, u"Zorv"_s);
        QVERIFY(e.Uid.endsWith(u"@zorv"_s));
        QVERIFY(!e.AlarmSeconds);
    }

    // The frame, CR LF line ends, no line longer than 75 bytes (a long title with letters of two UTF-8
    // bytes is folded by libical and read back whole), and the export's time as DTSTAMP.
    void theFileIsAValidCalendar() {
        const std::string title(200, '\xe4');
        CalendarExportCounts counts;
        const std::string text =
            Export(ListOf({"2026-05-01 12:00-13:00 ARD  + " + title}), Channels(), counts);
        QVERIFY(text.ends_with("END:VCALENDAR\r\n"));
        QCOMPARE(text.find('\n'), text.find("\r\n") + 1);
        QStringList lines = Lines(text);
        QCOMPARE(lines.takeLast(), QString());
        for (const QString& l : lines) {
            QVERIFY2(l.toUtf8().size() <= 75, qPrintable(l));
            QVERIFY(!l.contains(QLatin1Char('\n')) && !l.contains(QLatin1Char('\r')));
        }
        QCOMPARE(lines.first(), u"BEGIN:VCALENDAR"_s);
        QVERIFY(lines.contains(u"VERSION:2.0"_s));
        QVERIFY(lines.contains(u"CALSCALE:GREGORIAN"_s));
        QVERIFY(lines.contains(QStringLiteral("PRODID:-//Zorv//Zorv " ZORV_VERSION "//EN")));
        QVERIFY(lines.contains(u"DTSTAMP:20260102T083015Z"_s));
        const std::vector<Event> events = ParseEvents(text);
        QCOMPARE(events.size(), std::size_t{1});
        QCOMPARE(events.front().Summary, QString(200, QChar(0xe4)));
    }

    // Every title length, across several folding widths: each line ends with CR LF and holds no other CR
    // or LF, none is longer than 75 bytes, and the title reads back whole.
    void titlesOfEveryLengthFoldCleanly() {
        // One letter takes one byte in UTF-8 and the other two. Growing the title by one letter at
        // a time moves the fold through its positions, including those where a two-byte letter
        // meets the limit.
        for (const char letter : {'a', '\xe4'}) {
            for (std::size_t length = 1; length <= 225; ++length) {
                const std::string title(length, letter);
                CalendarExportCounts counts;
                const std::string text =
                    Export(ListOf({"2026-05-01 12:00-13:00 ARD  + " + title}), Channels(), counts);
                // Walks the raw bytes from one CR LF to the next, with start on the first byte
                // after the last break found.
                std::size_t start = 0;
                for (std::size_t end = text.find("\r\n"); end != std::string::npos;
                     end = text.find("\r\n", start)) {
                    const std::string line = text.substr(start, end - start);
                    QVERIFY2(line.size() <= 75 && line.find_first_of("\r\n") == std::string::npos,
                             qPrintable(u"title of %1: %2"_s.arg(length).arg(QString::fromUtf8(line))));
                    start = end + 2;
                }
                // After the last CR LF nothing may follow, so start has reached the end of the
                // text.
                QCOMPARE(start, text.size());
                const std::vector<Event> events = ParseEvents(text);
                QCOMPARE(events.size(), std::size_t{1});
                QCOMPARE(events.front().Summary, QString::fromLatin1(title.data(), qsizetype(length)));
            }
        }
    }

    // The first and the last entry are good and the ten between them are not, so a skipped entry
    // must not stop the ones after it. A bad end only costs the event its DTEND, while a bad date
    // or start costs the whole entry.
    void entriesWithoutADateOrStartAreSkippedAndCounted() {
        const EntryList list = ListOf({
            "2026-05-01 12:00-13:00 ARD  + Good",
            "2026-02-30 12:00-13:00 ARD  + No such day",
            "           12:00-13:00 ARD  + Blank date",
            "2026-5-1   12:00-13:00 ARD  + Short date",
            "2026-05-01   :  -13:00 ARD  + Blank start",
            "2026-05-01 25:00-13:00 ARD  + Bad start",
            "2026-05-01 ab:cd-13:00 ARD  + Letters",
            "2026-05-01   :30-13:00 ARD  + Blank hour",
            "2026-05-  12:00-13:00 ARD  + Blank day",
            "",
            "3001-01-01 12:00-13:00 ARD  + Beyond what libical writes",
            "2026-05-02 08:00-xx:yy ARD  + Bad end is no end",
        });
        CalendarExportCounts counts;
        const std::vector<Event> events = ParseEvents(Export(list, Channels(), counts));
        QCOMPARE(counts.Exported, 2);
        QCOMPARE(counts.Skipped, 10);
        QCOMPARE(events.size(), std::size_t{2});
        QCOMPARE(events[0].Summary, u"Good"_s);
        QCOMPARE(events[1].Summary, u"Bad end is no end"_s);
        QCOMPARE(events[1].End, QString());
    }

    // Equal lines get distinct UIDs; the same list gives the same UIDs again, whatever else changed
    // (another entry added, another stamp, another choice of entries).
    void uidsAreDistinctAndStable() {
        const std::string same = "2026-05-01 12:00-13:00 ARD  + Same";
        CalendarExportCounts counts;
        const std::vector<Event> first = ParseEvents(
            Export(ListOf({same, same, "2026-05-01 12:00-13:00 ARD  + Other"}), Channels(), counts));
        QCOMPARE(first.size(), std::size_t{3});
        QCOMPARE(std::set<QString>({first[0].Uid, first[1].Uid, first[2].Uid}).size(), std::size_t{3});

        // The added entry moves the old ones one place down, so a UID made from the position in
        // the list would change here. All four lines are marked +, so RecordOnly leaves none of
        // them out.
        EntryList again = ListOf(
            {"2026-04-01 10:00-11:00 ZDF  + Earlier", same, same, "2026-05-01 12:00-13:00 ARD  + Other"});
        CalendarExportOptions recordOnly;
        recordOnly.RecordOnly = true;
        const std::vector<Event> second =
            ParseEvents(MakeCalendarText(again, Channels(), recordOnly, Today, Stamp.addDays(3), counts));
        QCOMPARE(second.size(), std::size_t{4});
        std::set<QString> firstUids;
        for (const Event& e : first) {
            firstUids.insert(e.Uid);
        }
        // Index 0 is the added entry, checked separately below. The other three must have UIDs
        // already seen in the first export.
        for (std::size_t i = 1; i < 4; ++i) {
            QVERIFY(firstUids.count(second[i].Uid) == 1);
        }
        QVERIFY(firstUids.count(second[0].Uid) == 0);
        // The UID is a SHA-1 of the line, so it is the same on every machine and with every build.
        QCOMPARE(first[0].Uid.size(), 40 + 2 + 5);
    }

    // 0 must still give an alarm, at the start itself, and not be taken for "no alarm". 999
    // minutes gives a trigger of -59940 seconds.
    void anAlarmWhenRemindersAreOn_data() {
        QTest::addColumn<int>("minutes");
        QTest::newRow("five minutes") << 5;
        QTest::newRow("at the start") << 0;
        QTest::newRow("long before") << 999;
    }
    void anAlarmWhenRemindersAreOn() {
        QFETCH(int, minutes);
        CalendarExportOptions options;
        options.AlarmMinutesBefore = minutes;
        CalendarExportCounts counts;
        const std::vector<Event> events = ParseEvents(
            Export(ListOf({"2026-05-01 12:00-13:00 ARD  + Reminded"}), Channels(), counts, options));
        QCOMPARE(events.size(), std::size_t{1});
        QCOMPARE(events[0].AlarmSeconds, std::optional<int>(-minutes * 60));
        QCOMPARE(events[0].AlarmAction, u"DISPLAY"_s);
    }

    // The reminder options decide: off gives no alarm; on, the entries of the marks they remind of.
    void theReminderOptionsGiveTheAlarm_data() {
        // The column alarmed lists the marks whose entries should get an alarm. "!" is the title
        // of the entry with the unknown mark x, which is expected to go along with the undecided
        // ones.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("alarmed");
        QTest::newRow("off") << false << u"+-?"_s << u""_s;
        QTest::newRow("every mark") << true << u"+-?"_s << u"+-?!"_s;
        QTest::newRow("only +") << true << u"+"_s << u"+"_s;
        QTest::newRow("only undecided, also other marks") << true << u"?"_s << u"?!"_s;
        QTest::newRow("no mark") << true << u""_s << u""_s;
    }
    void theReminderOptionsGiveTheAlarm() {
        QFETCH(bool, enabled);
        QFETCH(QString, marks);
        QFETCH(QString, alarmed);
        ReminderOptions reminders;
        reminders.Enabled = enabled;
        reminders.MinutesBefore = 20;
        reminders.RemindYes = marks.contains(u'+');
        reminders.RemindNo = marks.contains(u'-');
        reminders.RemindNeutral = marks.contains(u'?');
        CalendarExportOptions options;
        TakeReminderAlarm(options, reminders);
        // Each title repeats the entry's mark, except "!" for x, so joining the summaries of the
        // events with an alarm gives a text that can be compared with the column directly.
        const EntryList list = ListOf({"2026-05-01 12:00-13:00 ARD  + +", "2026-05-01 13:00-14:00 ARD  - -",
                                       "2026-05-01 14:00-15:00 ARD  ? ?", "2026-05-01 15:00-16:00 ARD  x !"});
        CalendarExportCounts counts;
        QString found;
        for (const Event& e : ParseEvents(Export(list, Channels(), counts, options))) {
            if (e.AlarmSeconds) {
                QCOMPARE(*e.AlarmSeconds, -20 * 60);
                found += e.Summary;
            }
        }
        QCOMPARE(found, alarmed);
    }

    // An entry with a bad date cannot be placed before or after today, so it counts as skipped
    // even with FromToday. One that RecordOnly leaves out is not counted at all: "Bad -" is
    // missing from the count in the last two rows, which drops from 2 to 1.
    void theChoiceOfEntries_data() {
        QTest::addColumn<bool>("fromToday");
        QTest::addColumn<bool>("recordOnly");
        QTest::addColumn<QStringList>("summaries");
        QTest::addColumn<int>("skipped");
        QTest::newRow("all") << false << false << QStringList{u"Old +"_s, u"Today -"_s, u"Later +"_s} << 2;
        QTest::newRow("from today on") << true << false << QStringList{u"Today -"_s, u"Later +"_s} << 2;
        QTest::newRow("only marked +") << false << true << QStringList{u"Old +"_s, u"Later +"_s} << 1;
        QTest::newRow("both") << true << true << QStringList{u"Later +"_s} << 1;
    }
    void theChoiceOfEntries() {
        QFETCH(bool, fromToday);
        QFETCH(bool, recordOnly);
        QFETCH(QStringList, summaries);
        QFETCH(int, skipped);
        // The first entry runs past midnight into Today but is dated the day before, so FromToday
        // leaves it out. The second starts at the first minute of Today and stays in.
        const EntryList list = ListOf({
            "2025-12-31 23:30-00:30 ARD  + Old +",
            "2026-01-01 00:00-01:00 ARD  - Today -",
            "2026-03-01 20:00-21:00 ARD  + Later +",
            "2026-13-01 20:00-21:00 ARD  + Bad +",
            "2026-13-01 20:00-21:00 ARD  - Bad -",
        });
        CalendarExportOptions options;
        options.FromToday = fromToday;
        options.RecordOnly = recordOnly;
        CalendarExportCounts counts;
        QStringList found;
        for (const Event& e : ParseEvents(Export(list, Channels(), counts, options))) {
            found << e.Summary;
        }
        QCOMPARE(found, summaries);
        QCOMPARE(counts.Exported, summaries.size());
        QCOMPARE(counts.Skipped, skipped);
    }

    // An empty list still makes a calendar that calendar programs open.
    void anEmptyListGivesAnEmptyCalendar() {
        CalendarExportCounts counts;
        const std::string text = Export(EntryList(), ChannelTable(), counts);
        QCOMPARE(counts.Exported, 0);
        // Parsed here directly, because ParseEvents gives an empty vector for an unreadable text
        // as well as for a calendar without events.
        icalcomponent* calendar = icalcomponent_new_from_string(text.c_str());
        QVERIFY(calendar != nullptr);
        QCOMPARE(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 0);
        icalcomponent_free(calendar);
    }

    void theFileIsWrittenOrLeftAlone() {
        QTemporaryDir dir;
        // The writer takes the path as bytes in the file system's encoding, hence encodeName here
        // and decodeName when the file is opened again.
        const std::string path = QFile::encodeName(dir.filePath(u"week.ics"_s)).toStdString();
        const EntryList list = ListOf({"2026-05-01 12:00-13:00 ARD  + One", "bad"});
        const CalendarExportCounts counts = WriteCalendarFile(path, list, Channels(), {});
        QCOMPARE(counts.Exported, 1);
        QCOMPARE(counts.Skipped, 1);
        QFile written(QFile::decodeName(path.c_str()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(bytes.endsWith("END:VCALENDAR\r\n"));
        QCOMPARE(ParseEvents(bytes.toStdString()).size(), std::size_t{1});

        // A folder in the file's place: the failure names the reason and nothing is left behind.
        const std::string folder = QFile::encodeName(dir.filePath(u"folder.ics"_s)).toStdString();
        QVERIFY(QDir(dir.path()).mkdir(u"folder.ics"_s));
        // An existing folder cannot be replaced by a file, so this makes the write fail without
        // depending on access rights.
        QVERIFY_THROWS_EXCEPTION(Failure, WriteCalendarFile(folder, list, Channels(), {}));
        // Only files are listed, so the folder made above does not show, but a leftover partial
        // file would.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"week.ics"_s});
    }

    void aLongListGivesTheSameCalendarAsEver() {
        const EntryList list = LongList(30000);
        CalendarExportOptions options;
        options.AlarmMinutesBefore = 10;
        options.AlarmMarks = "+?";
        CalendarExportCounts counts;
        std::string text = Export(list, Channels(), counts, options);
        QCOMPARE(counts.Exported + counts.Skipped, list.Count());
        QVERIFY(counts.Skipped > 0);
        // The calendar as it was written when the whole text stood in memory at once (the
        // program's version in PRODID aside).
        const std::size_t prodid = text.find("PRODID:");
        QVERIFY(prodid != std::string::npos);
        text.erase(prodid, text.find("\r\n", prodid) + 2 - prodid);
        QCOMPARE(QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())),
                                          QCryptographicHash::Sha256)
                     .toHex(),
                 QByteArray("03932a5e086f347f306ebffedb7b869db1d9a557d5e917c94518953102b78847"));
    }

    // The skipped part appears when something was skipped, or with "always" even for 0. Only a
    // count of exactly 1 takes the singular, so 0 gives "entries".
    void theSummaryLine_data() {
        QTest::addColumn<int>("exported");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("always");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("some") << 12 << 0 << false << QString() << u"12 entries exported"_s;
        QTest::newRow("one") << 1 << 0 << false << QString() << u"1 entry exported"_s;
        QTest::newRow("none") << 0 << 0 << false << QString() << u"0 entries exported"_s;
        QTest::newRow("skipped") << 12 << 1 << false << QString() << u"12 entries exported, 1 skipped"_s;
        QTest::newRow("always with skipped")
            << 3 << 0 << true << QString() << u"3 entries exported, 0 skipped"_s;
        QTest::newRow("the file named")
            << 12 << 0 << false << u"week.ics"_s << u"12 entries exported to week.ics"_s;
        QTest::newRow("the file named, one skipped")
            << 1 << 1 << false << u"week.ics"_s << u"1 entry exported to week.ics, 1 skipped"_s;
    }
    void theSummaryLine() {
        QFETCH(int, exported);
        QFETCH(int, skipped);
        QFETCH(bool, always);
        QFETCH(QString, file);
        QFETCH(QString, text);
        QCOMPARE(ExportSummaryText({exported, skipped}, always, file), text);
    }
};

// The zone is set before the application and the tests exist, so it is in place before the first
// local time is converted. The result of qExec becomes the exit status: 0 when each test passed.
int main(int argc, char* argv[]) {
    // Berlin time whatever the machine's zone: the daylight-saving rows depend on it.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    QCoreApplication application(argc, argv);
    TestCalendarExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_calendarexport.moc"
