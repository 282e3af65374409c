// SPDX-License-Identifier: GPL-3.0-or-later
// zorv --delete-before as a cron line runs it: the built program without a display, on real files.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "batchrun.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the built program with --delete-before in a temporary folder and compares exit status,
// output and the bytes left on disk. init writes this list and its channel file before each test
// and each table row, and cleanup empties the folder afterwards, so no run sees what another left.
// The entries lie around the cut at 2026-03-15: two end before it, one runs past midnight into it
// and one is on the day itself.
const QByteArray Week = "2026-03-13 20:00-21:00 ARD  + Marked, past\r\n"
                        "2026-03-14 21:00-22:00 ZDF  ? Past\r\n"
                        "2026-03-14 23:30-00:30 ZDF  - Past midnight\r\n"
                        "2026-03-15 20:00-21:00 ARD  ? On the day\r\n";
const QByteArray Channels = "ARD  Das Erste\r\nZDF  Zweites\r\n";

} // namespace

class TestDeleteBefore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_program;

    Run Zorv(const QStringList& arguments) {
        return RunZorv(m_folder.path(), QStringList{u"--delete-before"_s} + arguments);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QStringList Folder() const { return FolderState(m_folder.path()); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_program = qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s;
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    }

    void init() {
        QVERIFY(WriteContents(Path(u"week.zvd"_s), Week));
        QVERIFY(WriteContents(Path(u"week.ZVC"_s), Channels));
    }

    void cleanup() {
        for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(Path(name));
        }
        // The loop above lists files only, so the folder that the failure test makes is removed
        // separately.
        QDir(Path(u"folder.zvd"_s)).removeRecursively();
    }

    void deletesWhatEndsBeforeTheDate_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QByteArray>("left");
        // What counts is the end: 21:00-22:00 on the 14th is over before the 15th and goes, while
        // 23:30-00:30 ends on the 15th and stays.
        QTest::newRow("all") << QStringList() << u"2 entries deleted\n"_s
                             << QByteArray("2026-03-14 23:30-00:30 ZDF  - Past midnight\r\n"
                                           "2026-03-15 20:00-21:00 ARD  ? On the day\r\n");
        // The "+" entry of the 13th is spared, the "?" entry of the 14th still goes, and the
        // message turns to the singular.
        QTest::newRow("kept marks") << QStringList{u"--keep-marked"_s} << u"1 entry deleted\n"_s
                                    << QByteArray("2026-03-13 20:00-21:00 ARD  + Marked, past\r\n"
                                                  "2026-03-14 23:30-00:30 ZDF  - Past midnight\r\n"
                                                  "2026-03-15 20:00-21:00 ARD  ? On the day\r\n");
    }
    void deletesWhatEndsBeforeTheDate() {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QFETCH(QByteArray, left);
        const Run run = Zorv(QStringList{u"2026-03-15"_s, u"week.zvd"_s} + options);
        // Compared before the status, so that a failed run shows its message first.
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, out);
        QCOMPARE(Contents(Path(u"week.zvd"_s)), left);
        QCOMPARE(Contents(Path(u"week.ZVC"_s)), Channels);
        // No temporary file stays behind.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void todayIsTheDayOfTheRun() {
        const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QByteArray lines =
            (yesterday + u" 10:00-11:00 ARD  ? Yesterday\r\n"_s + today + u" 00:00-00:01 ARD  ? Today\r\n"_s)
                .toLatin1();
        QVERIFY(WriteContents(Path(u"week.zvd"_s), lines));
        const Run run = Zorv({u"today"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"1 entry deleted\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)), lines.mid(lines.indexOf('\n') + 1));
    }

    void aFailureLeavesTheFilesUntouched_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // Right in form, but February has no 30th day; the next row has a blank where a zero
        // belongs.
        QTest::newRow("no date") << QStringList{u"2026-02-30"_s, u"week.zvd"_s} << u"not a date"_s;
        QTest::newRow("a blank in the date")
            << QStringList{u"2026- 3-15"_s, u"week.zvd"_s} << u"not a date"_s;
        QTest::newRow("no such file") << QStringList{u"2026-03-15"_s, u"other.zvd"_s} << u"other.zvd"_s;
        QTest::newRow("a folder") << QStringList{u"2026-03-15"_s, u"folder.zvd"_s} << u"folder.zvd"_s;
    }
    void aFailureLeavesTheFilesUntouched() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // Made before the snapshot, so that it appears in both lists and only a change by the
        // program makes them differ.
        QVERIFY(QDir(m_folder.path()).mkdir(u"folder.zvd"_s));
        const QStringList before = Folder();
        const Run run = Zorv(arguments);
        // Status 1 is a run that failed; arguments that cannot be understood give 2, as the next
        // test checks.
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QVERIFY2(run.Err.startsWith(u"zorv: "_s) && run.Err.contains(error), qPrintable(run.Err));
        QCOMPARE(Folder(), before);
    }

    void wrongArgumentsShowTheUsage() {
        // The first list lacks the date, the second has "--keep", which must not pass as a short
        // form of --keep-marked.
        for (const QStringList& arguments :
             {QStringList{u"week.zvd"_s}, QStringList{u"today"_s, u"week.zvd"_s, u"--keep"_s}}) {
            const Run run = Zorv(arguments);
            QCOMPARE(run.Status, 2);
            QVERIFY2(run.Err.contains(u"usage: zorv --delete-before DATE FILE.zvd [--keep-marked]"_s),
                     qPrintable(run.Err));
            QCOMPARE(Contents(Path(u"week.zvd"_s)), Week);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeleteBefore)
#include "test_deletebefore.moc"
