// SPDX-License-Identifier: GPL-3.0-or-later
// Every command without a window that takes a data file refuses one that does not look like a list,
// before it reads or writes anything: the built program without a display, on real files of the kinds
// a cron line may name by mistake. A real list, also a yearly one with blank years, is taken.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "batchrun.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray Guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<tv>\n"
                         "  <channel id=\"ard.de\"><display-name>Das Erste</display-name></channel>\n"
                         "  <programme start=\"20261224191500 +0000\" stop=\"20261224204500 +0000\" "
                         "channel=\"ard.de\"><title>Christmas concert</title></programme>\n"
                         "</tv>\n";

// A diary in Markdown whose lines begin with a day and a time, as entry lines do.
const QByteArray Journal = "# Journal\n\n"
                           "2024-11-03 09:30-14:00 walked to the lake, 14 km, rain later\n"
                           "2024-12-24 18:00-23:00 at my sister's for Christmas Eve\n"
                           "2025-02-10 08:00-17:00 first day at the new job\n";

// The start of a WebM video: its header begins with byte 26, where a load stops reading.
QByteArray Video() {
    QByteArray bytes = QByteArray::fromHex("1a45dfa39f4286810142f7810142f2810442f381084282847765626d"
                                           "4287810442858102185380670100000000");
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>((i * 7919 + i / 13) & 0xff);
    }
    return bytes;
}

const QByteArray DpkgLog = "2026-03-02 10:15:33 status half-configured libc6:amd64 2.36-9\n"
                           "2026-03-02 10:15:33 status unpacked libc6:amd64 2.36-9\n"
                           "2026-03-02 10:15:35 status installed libc6:amd64 2.36-9+deb12u4\n";

const QByteArray BankExport = "Date;Payee;Purpose;Amount\r\n"
                              "2026-03-01;Supermarket Nord;Card payment 2026-02-28 18:44;-23.50\r\n"
                              "2026-03-02;Employer Ltd;Salary February 2026;2480.00\r\n";

// A list of the same days every year, as the Add dialog writes a blank year, and one dated entry.
const QByteArray YearlyList = "-12-24     20:15-21:45 D01  + Christmas concert\r\n"
                              "-12-31     23:00-  :   D01  ? New Year's Eve party\r\n"
                              "2020-12-24 20:15-21:45 D01  + Christmas concert, long ago\r\n";

} // namespace

class TestDataGuard : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QStringList Folder() const { return FolderState(m_folder.path()); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(WriteContents(Path(u"guide.xml"_s), Guide));
        QVERIFY(WriteContents(Path(u"journal.md"_s), Journal));
        QVERIFY(WriteContents(Path(u"v.mkv"_s), Video()));
        QVERIFY(WriteContents(Path(u"dpkg.log"_s), DpkgLog));
        QVERIFY(WriteContents(Path(u"account.csv"_s), BankExport));
    }

    void aFileThatIsNoListIsRefused_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("file");
        const QList<QStringList> commands = {
            {u"--delete-before"_s, u"2025-01-01"_s},
            {u"--delete-before"_s, u"today"_s, u"--keep-marked"_s},
            {u"--import-xmltv"_s, u"guide.xml"_s},
            {u"--import-xmltv"_s, u"guide.xml"_s, u"--rules"_s},
            {u"--export-ics"_s},
        };
        for (const QStringList& command : commands) {
            for (const QString& file : {u"journal.md"_s, u"v.mkv"_s, u"dpkg.log"_s, u"account.csv"_s}) {
                QTest::addRow("%s %s", qPrintable(command.join(u' ')), qPrintable(file)) << command << file;
            }
        }
    }
    void aFileThatIsNoListIsRefused() {
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        // The data file stands where each command takes it: after the options, or before the calendar.
        QStringList arguments = command;
        if (command.first() == u"--export-ics"_s) {
            arguments << file << u"out.ics"_s;
        } else if (command.contains(u"--keep-marked"_s)) {
            arguments.insert(2, file);
        } else {
            arguments << file;
        }
        const QStringList before = Folder();
        const Run run = RunZorv(m_folder.path(), arguments);
        QCOMPARE(run.Err, u"zorv: "_s + file + u" does not look like a Zorv data file.\n"_s);
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(Folder(), before);
    }

    void aYearlyListIsTaken() {
        QVERIFY(WriteContents(Path(u"yearly.zvd"_s), YearlyList));
        Run run = RunZorv(m_folder.path(), {u"--import-xmltv"_s, u"guide.xml"_s, u"yearly.zvd"_s}, u"UTC"_s);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"1 added, 0 already in the list, 0 skipped\n"_s);
        run = RunZorv(m_folder.path(), {u"--delete-before"_s, u"2026-01-01"_s, u"yearly.zvd"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, u"1 entry deleted\n"_s);
        QCOMPARE(Contents(Path(u"yearly.zvd"_s)), YearlyList.left(YearlyList.indexOf("2020")) +
                                                      "2026-12-24 19:15-20:45 D02  ? Christmas concert\r\n");
        QFile::remove(Path(u"yearly.zvd"_s));
        QFile::remove(Path(u"yearly.ZVC"_s));
    }
};

QTEST_GUILESS_MAIN(TestDataGuard)
#include "test_dataguard.moc"
