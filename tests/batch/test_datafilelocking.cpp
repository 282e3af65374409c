// SPDX-License-Identifier: GPL-3.0-or-later
// Two commands changing one data file at once, as two cron lines run them: the second waits for the
// first and both changes are kept; one that waits too long gives up naming the holder, the file as it
// was. The test process holds the lock itself, so that the commands certainly overlap.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "batchrun.h"
#include "model/datafilelock.h"

#include "../support/opendescriptors.h"

using namespace Qt::StringLiterals;

namespace {

// A guide of one channel with a programme an hour.
QByteArray GuideOf(const QByteArray& channel, int programmes) {
    QByteArray guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n  <channel id=\"" + channel +
                       ".uk\"><display-name>" + channel + "</display-name></channel>\n";
    for (int hour = 0; hour < programmes; ++hour) {
        const QByteArray start = QByteArray::number(hour).rightJustified(2, '0');
        const QByteArray stop = QByteArray::number(hour + 1).rightJustified(2, '0');
        guide += "  <programme start=\"20260314" + start + "0000 +0000\" stop=\"20260314" + stop +
                 "0000 +0000\" channel=\"" + channel + ".uk\"><title>" + channel + " " +
                 QByteArray::number(hour) + "</title></programme>\n";
    }
    return guide + "</tv>\n";
}

constexpr int Programmes = 20;

// A list of past entries, long enough to take its time to be read and written.
QByteArray Week() {
    QByteArray week;
    for (int i = 0; i < 5000; ++i) {
        week += "2000-01-01 12:00-13:00 OLD  ? Old " + QByteArray::number(i).rightJustified(4, '0') + "\r\n";
    }
    return week;
}

// Sets an environment variable of this process, which the programs it starts inherit, while it lives.
struct EnvironmentVariable {
    EnvironmentVariable(const char* name, const QByteArray& value) : Name(name) { qputenv(name, value); }
    ~EnvironmentVariable() { qunsetenv(Name); }
    const char* Name;
};

} // namespace

class TestDataFileLocking : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    std::string DataPath() const { return QFile::encodeName(Path(u"week.zvd"_s)).toStdString(); }

    void Start(QProcess& process, const QStringList& arguments) {
        StartZorv(process, m_folder.path(), arguments, u"Europe/London"_s);
        QVERIFY(process.waitForStarted());
    }

    // Waits until each process waits for the lock or has ended; true when all of them wait.
    static bool AllWaitForTheLock(const QList<QProcess*>& processes, const std::string& lockFile) {
        const auto settled = [&] {
            for (const QProcess* process : processes) {
                if (process->state() == QProcess::Running &&
                    DescriptorsOpenOn(lockFile, process->processId()) == 0) {
                    return false;
                }
            }
            return true;
        };
        if (!QTest::qWaitFor(settled, 60000)) {
            return false;
        }
        for (const QProcess* process : processes) {
            if (process->state() != QProcess::Running) {
                return false;
            }
        }
        return true;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(WriteContents(Path(u"alpha.xml"_s), GuideOf("Alpha", Programmes)));
        QVERIFY(WriteContents(Path(u"beta.xml"_s), GuideOf("Beta", Programmes)));
    }

    void cleanup() {
        for (const QString& name : {u"week.zvd"_s, u"week.ZVC"_s, u"week.zvh"_s, u"week.zvm"_s}) {
            QFile::remove(Path(name));
        }
    }

    void twoImportsAtOnceKeepBoth() {
        const QByteArray week = Week();
        QVERIFY(WriteContents(Path(u"week.zvd"_s), week));
        std::optional<DataFileLock> held;
        held.emplace(DataPath(), 0);
        QVERIFY(held->Held());

        QProcess alpha, beta;
        Start(alpha, {u"--import-xmltv"_s, u"alpha.xml"_s, u"week.zvd"_s});
        Start(beta, {u"--import-xmltv"_s, u"beta.xml"_s, u"week.zvd"_s});
        // Both have come to the lock and wait there; neither has written anything.
        QVERIFY(AllWaitForTheLock({&alpha, &beta}, DataFileLockPath(DataPath())));
        QCOMPARE(Contents(Path(u"week.zvd"_s)), week);
        QVERIFY(!QFile::exists(Path(u"week.ZVC"_s)));

        held.reset();
        const QString added = u"%1 added, 0 already in the list, 0 skipped\n"_s.arg(Programmes);
        for (QProcess* process : {&alpha, &beta}) {
            const Run run = FinishedRun(*process);
            QCOMPARE(run.Err, QString());
            QCOMPARE(run.Status, 0);
            QCOMPARE(run.Out, added);
        }
        // The list holds what it held and what each import added; the channel file both channels.
        const QByteArray after = Contents(Path(u"week.zvd"_s));
        QCOMPARE(after.count("\r\n"), week.count("\r\n") + 2 * Programmes);
        for (const QByteArray& title :
             {QByteArray("Old 4999"), QByteArray("Alpha 19"), QByteArray("Beta 19")}) {
            QVERIFY2(after.contains(" ? " + title + "\r\n"), title.constData());
        }
        const QByteArray channels = Contents(Path(u"week.ZVC"_s));
        QVERIFY2(channels.contains("Alpha\r\n") && channels.contains("Beta\r\n"), channels.constData());
        // Both guide channels are linked beside the list.
        QCOMPARE(Contents(Path(u"week.zvm"_s)).count('\n'), 2);
        // The lock file went with the last lock.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).filter(u"week"_s),
                 (QStringList{u"week.ZVC"_s, u"week.zvd"_s, u"week.zvh"_s, u"week.zvm"_s}));
    }

    // Every command that writes a data file waits for the lock; ZORV_LOCK_WAIT_SECONDS sets how long.
    void aWriterGivesUpAfterTheWait_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("import") << QStringList{u"--import-xmltv"_s, u"alpha.xml"_s, u"week.zvd"_s};
        QTest::newRow("delete before") << QStringList{u"--delete-before"_s, u"today"_s, u"week.zvd"_s};
    }
    void aWriterGivesUpAfterTheWait() {
        QFETCH(QStringList, arguments);
        const QByteArray week = Week();
        QVERIFY(WriteContents(Path(u"week.zvd"_s), week));
        const DataFileLock held(DataPath(), 0);
        const EnvironmentVariable wait("ZORV_LOCK_WAIT_SECONDS", "1");
        QElapsedTimer timer;
        timer.start();
        const Run run = RunZorv(m_folder.path(), arguments, u"Europe/London"_s);
        QVERIFY(timer.elapsed() >= 1000);
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        // This test program is the holder the message names.
        QCOMPARE(run.Err,
                 u"zorv: week.zvd is being changed by another program (%1, pid %2); try again later\n"_s
                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                     .arg(QCoreApplication::applicationPid()));
        QCOMPARE(Contents(Path(u"week.zvd"_s)), week);
        QVERIFY(!QFile::exists(Path(u"week.ZVC"_s)));
    }
};

QTEST_GUILESS_MAIN(TestDataFileLocking)
#include "test_datafilelocking.moc"
