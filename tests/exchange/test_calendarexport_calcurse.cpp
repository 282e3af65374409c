// SPDX-License-Identifier: GPL-3.0-or-later
// A real calendar program reads the exported file: calcurse imports it into a calendar of its own in a
// temporary folder and lists the appointments in Berlin time.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "exchange/calendarexport.h"
#include "model/channeltable.h"
#include "model/entrylist.h"

using namespace Qt::StringLiterals;

class TestCalendarExportCalcurse : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Runs calcurse on its own calendar folder; its output, or a failure with what it printed.
    QString Calcurse(const QStringList& arguments, bool& ok) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(u"calcurse"_s, QStringList{u"-D"_s, m_dir.filePath(u"calendar"_s)} + arguments);
        ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
             process.exitCode() == 0;
        return QString::fromUtf8(process.readAll());
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(u"calcurse"_s).isEmpty()) {
            QFAIL("calcurse is not installed (scripts/deps.sh installs it)");
        }
        QVERIFY(m_dir.isValid());
    }

    void calcurseListsTheAppointments() {
        EntryList entries;
        for (const char* line : {
                 "2026-02-14 20:15-21:45 ARD  + Evening concert",
                 "2026-02-14 23:30-01:00 ZDF  - Late film",
                 "2026-03-29 02:30-04:00 ARD  + Skipped hour",
                 "2026-10-25 02:30-02:45 ARD  ? Repeated hour",
                 "2026-05-01 12:00-  :   ARD  + No end",
                 "2026-05-01 13:00-14:00 ARD  + Caf\xe9, Cr\xe8me; a\\b",
                 "2026-05-01 13:00-14:00 ARD  + Caf\xe9, Cr\xe8me; a\\b",
                 "2026-02-30 12:00-13:00 ARD  + Never",
             }) {
            entries.Add(ShortText(line));
        }
        ChannelTable channels;
        channels.Add(MakeChannelLine("ARD", "Das Erste"));
        CalendarExportOptions options;
        options.AlarmMinutesBefore = 5;
        const QString file = m_dir.filePath(u"week.ics"_s);
        const CalendarExportCounts counts =
            WriteCalendarFile(QFile::encodeName(file).toStdString(), entries, channels, options);
        QCOMPARE(counts.Exported, 7);
        QCOMPARE(counts.Skipped, 1);

        bool ok = false;
        const QString report = Calcurse({u"-i"_s, file}, ok);
        QVERIFY2(ok, qPrintable(report));
        QVERIFY2(report.contains(u"7 apps"_s) && report.contains(u"0 skipped"_s), qPrintable(report));

        const QString listing =
            Calcurse({u"--input-datefmt"_s, u"4"_s, u"-Q"_s, u"--from"_s, u"2026-01-01"_s, u"--days"_s,
                      u"365"_s, u"--format-apt"_s, u"%(start:%Y-%m-%d %H:%M)-%(end:%Y-%m-%d %H:%M) %m\\n"_s},
                     ok);
        QVERIFY2(ok, qPrintable(listing));
        QStringList appointments;
        for (const QString& line : listing.split(QLatin1Char('\n'))) {
            // Day headers end with ":"; an appointment over midnight is listed on both of its days.
            if (line.startsWith(u"2026-"_s) && !appointments.contains(line)) {
                appointments << line;
            }
        }
        const QStringList expected = {
            u"2026-02-14 20:15-2026-02-14 21:45 Evening concert"_s,
            u"2026-02-14 23:30-2026-02-15 01:00 Late film"_s,
            u"2026-03-29 03:30-2026-03-29 04:00 Skipped hour"_s,
            u"2026-05-01 12:00-2026-05-01 12:00 No end"_s,
            u"2026-05-01 13:00-2026-05-01 14:00 Café, Crème; a\\b"_s,
            u"2026-10-25 02:30-2026-10-25 02:45 Repeated hour"_s,
        };
        QCOMPARE(appointments, expected);
        // The two equal entries are two appointments.
        QCOMPARE(listing.count(u"Crème"_s), 2);
    }
};

int main(int argc, char* argv[]) {
    // calcurse shows local times; both programs run in Berlin time whatever the machine's zone.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    QCoreApplication application(argc, argv);
    TestCalendarExportCalcurse test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_calendarexport_calcurse.moc"
