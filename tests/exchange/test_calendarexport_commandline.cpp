// SPDX-License-Identifier: GPL-3.0-or-later
// zorv --export-ics run as a user runs it: the built program, copied into a temporary folder so that its
// settings file is the test's own, on real data files; what it prints, its exit status and the file.

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <sys/stat.h>

#include "../support/programrun.h"
#include "../support/wholefile.h"

using namespace Qt::StringLiterals;

namespace {

// The date the given number of days from now, in the form the data file uses, as bytes ready to be
// joined to the rest of an entry line.
QByteArray DateText(int daysFromToday) {
    return QDate::currentDate().addDays(daysFromToday).toString(u"yyyy-MM-dd"_s).toLatin1();
}

} // namespace

class TestCalendarExportCommandLine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Full path of the copied program, set by initTestCase before any test uses it.
    QString m_program;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) { QVERIFY(WriteContents(Path(name), bytes)); }

    QByteArray Read(const QString& name) const { return Contents(Path(name)); }

    // No display: the command must not look for one.
    ProgramRun Export(const QStringList& arguments) {
        return RunProgram(m_program, QStringList{u"--export-ics"_s} + arguments, m_dir.path(),
                          EnvironmentWithoutDisplay(), 60000);
    }

private slots:
    // Qt Test calls this once before the first test and runs none of the tests if it fails.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // ZORV_BUILD_DIR must name the build folder. Without it the path starts at /src, the copy
        // fails and the message shows the path.
        const QString built = qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s;
        m_program = Path(u"zorv"_s);
        QVERIFY2(QFile::copy(built, m_program), qPrintable(built));
        // The line in the middle has a date that does not exist, so an export gives two events and
        // one skipped entry, below the half at which the command refuses.
        Write(u"week.zvd"_s, "2026-02-14 20:15-21:45 ARD  + Evening concert\r\n"
                             "2026-02-30 20:15-21:45 ARD  + No such day\r\n"
                             "2026-03-01 10:00-11:00 ZDF  - Morning\r\n");
        Write(u"week.ZVC"_s, "ARD  Das Erste\r\n");
        // A channel file as the old program's files often come, its name in lower case.
        Write(u"lower.zvd"_s, "2026-02-14 20:15-21:45 ARD  + Evening concert\r\n");
        Write(u"lower.zvc"_s, "ARD  Das Erste\r\n");
        Write(u"guide.xml"_s, "<?xml version=\"1.0\"?>\n<tv>\n<programme start=\"20260214201500 +0100\" "
                              "channel=\"ard.de\">\n<title>Evening concert</title>\n</programme>\n</tv>\n");
        // Two of three entries have no usable date, which is more than half.
        Write(u"undated.zvd"_s, "2026-02-14 20:15-21:45 ARD  + Evening concert\r\n"
                                "2026-02-30 20:15-21:45 ARD  + No such day\r\n"
                                "2026-  -   20:15-21:45 ARD  + Some day\r\n");
        // Nothing ever writes to this pipe, so a program that simply opened it for reading would
        // wait until the time limit in Export.
        QVERIFY(::mkfifo(QFile::encodeName(Path(u"pipe.zvd"_s)).constData(), 0600) == 0);
    }

    // Runs after each test and each data row, so no row inherits the settings of the one before.
    // It removes the named pipe of the same name as well.
    void cleanup() { QFile::remove(Path(u"zorv.INI"_s)); }

    void writesTheCalendarAndCounts() {
        Write(u"zorv.INI"_s, "[Reminders]\nEnabled=0\nMinutesBefore=10\n");
        const ProgramRun run = Export({u"week.zvd"_s, u"week.ics"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"2 entries exported, 1 skipped\n"_s);
        const QByteArray ics = Read(u"week.ics"_s);
        QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
        QCOMPARE(ics.count("BEGIN:VEVENT\r\n"), 2);
        QVERIFY(ics.contains("LOCATION:ARD Das Erste\r\n"));
        QVERIFY(!ics.contains("BEGIN:VALARM"));
    }

    void theAlarmFollowsTheReminderOptions_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<int>("alarms");
        QTest::newRow("no settings file: reminders on, 5 minutes")
            << QByteArray() << QByteArray("-PT5M") << 2;
        QTest::newRow("on, 10 minutes")
            << QByteArray("[Reminders]\nEnabled=1\nMinutesBefore=10\n") << QByteArray("-PT10M") << 2;
        QTest::newRow("off") << QByteArray("[ZORV]\nShowHints=1\n[Reminders]\nEnabled=0\n") << QByteArray()
                             << 0;
        QTest::newRow("unreadable minutes")
            << QByteArray("[Reminders]\nMinutesBefore=lots\n") << QByteArray("-PT5M") << 2;
        QTest::newRow("only entries marked +")
            << QByteArray("[Reminders]\nMarks=+\n") << QByteArray("-PT5M") << 1;
    }
    void theAlarmFollowsTheReminderOptions() {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, trigger);
        QFETCH(int, alarms);
        if (!settings.isEmpty()) {
            Write(u"zorv.INI"_s, settings);
        }
        const ProgramRun run = Export({u"week.zvd"_s, u"alarm.ics"_s});
        QCOMPARE(run.Status, 0);
        const QByteArray ics = Read(u"alarm.ics"_s);
        QCOMPARE(ics.count("BEGIN:VALARM\r\n"), alarms);
        if (alarms > 0) {
            QVERIFY(ics.contains("TRIGGER:" + trigger + "\r\n"));
            QVERIFY(ics.contains("ACTION:DISPLAY\r\n"));
        }
    }

    void theOptionsChooseEntries_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("summary");
        QTest::newRow("all") << QStringList() << u"3 entries exported, 0 skipped\n"_s;
        QTest::newRow("from today") << QStringList{u"--from-today"_s} << u"2 entries exported, 0 skipped\n"_s;
        QTest::newRow("record only") << QStringList{u"--record-only"_s}
                                     << u"2 entries exported, 0 skipped\n"_s;
        QTest::newRow("both, before the files")
            << QStringList{u"--record-only"_s, u"--from-today"_s} << u"1 entry exported, 0 skipped\n"_s;
    }
    void theOptionsChooseEntries() {
        QFETCH(QStringList, options);
        QFETCH(QString, summary);
        Write(u"days.zvd"_s, DateText(-1) + " 20:00-21:00 ARD  + Yesterday\r\n" + DateText(0) +
                                 " 00:05-01:00 ARD  - Today\r\n" + DateText(1) +
                                 " 20:00-21:00 ARD  + Tomorrow\r\n");
        const ProgramRun run = Export(options + QStringList{u"days.zvd"_s, u"days.ics"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, summary);
    }

    void aSettingsFileThatIsNotAFileIsRefused() {
        // A named pipe is not waited on.
        QVERIFY(::mkfifo(QFile::encodeName(Path(u"zorv.INI"_s)).constData(), 0600) == 0);
        const ProgramRun run = Export({u"week.zvd"_s, u"piped.ics"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err,
                 u"zorv: Cannot read file "_s + Path(u"zorv.INI"_s) + u": is not a regular file\n"_s);
        QVERIFY(!QFile::exists(Path(u"piped.ics"_s)));
    }

    // Every failure names its reason on the error stream, exits non-zero and leaves OUT.ics as it was.
    void failuresLeaveTheCalendarFileAlone_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing data file")
            << QStringList{u"none.zvd"_s, u"out.ics"_s} << 1 << u"zorv: Cannot open file none.zvd"_s;
        QTest::newRow("data file is a folder") << QStringList{u"folder"_s, u"out.ics"_s} << 1
                                               << u"zorv: Cannot open file folder: Is a directory"_s;
        QTest::newRow("data file is a named pipe")
            << QStringList{u"pipe.zvd"_s, u"out.ics"_s} << 1
            << u"zorv: Cannot open file pipe.zvd: is not a regular file"_s;
        QTest::newRow("data file is a guide") << QStringList{u"guide.xml"_s, u"out.ics"_s} << 1
                                              << u"zorv: guide.xml does not look like a Zorv data file.\n"_s;
        QTest::newRow("more than half the entries skipped")
            << QStringList{u"undated.zvd"_s, u"out.ics"_s} << 1
            << u"zorv: more than half the entries skipped: 2 of 3 have no valid date or start time; "
               "out.ics not written\n"_s;
        QTest::newRow("calendar over the channel file in lower case")
            << QStringList{u"lower.zvd"_s, u"lower.zvc"_s} << 1 << u"would replace the data file lower.zvd"_s;
        // Refused before the list is even looked for.
        QTest::newRow("calendar is a device")
            << QStringList{u"none.zvd"_s, u"/dev/null"_s} << 1
            << u"zorv: Cannot write file /dev/null: is not a regular file\n"_s;
        QTest::newRow("calendar over the data file")
            << QStringList{u"week.zvd"_s, u"./week.zvd"_s} << 1 << u"would replace the data file"_s;
        QTest::newRow("calendar over the channel file")
            << QStringList{u"week.zvd"_s, u"week.ZVC"_s} << 1 << u"would replace the data file"_s;
        QTest::newRow("calendar in a missing folder") << QStringList{u"week.zvd"_s, u"nowhere/out.ics"_s} << 1
                                                      << u"zorv: Cannot write file nowhere/out.ics"_s;
        QTest::newRow("calendar is a folder")
            << QStringList{u"week.zvd"_s, u"folder"_s} << 1 << u"zorv: Cannot write file folder"_s;
        QTest::newRow("unknown option")
            << QStringList{u"week.zvd"_s, u"out.ics"_s, u"--all"_s} << 2 << u"usage: zorv --export-ics"_s;
        QTest::newRow("no calendar file") << QStringList{u"week.zvd"_s} << 2 << u"usage: zorv --export-ics"_s;
        QTest::newRow("three files") << QStringList{u"week.zvd"_s, u"out.ics"_s, u"more.ics"_s} << 2
                                     << u"usage: zorv --export-ics"_s;
    }
    void failuresLeaveTheCalendarFileAlone() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QDir(m_dir.path()).mkpath(u"folder"_s);
        const QByteArray old = "an older calendar\r\n";
        Write(u"out.ics"_s, old);
        const QByteArray dataBefore = Read(u"week.zvd"_s);
        const QByteArray channelsBefore = Read(u"week.ZVC"_s);
        const QByteArray lowerBefore = Read(u"lower.zvc"_s);
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const ProgramRun run = Export(arguments);
        QCOMPARE(run.Status, status);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
        QCOMPARE(Read(u"out.ics"_s), old);
        QCOMPARE(Read(u"week.zvd"_s), dataBefore);
        QCOMPARE(Read(u"week.ZVC"_s), channelsBefore);
        QCOMPARE(Read(u"lower.zvc"_s), lowerBefore);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    }
};

// Export hands a copy of this process's environment to the program, so the zone set here reaches
// it too. Otherwise "today" could be another date in the program than in DateText.
int main(int argc, char* argv[]) {
    // The program and the dates the test writes share one zone.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    QCoreApplication application(argc, argv);
    TestCalendarExportCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_calendarexport_commandline.moc"
