// SPDX-License-Identifier: GPL-3.0-or-later
// Guide time texts: offsets, zone names, missing parts, seconds, invalid texts; and their local date
// and time across the nights the clocks change.

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include "exchange/guidetime.h"

using namespace Qt::StringLiterals;

class TestGuideTime : public QObject {
    Q_OBJECT

private slots:
    // Before the first local conversion, which keeps the zone it finds.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void timeTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("utc"); // empty: not a time
        // The text is also the row's name, so a failing row shows the input that broke it.
        const auto row = [](const char* text, const char* utc) {
            QTest::newRow(text) << QByteArray(text) << QString::fromLatin1(utc);
        };
        row("20260314201500 +0100", "2026-03-14T19:15:00Z");
        // The offset is subtracted to reach UTC: 20:15 at -0500 is 20:15 plus five hours, 01:15
        // the next day.
        row("20260314201500 -0500", "2026-03-15T01:15:00Z");
        row("20260314201500 +0530", "2026-03-14T14:45:00Z");
        row("20260314201500+0100", "2026-03-14T19:15:00Z");
        row("20260314201500 +01:00", "2026-03-14T19:15:00Z");
        row("20260314201500  +0100 ", "2026-03-14T19:15:00Z");
        // Without a zone the digits are taken as UTC, not as local time.
        row("20260314201500", "2026-03-14T20:15:00Z");
        row("20260314201530 +0000", "2026-03-14T20:15:30Z");
        row("202603142015", "2026-03-14T20:15:00Z");
        row("202603142015 +0100", "2026-03-14T19:15:00Z");
        row("2026031420", "2026-03-14T20:00:00Z");
        row("20260314", "2026-03-14T00:00:00Z");
        row("20260314201500 UTC", "2026-03-14T20:15:00Z");
        row("20260314201500 utc", "2026-03-14T20:15:00Z");
        row("20260314201500 GMT", "2026-03-14T20:15:00Z");
        row("20260314201500 BST", "2026-03-14T19:15:00Z");
        row("20260314201500 CET", "2026-03-14T19:15:00Z");
        // An abbreviation stands for a fixed offset whatever the date: CEST means two hours even
        // on 14 March, when Berlin still keeps winter time.
        row("20260314201500 CEST", "2026-03-14T18:15:00Z");
        row("20260314201500 EST", "2026-03-15T01:15:00Z");
        row("20260314201500 PDT", "2026-03-15T03:15:00Z");
        // A zone id, unlike an abbreviation, takes the offset of the date: one hour in March here,
        // two in July in the next row.
        row("20260314201500 Europe/Berlin", "2026-03-14T19:15:00Z");
        row("20260714201500 Europe/Berlin", "2026-07-14T18:15:00Z");
        row("20240229120000", "2024-02-29T12:00:00Z");
        row("20261231233000 -0100", "2027-01-01T00:30:00Z");
        row("", "");
        row("tomorrow", "");
        // Thirteen digits end in half a pair, and the fifteen of the next row are one too many;
        // neither is cut back to a shorter form.
        row("2026031420150", "");
        row("202603142015001", "");
        row("20261314201500", "");
        row("20230229120000", "");
        row("20260431120000", "");
        row("20260314241500", "");
        row("20260314206000", "");
        row("20260314201500 +2500", "");
        // Two digits are an offset in whole hours; the single digit of the next row is refused.
        row("20260314201500 +01", "2026-03-14T19:15:00Z");
        row("20260314201500 +1", "");
        row("20260314201500 XYZ", "");
        row("20260314201500 +0100 CET", "");
        row("2026-03-14 20:15", "");
        row("20260314201500 ../../etc", "");
    }
    void timeTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QString, utc);
        // The view borrows the bytes of text, which stays alive for the whole call.
        const auto seconds =
            ParseGuideTime(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        if (utc.isEmpty()) {
            QVERIFY2(!seconds, "read as a time");
            return;
        }
        // On failure the macro returns from the slot, so the dereference below runs only with a
        // value.
        QVERIFY2(seconds.has_value(), "not read");
        // For a UTC time the ISO format ends in Z, which is why the expected texts do.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC).toString(Qt::ISODate), utc);
    }

    void localTimes_data() {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        const auto row = [](const char* name, const char* utc, const char* date, const char* time) {
            QTest::newRow(name) << QString::fromLatin1(utc) << QString::fromLatin1(date)
                                << QString::fromLatin1(time);
        };
        row("winter", "2026-01-10T19:15:00Z", "2026-01-10", "20:15");
        row("summer", "2026-07-10T18:15:00Z", "2026-07-10", "20:15");
        row("seconds dropped", "2026-01-10T19:15:59Z", "2026-01-10", "20:15");
        row("past midnight", "2026-12-31T23:30:00Z", "2027-01-01", "00:30");
        row("before the spring change", "2026-03-29T00:59:00Z", "2026-03-29", "01:59");
        // The clocks jump from 02:00 to 03:00 at 01:00 UTC, so one minute after 01:59 comes 03:00.
        row("after the spring change", "2026-03-29T01:00:00Z", "2026-03-29", "03:00");
        row("autumn, first 02:30", "2026-10-25T00:30:00Z", "2026-10-25", "02:30");
        // An hour after the first 02:30 the clock shows it again: two moments share one local
        // text, which therefore cannot be turned back into a moment.
        row("autumn, second 02:30", "2026-10-25T01:30:00Z", "2026-10-25", "02:30");
        row("after the autumn change", "2026-10-25T02:00:00Z", "2026-10-25", "03:00");
    }
    void localTimes() {
        QFETCH(QString, utc);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QString localDate;
        QString localTime;
        // The trailing Z makes Qt read the text as UTC, so the seconds do not depend on the TZ
        // setting.
        QVERIFY(LocalDateAndTime(QDateTime::fromString(utc, Qt::ISODate).toSecsSinceEpoch(), localDate,
                                 localTime));
        QCOMPARE(localDate, date);
        QCOMPARE(localTime, time);
    }

    void aGuideTimeBecomesTheLocalTimeOfItsMoment() {
        // 20:15 in New York in winter is 02:15 the next day in Berlin.
        const auto seconds = ParseGuideTime("20260120201500 -0500");
        QVERIFY(seconds.has_value());
        QString date;
        QString time;
        QVERIFY(LocalDateAndTime(*seconds, date, time));
        QCOMPARE(date, u"2026-01-21"_s);
        QCOMPARE(time, u"02:15"_s);
    }

    // The remembered offsets against QDateTime in the zone, moment by moment: every 97 minutes over
    // years with changes, the minutes around each change, and years of old local mean times, of no
    // changes yet and of changes the zone's rules reach only by its rule for future years.
    void zoneOffsetsAreThoseOfQDateTime_data() {
        QTest::addColumn<QByteArray>("zone");
        for (const char* zone :
             {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu", "Europe/Dublin",
              "Africa/Casablanca", "America/Sao_Paulo", "Pacific/Chatham", "UTC"}) {
            QTest::newRow(zone) << QByteArray(zone);
        }
    }
    void zoneOffsetsAreThoseOfQDateTime() {
        QFETCH(QByteArray, zone);
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        ZoneOffsets offsets(timeZone);
        std::vector<std::int64_t> moments;
        for (const int year : {1890, 1950, 1970, 2024, 2025, 2026, 2041, 2099}) {
            const std::int64_t from =
                QDateTime(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
            for (std::int64_t at = from; at < from + 366 * 86400; at += 97 * 60) {
                moments.push_back(at);
            }
            for (QTimeZone::OffsetData change =
                     timeZone.nextTransition(QDateTime::fromSecsSinceEpoch(from, QTimeZone::utc()));
                 change.atUtc.isValid() && change.atUtc.toSecsSinceEpoch() < from + 366 * 86400;
                 change = timeZone.nextTransition(change.atUtc)) {
                for (int second = -61; second <= 61; ++second) {
                    moments.push_back(change.atUtc.toSecsSinceEpoch() + second);
                }
            }
        }
        int checked = 0;
        for (const std::int64_t at : moments) {
            const int expected = QDateTime::fromSecsSinceEpoch(at, timeZone).offsetFromUtc();
            if (offsets.OffsetAt(at) != expected) {
                QFAIL(qPrintable(
                    u"%1 at %2: %3, not %4"_s.arg(QString::fromLatin1(zone))
                        .arg(QDateTime::fromSecsSinceEpoch(at, QTimeZone::utc()).toString(Qt::ISODate))
                        .arg(offsets.OffsetAt(at))
                        .arg(expected)));
            }
            ++checked;
        }
        QVERIFY(checked > 8 * 5000);
    }

    // The local date, time, day and minute against what QDateTime in the machine's zone makes of them.
    void localDateAndTimeAreThoseOfQDateTime() {
        const QTimeZone berlin("Europe/Berlin");
        for (const int year : {1000, 1893, 1969, 1970, 2026, 2038, 9999}) {
            const std::int64_t from =
                QDateTime(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
            for (std::int64_t at = from - 86400; at < from + 366 * 86400; at += 7 * 60 + 13) {
                const QDateTime moment = QDateTime::fromSecsSinceEpoch(at, berlin);
                QString date;
                QString time;
                const bool fits = moment.date().year() >= 1000 && moment.date().year() <= 9999;
                QCOMPARE(LocalDateAndTime(at, date, time), fits);
                if (fits) {
                    QCOMPARE(date, moment.date().toString(u"yyyy-MM-dd"_s));
                    QCOMPARE(time, moment.time().toString(u"hh:mm"_s));
                }
                std::int64_t day = 0;
                int minute = 0;
                LocalDayAndMinute(at, day, minute);
                QCOMPARE(day, moment.date().toJulianDay());
                QCOMPARE(minute, moment.time().hour() * 60 + moment.time().minute());
                QCOMPARE(LocalJulianDay(at), moment.date().toJulianDay());
            }
        }
    }
};

// The generated moc code is included below because a class with Q_OBJECT is defined in this source
// file, not in a header.
QTEST_GUILESS_MAIN(TestGuideTime)
#include "test_guidetime.moc"
