// SPDX-License-Identifier: GPL-3.0-or-later
// Guide sources fetched into the cache from real parts: the test grabber run as a program, a loopback
// HTTP server, files; every failure keeps the last good guide; XMLTV's own grabbers asked what they are.

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../support/guidesourceparts.h"
#include "../support/wholefile.h"
#include "exchange/guidefetch.h"
#include "exchange/guidemerge.h"
#include "exchange/guideupdate.h"
#include "guidefiles.h"

using namespace Qt::StringLiterals;

namespace {

const QString Grabber = u"tv_grab_zz_fake"_s;

GuideSource Source(const QString& location, int days = DefaultGuideDays, int limit = 0) {
    return GuideSource{location.toStdString(), days, true, limit};
}

} // namespace

class TestGuideSources final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QNetworkAccessManager m_network;

    QString Home(const QString& name) const { return m_home->filePath(name); }
    QString CacheFolder() const { return Home(u"cache/zorv/guides"_s); }

    void SetGrabber(const QString& settings) {
        QDir().mkpath(Home(u"config/zorv/grabbers"_s));
        QVERIFY(WriteContents(GrabberConfigPath(Grabber), settings.toUtf8()));
    }

    GuideFetchOutcome Fetch(const GuideSource& source) {
        GuideFetch fetch(source, &m_network);
        QSignalSpy finished(&fetch, &GuideFetch::Finished);
        fetch.Start();
        if (!finished.wait(60000)) {
            return {};
        }
        return fetch.Outcome();
    }

    // Nothing but guides, their states and logs: no temporary file left behind.
    QStringList CacheEntries() const {
        return QDir(CacheFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase() { PutFakeGrabberOnPath(); }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("XDG_CACHE_HOME", Home(u"cache"_s).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Home(u"config"_s).toLocal8Bit());
    }

    void grabberIsRunWithItsArgumentsAndLog() {
        SetGrabber(u"mode=good\nchannels=3\n"_s);
        const GuideFetchOutcome outcome = Fetch(Source(Grabber, 2));
        QVERIFY2(outcome.Fetched, qPrintable(outcome.Line));
        QVERIFY2(outcome.Line.startsWith(u"tv_grab_zz_fake: 3 channels, 12 programmes, until "_s),
                 qPrintable(outcome.Line));
        const QStringList arguments = QString::fromUtf8(Contents(GrabberConfigPath(Grabber) + u".args"_s))
                                          .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(arguments.size(), 7);
        QCOMPARE(arguments.mid(0, 3), (QStringList{u"--days"_s, u"2"_s, u"--output"_s}));
        QVERIFY2(arguments.at(3).startsWith(CacheFolder() + u"/"_s), qPrintable(arguments.at(3)));
        QCOMPARE(arguments.mid(4),
                 (QStringList{u"--quiet"_s, u"--config-file"_s, GrabberConfigPath(Grabber)}));
        QVERIFY(
            Contents(CacheFolder() + u"/tv_grab_zz_fake.log"_s).contains("fetching 2 days of 3 channels"));
        QCOMPARE(CacheEntries(), (QStringList{u"tv_grab_zz_fake.log"_s, u"tv_grab_zz_fake.state"_s,
                                              u"tv_grab_zz_fake.xml"_s}));
    }

    // Each way a fetch fails, after a good fetch of the same source: the good guide stays as it was.
    void failedFetchKeepsLastGoodGuide_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("grabber fails") << u"grabber"_s << u"mode=fail"_s << u"ended with status 1"_s;
        QTest::newRow("grabber hangs") << u"grabber"_s << u"mode=hang"_s << u"took longer than 3 s"_s;
        QTest::newRow("grabber half") << u"grabber"_s << u"mode=half"_s << u"1 of 4 channels"_s;
        QTest::newRow("grabber nothing") << u"grabber"_s << u"mode=empty"_s << u"gave no guide"_s;
        QTest::newRow("grabber garbage") << u"grabber"_s << u"mode=garbage"_s << u"not an XMLTV guide"_s;
        QTest::newRow("grabber not set up") << u"grabber"_s << QString() << u"not set up yet"_s;
        QTest::newRow("url gone") << u"url"_s << QString() << u"Not Found"_s;
        QTest::newRow("url cut") << u"url"_s << u"cut"_s << u"closed"_s;
        QTest::newRow("url huge") << u"url"_s << u"huge"_s << u"larger than 512 MB"_s;
        QTest::newRow("url not xmltv") << u"url"_s << u"<html>Moved</html>"_s << u"not an XMLTV guide"_s;
        QTest::newRow("url fewer programmes") << u"url"_s << u"few"_s << u"4 of 96 programmes"_s;
        QTest::newRow("file gone") << u"file"_s << QString() << u"cannot be read"_s;
    }

    void failedFetchKeepsLastGoodGuide() {
        QFETCH(QString, kind);
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        QTemporaryDir served;
        GuideServer server(served.path());
        QVERIFY(server.Port() > 0);
        const QString guideFile = served.filePath(u"g.xml"_s);
        QVERIFY(WriteContents(guideFile, MadeGuide(4, 24)));
        GuideSource source = kind == u"grabber"_s ? Source(Grabber, 3, 3)
                             : kind == u"url"_s   ? Source(server.Url(u"g.xml"_s))
                                                  : Source(guideFile);
        SetGrabber(u"mode=good\n"_s);
        const GuideFetchOutcome good = Fetch(source);
        QVERIFY2(good.Fetched, qPrintable(good.Line));
        const QByteArray cached = Contents(QString::fromStdString(good.CachePath));
        QVERIFY(!cached.isEmpty());
        const QStringList entries = CacheEntries();

        if (kind == u"grabber"_s && failing.isEmpty()) {
            QVERIFY(QFile::remove(GrabberConfigPath(Grabber)));
        } else if (kind == u"grabber"_s) {
            SetGrabber(failing);
        } else if (failing.isEmpty()) {
            QVERIFY(QFile::remove(guideFile));
        } else if (failing == u"cut"_s || failing == u"huge"_s) {
            QVERIFY(WriteContents(guideFile + u".mode"_s, failing.toUtf8()));
        } else if (failing == u"few"_s) {
            QVERIFY(WriteContents(guideFile, MadeGuide(4, 1)));
        } else {
            QVERIFY(WriteContents(guideFile, failing.toUtf8()));
        }
        const GuideFetchOutcome failed = Fetch(source);
        QVERIFY2(!failed.Fetched && failed.HasGuide, qPrintable(failed.Line));
        QVERIFY2(failed.Line.contains(reason), qPrintable(failed.Line));
        QVERIFY2(failed.Line.endsWith(u"; the guide of today is kept"_s), qPrintable(failed.Line));
        QCOMPARE(failed.CachePath, good.CachePath);
        QCOMPARE(Contents(QString::fromStdString(failed.CachePath)), cached);
        QCOMPARE(failed.Counts.Programmes, good.Counts.Programmes);
        QCOMPARE(CacheEntries(), entries);
    }

    void unchangedGuideIsNotSentAgain() {
        QTemporaryDir served;
        QVERIFY(WriteContents(served.filePath(u"g.xml.gz"_s), Gzipped(MadeGuide(2, 3))));
        GuideServer server(served.path());
        const GuideSource source = Source(server.Url(u"g.xml.gz"_s));
        const GuideFetchOutcome first = Fetch(source);
        QVERIFY2(first.Fetched, qPrintable(first.Line));
        QVERIFY2(first.Line.startsWith(server.Url(u"g.xml.gz: 2 channels, 6 programmes, until "_s)),
                 qPrintable(first.Line));
        const GuideFetchOutcome second = Fetch(source);
        QVERIFY2(second.Fetched && second.Line.endsWith(u"(unchanged)"_s), qPrintable(second.Line));
        QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(u"\"GET /g.xml.gz HTTP/1.1\" 304"_s), 30000);
        // A new guide on the server is taken.
        QVERIFY(WriteContents(served.filePath(u"g.xml.gz"_s), Gzipped(MadeGuide(3, 3))));
        const GuideFetchOutcome third = Fetch(source);
        QVERIFY2(third.Fetched && third.Counts.Channels == 3, qPrintable(third.Line));
    }

    void addressWithPasswordIsRefused() {
        const GuideSource source = Source(u"https://me:secret@example.org/g.xml"_s);
        QVERIFY(GuideSourceProblem(source.Location).find("password") != std::string::npos);
        const GuideFetchOutcome outcome = Fetch(source);
        QVERIFY(!outcome.Fetched && !outcome.HasGuide);
        QVERIFY2(outcome.Line.startsWith(u"https://example.org/g.xml: "_s) &&
                     !outcome.Line.contains(u"secret"_s),
                 qPrintable(outcome.Line));
        QVERIFY(!QDir(CacheFolder()).exists() || CacheEntries().isEmpty());
        for (const char* wrong : {"tv_grab_x; rm -rf ~", "tv_grab_--help", "ftp://example.org/g.xml",
                                  "http://example.org/index.html", "guide.xml"}) {
            QVERIFY2(!GuideSourceProblem(wrong).empty(), wrong);
        }
    }

    // An update fetches its sources in order; the cached guides read together take a channel that two
    // sources name from the first.
    void updateAndCombine() {
        QTemporaryDir served;
        const QString a = served.filePath(u"a.xml"_s);
        const QString b = served.filePath(u"b.xml"_s);
        QVERIFY(WriteContents(a, MadeGuide(2, 2)));
        QVERIFY(WriteContents(b, MadeGuide(3, 5)));
        GuideUpdate update;
        QSignalSpy finished(&update, &GuideUpdate::Finished);
        update.Start({Source(a), Source(served.filePath(u"missing.xml"_s)), Source(b)});
        QVERIFY(finished.wait(60000));
        QCOMPARE(update.Outcomes().size(), std::size_t(3));
        QVERIFY(!update.AllFetched());
        CombinedGuide combined;
        for (const GuideFetchOutcome& outcome : update.Outcomes()) {
            if (outcome.HasGuide) {
                GuideEnds ends;
                GuideReadOptions options;
                options.Keep = [&ends](const Guide& read, const GuideProgramme& programme) {
                    ends.Take(read, programme);
                    return true;
                };
                Guide guide;
                ReadGuideFile(outcome.CachePath, options, guide);
                AddGuide(combined, std::move(guide), ends);
            }
        }
        QCOMPARE(combined.Whole.Channels.size(), std::size_t(3));
        // ch01 and ch02 from a (2 each), ch03 from b (5).
        QCOMPARE(combined.Whole.Programmes.size(), std::size_t(9));
        combined.Whole.Channels.push_back({"ch07.zz", {}});
        const QString line = GuideCoverageLine(CoverageOf(combined));
        QVERIFY2(line.startsWith(u"Guide until "_s) &&
                     line.endsWith(u" for 3 of 4 channels; 1 channel empty (ch07.zz)"_s),
                 qPrintable(line));
    }

    // XMLTV's grabbers answer these without the network.
    void realGrabberSaysWhatItIs() {
        const QString grabber = QStandardPaths::findExecutable(u"tv_grab_fi"_s);
        QVERIFY2(!grabber.isEmpty(), "xmltv-util is installed by scripts/deps.sh");
        const auto ask = [&grabber](const QString& option) {
            QProcess process;
            process.start(grabber, {option});
            process.waitForFinished(60000);
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        QVERIFY2(!ask(u"--version"_s).trimmed().isEmpty(), "no version");
        QVERIFY2(ask(u"--description"_s).contains(u"Finland"_s), "no description");
        const QStringList capabilities = ask(u"--capabilities"_s).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(capabilities.contains(u"baseline"_s) && capabilities.contains(u"manualconfig"_s),
                 qPrintable(capabilities.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestGuideSources)
#include "test_guidesources.moc"
