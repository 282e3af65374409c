// SPDX-License-Identifier: GPL-3.0-or-later
// zorv --import-xmltv run as a cron job runs it: the built program without a display, on real files.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "batchrun.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the built program with --import-xmltv on this guide and compares its messages, its exit
// status and the bytes of the list and channel files. The guide is written once for all tests,
// while cleanup removes the week files, so each test starts without a list unless it writes one.
// Of the five programmes three can be imported; one has an unreadable start and one an empty
// title, and these two make up the "2 skipped" of an import without filters. Both are on r3.uk,
// which matters wherever a channel or title filter is used.
const QByteArray Guide =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
    "<tv>\n"
    "  <channel id=\"bbc4.uk\"><display-name>BBC Four</display-name></channel>\n"
    "  <channel id=\"r3.uk\"><display-name>BBC Radio 3</display-name></channel>\n"
    "  <programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Mars</sub-title></programme>\n"
    "  <programme start=\"20260314210000 +0000\" stop=\"20260314220000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>Great Railway Journeys</title></programme>\n"
    "  <programme start=\"20260314193000 +0000\" stop=\"20260314210000 +0000\" channel=\"r3.uk\">\n"
    "    <title>Evening Concert</title></programme>\n"
    "  <programme start=\"someday\" channel=\"r3.uk\"><title>Night Concert</title></programme>\n"
    "  <programme start=\"20260314230000 +0000\" channel=\"r3.uk\"><title></title></programme>\n"
    "</tv>\n";

} // namespace

class TestImportCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_program;

    Run Zorv(const QStringList& arguments) {
        // The zone is fixed because the guide's times carry an offset and the list's do not. In
        // London 14 March is still winter time, so 20:15 +0000 is written as 20:15 wherever the
        // test runs.
        return RunZorv(m_folder.path(), QStringList{u"--import-xmltv"_s} + arguments, u"Europe/London"_s);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_program = qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s;
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
        QVERIFY(WriteContents(Path(u"guide.xml"_s), Guide));
    }

    void cleanup() {
        QFile::remove(Path(u"week.zvd"_s));
        QFile::remove(Path(u"week.ZVC"_s));
        QFile::remove(Path(u"week.zvr"_s));
        QFile::remove(Path(u"week.zvm"_s));
        QFile::remove(Path(u"week.zvh"_s));
    }

    void addsThenFindsThemAlreadyThere() {
        QVERIFY(WriteContents(Path(u"week.ZVC"_s), "R3   BBC Radio 3\r\n"));
        QVERIFY(WriteContents(Path(u"week.zvd"_s), "2026-03-14 18:00-19:00 R3   - Earlier\r\n"));
        Run run = Zorv({u"guide.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"3 added, 0 already in the list, 2 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)),
                 QByteArray("2026-03-14 18:00-19:00 R3   - Earlier\r\n"
                            "2026-03-14 19:30-21:00 R3   ? Evening Concert\r\n"
                            "2026-03-14 20:15-21:00 B01  ? The Sky at Night - Mars\r\n"
                            "2026-03-14 21:00-22:00 B01  ? Great Railway Journeys\r\n"));
        QCOMPARE(Contents(Path(u"week.ZVC"_s)), QByteArray("B01  BBC Four\r\nR3   BBC Radio 3\r\n"));

        // A second run, as the next night's cron job: nothing twice, the files as they were.
        const QByteArray before = Contents(Path(u"week.zvd"_s));
        run = Zorv({u"guide.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"0 added, 3 already in the list, 2 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)), before);
    }

    void titlesChannelsAndMark() {
        // Titles widen the choice and the channel narrows it, both without regard to case. "SKY"
        // finds The Sky at Night; "concert" finds two programmes, but they are on r3.uk and drop
        // out. So do both unusable ones, hence 0 skipped.
        Run run = Zorv({u"guide.xml"_s, u"--title"_s, u"SKY"_s, u"--title"_s, u"concert"_s, u"--channel"_s,
                        u"BBC4.uk"_s, u"--mark"_s, u"+"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"1 added, 0 already in the list, 0 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)),
                 QByteArray("2026-03-14 20:15-21:00 B01  + The Sky at Night - Mars\r\n"));
        // The sub-title is not searched; the unreadable start counts among the skipped.
        run = Zorv({u"guide.xml"_s, u"--title"_s, u"mars"_s, u"--title"_s, u"night"_s, u"week.zvd"_s});
        // "night" finds The Sky at Night, listed already, and Night Concert with its unreadable
        // start. The listed entry has the mark "+" and this run gives no mark, yet it counts as
        // the same entry.
        QCOMPARE(run.Out, u"0 added, 1 already in the list, 1 skipped\n"_s);
    }

    void aBadGuideLeavesTheFilesUntouched_data() {
        QTest::addColumn<QByteArray>("guide");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not XML") << QByteArray("hello\n") << u"not an XMLTV guide (line 1)"_s;
        QTest::newRow("truncated") << Guide.left(Guide.size() / 2)
                                   << u"the file ends before the guide does (cut short?) (line 8)"_s;
        QTest::newRow("not a guide") << QByteArray("<html></html>")
                                     << u"not an XMLTV guide (the document is <html>, not <tv>) (line 1)"_s;
    }
    void aBadGuideLeavesTheFilesUntouched() {
        QFETCH(QByteArray, guide);
        QFETCH(QString, reason);
        QVERIFY(WriteContents(Path(u"bad.xml"_s), guide));
        const QByteArray data = "2026-03-14 18:00-19:00 R3   - Earlier\r\n";
        const QByteArray channels = "R3   BBC Radio 3\r\n";
        QVERIFY(WriteContents(Path(u"week.zvd"_s), data));
        QVERIFY(WriteContents(Path(u"week.ZVC"_s), channels));
        const Run run = Zorv({u"bad.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QVERIFY2(run.Err.startsWith(u"zorv: Cannot read guide bad.xml: "_s), qPrintable(run.Err));
        QVERIFY2(run.Err.trimmed().endsWith(reason), qPrintable(run.Err));
        QCOMPARE(Contents(Path(u"week.zvd"_s)), data);
        QCOMPARE(Contents(Path(u"week.ZVC"_s)), channels);
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).filter(u"week"_s).size(), 2);
    }

    // A cron run has no one to see the list first: lines after an end-of-text mark, which the list
    // never shows, stop it with the files untouched; lines that a save cuts are told of on stderr.
    void whatASaveWouldLoseIsSaidBeforeItIsWritten() {
        const QByteArray hidden = "2026-03-14 18:00-19:00 R3   - Earlier\r\n\x1A"
                                  "2026-03-15 18:00-19:00 R3   - Hidden\r\n";
        QVERIFY(WriteContents(Path(u"week.zvd"_s), hidden));
        Run run = Zorv({u"guide.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(run.Err, u"zorv: Not changing week.zvd: 1 line after an end-of-text mark (byte 26) would be "
                          "lost; remove the mark, or open the file in the window and save it\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)), hidden);
        QVERIFY(!QFile::exists(Path(u"week.ZVC"_s)));

        const QByteArray longLine = "2026-03-14 18:00-19:00 R3   - " + QByteArray(240, 'x');
        // Among ordinary entries, so that the file is still a list by the guard's measure.
        const QByteArray ordinary = "2026-03-14 19:00-20:00 R3   - Later\r\n"
                                    "2026-03-14 20:00-21:00 R3   - Later still\r\n";
        QVERIFY(WriteContents(Path(u"week.zvd"_s), longLine + "\r\n" + ordinary));
        run = Zorv({u"guide.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Err, u"zorv: week.zvd: 1 line longer than 255 characters will be cut when the file is "
                          "saved\n"_s);
        QVERIFY(Contents(Path(u"week.zvd"_s)).startsWith(longLine.left(255) + "\r\n"));
    }

    void aMissingGuideAndAMissingDataFile() {
        Run run = Zorv({u"nowhere.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err, u"zorv: Cannot read guide nowhere.xml: No such file or directory\n"_s);
        // No list was written for this test, so the failed run must not have made an empty one.
        QVERIFY(!QFile::exists(Path(u"week.zvd"_s)));
        // A data file that does not exist yet is made, with its channel file.
        run = Zorv({u"guide.xml"_s, u"new.zvd"_s});
        QCOMPARE(run.Status, 0);
        QVERIFY(QFile::exists(Path(u"new.zvd"_s)));
        // With no channel file to supply R3, BBC Radio 3 gets a made-up abbreviation too, B02.
        QCOMPARE(Contents(Path(u"new.ZVC"_s)), QByteArray("B01  BBC Four\r\nB02  BBC Radio 3\r\n"));
    }

    void aFileThatIsNotAListIsLeftAlone() {
        // The guide named where the list belongs, as a slip of the keyboard gives it.
        QVERIFY(WriteContents(Path(u"other.xml"_s), Guide));
        const Run run = Zorv({u"guide.xml"_s, u"other.xml"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(run.Err, u"zorv: other.xml does not look like a Zorv data file.\n"_s);
        QCOMPARE(Contents(Path(u"other.xml"_s)), Guide);
        QVERIFY(!QFile::exists(Path(u"other.ZVC"_s)));
    }

    void rulesChooseAndMark() {
        QVERIFY(WriteContents(Path(u"week.zvr"_s),
                              "[Concerts]\nTitle=concert\nMark=+\n"
                              "[Railways]\nTitle=railway\nMatch=words\nChannels=BBC4.uk\nMark=-\n"
                              "[Off]\nTitle=sky\nEnabled=0\n"
                              "[Nothing]\nTitle=opera\n"));
        const QByteArray rules = Contents(Path(u"week.zvr"_s));
        Run run = Zorv({u"guide.xml"_s, u"week.zvd"_s, u"--rules"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        // Every enabled rule has its line, one that took nothing too.
        QCOMPARE(run.Out, u"Concerts: 1 added, 0 already in the list, 1 skipped\n"
                          u"Railways: 1 added, 0 already in the list\n"
                          u"Nothing: 0 taken\n"
                          u"2 added, 0 already in the list, 1 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)),
                 QByteArray("2026-03-14 19:30-21:00 B02  + Evening Concert\r\n"
                            "2026-03-14 21:00-22:00 B01  - Great Railway Journeys\r\n"));
        // The next night: nothing twice; the rules file is only read.
        run = Zorv({u"guide.xml"_s, u"--rules"_s, u"week.zvd"_s});
        QCOMPARE(run.Out, u"Concerts: 0 added, 1 already in the list, 1 skipped\n"
                          u"Railways: 0 added, 1 already in the list\n"
                          u"Nothing: 0 taken\n"
                          u"0 added, 2 already in the list, 1 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvr"_s)), rules);
    }

    // A guide that names each programme three times (a faulty grabber, or one made to take memory) is
    // counted as it reads: each one again already in the list, or skipped again, by rule as well.
    void programmesRepeatedAreCountedEachTime() {
        const qsizetype body = Guide.indexOf("  <programme");
        const QByteArray programmes = Guide.mid(body, Guide.indexOf("</tv>") - body);
        QVERIFY(WriteContents(Path(u"thrice.xml"_s),
                              Guide.left(body) + programmes + programmes + programmes + "</tv>\n"));
        Run run = Zorv({u"thrice.xml"_s, u"week.zvd"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, u"3 added, 6 already in the list, 6 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)).count('\n'), 3);
        cleanup();
        QVERIFY(WriteContents(Path(u"week.zvr"_s), "[Concerts]\nTitle=concert\nMark=+\n"
                                                   "[Railways]\nTitle=railway\nMark=-\n"));
        run = Zorv({u"thrice.xml"_s, u"week.zvd"_s, u"--rules"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, u"Concerts: 1 added, 2 already in the list, 3 skipped\n"
                          u"Railways: 1 added, 2 already in the list\n"
                          u"2 added, 4 already in the list, 3 skipped\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)),
                 QByteArray("2026-03-14 19:30-21:00 B02  + Evening Concert\r\n"
                            "2026-03-14 21:00-22:00 B01  - Great Railway Journeys\r\n"));
        QFile::remove(Path(u"thrice.xml"_s));
    }

    void aRuleThatGivesUpIsNamedAndTheOthersTakeTheirs() {
        // 1,200 titles on which "(a+)+$" backtracks without end, and one it decides at once.
        QByteArray programmes;
        for (int i = 0; i < 1201; ++i) {
            const QByteArray title =
                i == 0 ? "Banana" : QByteArray(30, 'a') + ": part " + QByteArray::number(i);
            // A quarter of an hour each, from 2026-03-10 00:00 on.
            programmes +=
                QString::asprintf("<programme start=\"202603%02d%02d%02d00 +0000\" channel=\"r3.uk\">",
                                  10 + i / 96, i % 96 / 4, i % 4 * 15)
                    .toLatin1() +
                "<title>" + title + "</title></programme>\n";
        }
        QVERIFY(WriteContents(Path(u"bombs.xml"_s), "<tv><channel id=\"r3.uk\"><display-name>BBC Radio 3"
                                                    "</display-name></channel>\n" +
                                                        programmes + "</tv>\n"));
        QVERIFY(WriteContents(Path(u"week.zvr"_s),
                              "[Bomb]\nTitle=(a+)+$\nMatch=regex\nMark=+\n[Parts]\nTitle=part\nMark=-\n"));
        const Run run = Zorv({u"bombs.xml"_s, u"week.zvd"_s, u"--rules"_s});
        QCOMPARE(run.Err, u"zorv: Rule 'Bomb' gave up on 1,200 programmes (too complex)\n"_s);
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Out.endsWith(u"1201 added, 0 already in the list, 0 skipped\n"_s), qPrintable(run.Out));
        const QList<QByteArray> lines = Contents(Path(u"week.zvd"_s)).split('\n');
        QCOMPARE(lines.count(), 1202);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray& line) { return line.contains(" - a"); }),
                 1200);
        QVERIFY(lines.contains("2026-03-10 00:00-00:15 B01  + Banana\r"));
        QFile::remove(Path(u"bombs.xml"_s));
    }

    // Rules asked for but none there: a cron line that would take nothing, night after night, says so.
    void noRulesIsAnError_data() {
        QTest::addColumn<QByteArray>("rules"); // empty: no rules file
        QTest::newRow("no rules file") << QByteArray();
        QTest::newRow("an empty rules file") << QByteArray("\n");
        QTest::newRow("a rules file of comments") << QByteArray("; none yet\n");
    }
    void noRulesIsAnError() {
        QFETCH(QByteArray, rules);
        if (!rules.isEmpty()) {
            QVERIFY(WriteContents(Path(u"week.zvr"_s), rules));
        }
        const Run run = Zorv({u"guide.xml"_s, u"week.zvd"_s, u"--rules"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(run.Err, u"zorv: no watch rules in week.zvr\n"_s);
        QVERIFY(!QFile::exists(Path(u"week.zvd"_s)));
        QVERIFY(!QFile::exists(Path(u"week.ZVC"_s)));
    }

    void aBadRuleLeavesTheFilesUntouched() {
        const QByteArray data = "2026-03-14 18:00-19:00 R3   - Earlier\r\n";
        QVERIFY(WriteContents(Path(u"week.zvd"_s), data));
        QVERIFY(WriteContents(Path(u"week.zvr"_s),
                              "[Concerts]\nTitle=concert\n[Broken]\nTitle=(Tatort\nMatch=regex\n"));
        const Run run = Zorv({u"guide.xml"_s, u"week.zvd"_s, u"--rules"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(
            run.Err,
            u"zorv: Rule 'Broken': the regular expression is not valid: missing closing parenthesis at 7\n"_s);
        QCOMPARE(Contents(Path(u"week.zvd"_s)), data);
        QVERIFY(!QFile::exists(Path(u"week.ZVC"_s)));
    }

    void wrongArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no data file") << QStringList{u"guide.xml"_s};
        QTest::newRow("a title without text") << QStringList{u"guide.xml"_s, u"week.zvd"_s, u"--title"_s};
        QTest::newRow("a wrong mark") << QStringList{u"guide.xml"_s, u"--mark"_s, u"x"_s, u"week.zvd"_s};
        QTest::newRow("an unknown option") << QStringList{u"guide.xml"_s, u"--force"_s, u"week.zvd"_s};
        // The import takes exactly two files, the guide and the list; a third is refused rather
        // than ignored.
        QTest::newRow("three files") << QStringList{u"guide.xml"_s, u"a.zvd"_s, u"week.zvd"_s};
        QTest::newRow("rules and a title")
            << QStringList{u"guide.xml"_s, u"--rules"_s, u"--title"_s, u"sky"_s, u"week.zvd"_s};
        // Here --rules comes last, after the channel it cannot go with; in the row above it comes
        // first.
        QTest::newRow("rules and a channel")
            << QStringList{u"guide.xml"_s, u"--channel"_s, u"bbc4.uk"_s, u"week.zvd"_s, u"--rules"_s};
    }
    void wrongArguments() {
        QFETCH(QStringList, arguments);
        const Run run = Zorv(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(u"usage: zorv --import-xmltv GUIDE"_s), qPrintable(run.Err));
        // Arguments are refused before anything is written, even where, as in some rows, the guide
        // exists and the list is named properly.
        QVERIFY(!QFile::exists(Path(u"week.zvd"_s)));
    }
};

// No display is needed for the test itself, as for the program it starts.
QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_importcommand.moc"
