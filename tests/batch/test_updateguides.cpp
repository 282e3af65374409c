// SPDX-License-Identifier: GPL-3.0-or-later
// zorv --update-guides run as a timer runs it: the built program fetches from the test grabber, a
// loopback HTTP server and the settings file's sources, then applies the watch rules.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "../support/guidesourceparts.h"
#include "batchrun.h"

using namespace Qt::StringLiterals;

class TestUpdateGuides final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    Run Zorv(const QStringList& arguments, const QString& program = {}) {
        if (program.isEmpty()) {
            return RunZorv(m_folder.path(), QStringList{u"--update-guides"_s} + arguments);
        }
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        process.start(program, QStringList{u"--update-guides"_s} + arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    void SetGrabber(const QByteArray& settings) {
        QDir().mkpath(Path(u"config/zorv/grabbers"_s));
        QVERIFY(WriteContents(Path(u"config/zorv/grabbers/tv_grab_zz_fake.conf"_s), settings));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        PutFakeGrabberOnPath();
        qputenv("XDG_CACHE_HOME", Path(u"cache"_s).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path(u"config"_s).toLocal8Bit());
        // The grabber's channels ch01.zz... and the server's share the first ones: the grabber's win.
        QVERIFY(WriteContents(Path(u"week.zvr"_s), "[Films]\nTitle=film\nMark=+\n"));
    }

    void fetchesThenAppliesTheRules() {
        QTemporaryDir served;
        QVERIFY(WriteContents(served.filePath(u"g.xml"_s), MadeGuide(6, 3)));
        GuideServer server(served.path());
        SetGrabber("mode=good\nchannels=2\n");
        const QStringList arguments{u"week.zvd"_s, u"--source"_s, u"tv_grab_zz_fake"_s, u"--source"_s,
                                    server.Url(u"g.xml"_s)};
        Run run = Zorv(arguments);
        QVERIFY2(run.Status == 0, qPrintable(run.Out + run.Err));
        const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].startsWith(u"tv_grab_zz_fake: 2 channels, 28 programmes, until "_s),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(server.Url(u"g.xml: 6 channels, 18 programmes, until "_s)),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(u"Guide until "_s) && lines[2].endsWith(u" for 6 of 6 channels"_s),
                 qPrintable(lines[2]));
        // The grabber's 2 channels give 7 films each; the server's other 4 channels 3 each.
        QCOMPARE(lines[3], u"Films: 26 added, 0 already in the list"_s);
        QCOMPARE(lines[4], u"26 added, 0 already in the list, 0 skipped"_s);
        const QByteArray list = Contents(Path(u"week.zvd"_s));

        // A grabber that fails: its last good guide is used, so the rules find nothing new.
        SetGrabber("mode=fail\n");
        run = Zorv(arguments);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Out.startsWith(u"tv_grab_zz_fake: ended with status 1"_s), qPrintable(run.Out));
        QVERIFY2(run.Out.contains(u"; the guide of today is kept\n"_s), qPrintable(run.Out));
        QVERIFY2(run.Out.contains(u"Films: 0 added, 26 already in the list\n"_s), qPrintable(run.Out));
        QCOMPARE(Contents(Path(u"week.zvd"_s)), list);
        QVERIFY(QFile::remove(Path(u"week.zvd"_s)));
        QFile::remove(Path(u"week.ZVC"_s));
    }

    // The rules take the programmes of the guide the fetch left cached: the new one when it was taken,
    // the last good one when it was refused, however much the refused one was read to judge it.
    void rulesSeeTheCachedGuide_data() {
        QTest::addColumn<QByteArray>("fetched");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("rules");
        QTest::newRow("taken") << MadeGuide(4, 6) << 0 << u": 4 channels, 24 programmes, until "_s
                               << u"Films: 8 added, 16 already in the list"_s;
        // Films 4 to 19 on the first channel would be new: the refused guide adds none of them.
        QTest::newRow("fewer channels")
            << MadeGuide(1, 20) << 1 << u": 1 of 4 channels; the guide of today is kept"_s
            << u"Films: 0 added, 16 already in the list"_s;
        QTest::newRow("fewer programmes")
            << MadeGuide(4, 1) << 1 << u": 4 of 16 programmes; the guide of today is kept"_s
            << u"Films: 0 added, 16 already in the list"_s;
        QTest::newRow("not a guide") << QByteArray("<tv><programme") << 1 << u": not an XMLTV guide ("_s
                                     << u"Films: 0 added, 16 already in the list"_s;
    }

    void rulesSeeTheCachedGuide() {
        QFETCH(QByteArray, fetched);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QString, rules);
        QVERIFY(QDir(Path(u"cache"_s)).removeRecursively());
        const QString guide = Path(u"file.xml"_s);
        QVERIFY(WriteContents(guide, MadeGuide(4, 4)));
        const QStringList arguments{u"week.zvd"_s, u"--source"_s, guide};
        Run run = Zorv(arguments);
        QVERIFY2(run.Status == 0 && run.Out.contains(u"Films: 16 added, 0 already in the list\n"_s),
                 qPrintable(run.Out + run.Err));
        const QByteArray list = Contents(Path(u"week.zvd"_s));

        QVERIFY(WriteContents(guide, fetched));
        run = Zorv(arguments);
        const QByteArray after = Contents(Path(u"week.zvd"_s));
        QVERIFY(QFile::remove(Path(u"week.zvd"_s)));
        QFile::remove(Path(u"week.ZVC"_s));
        QVERIFY2(run.Status == status, qPrintable(run.Out + run.Err));
        QVERIFY2(run.Out.startsWith(guide + said), qPrintable(run.Out));
        QVERIFY2(run.Out.contains(rules + u'\n'), qPrintable(run.Out));
        if (status != 0) {
            QCOMPARE(after, list);
        }
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList() << u"one data file is needed"_s;
        QTest::newRow("two files") << QStringList{u"a.zvd"_s, u"b.zvd"_s} << u"one data file is needed"_s;
        QTest::newRow("password") << QStringList{u"a.zvd"_s, u"--source"_s, u"http://me:pw@127.0.0.1/g.xml"_s}
                                  << u"password is not kept"_s;
        QTest::newRow("not a grabber") << QStringList{u"a.zvd"_s, u"--source"_s, u"tv_grab_x;ls"_s}
                                       << u"not the name of an XMLTV grabber"_s;
        QTest::newRow("no value") << QStringList{u"a.zvd"_s, u"--source"_s} << u"--source needs a value"_s;
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = Zorv(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(!QFile::exists(Path(u"a.zvd"_s)));
    }

    // The sources saved in the settings file beside a program of its own, the disabled one left out.
    void savedSources() {
        const QString program = Path(u"zorv"_s);
        QVERIFY(QFile::copy(qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s, program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeUser));
        QVERIFY(WriteContents(Path(u"g.xml"_s), MadeGuide(2, 4)));
        QVERIFY(WriteContents(Path(u"zorv.INI"_s),
                              "[Guide sources]\nCount=2\nSource1=" + Path(u"g.xml"_s).toUtf8() +
                                  "\nSource2=tv_grab_zz_fake\nEnabled2=0\n"));
        const Run run = Zorv({u"week.zvd"_s}, program);
        QVERIFY2(run.Status == 0, qPrintable(run.Out + run.Err));
        QVERIFY2(run.Out.startsWith(Path(u"g.xml: 2 channels, 8 programmes"_s)), qPrintable(run.Out));
        QVERIFY2(run.Out.contains(u"Films: 8 added"_s), qPrintable(run.Out));
        QVERIFY(!run.Out.contains(u"tv_grab"_s));
    }
};

QTEST_GUILESS_MAIN(TestUpdateGuides)
#include "test_updateguides.moc"
