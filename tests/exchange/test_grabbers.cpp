// SPDX-License-Identifier: GPL-3.0-or-later
// The grabbers of the machine: tv_find_grabbers' answer read, the test grabber found on the PATH and
// asked what it is, its set-up started in a stand-in terminal that records its arguments.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "exchange/grabbers.h"
#include "exchange/guidefetch.h"

#include "../support/guidesourceparts.h"
#include "../support/wholefile.h"

using namespace Qt::StringLiterals;

class TestGrabbers final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QByteArray m_path;

    QString Path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        qputenv("XDG_CONFIG_HOME", Path(u"config"_s).toLocal8Bit());
        // The grabbers' own temporary files land here, where the test sees what they leave.
        QVERIFY(QDir().mkpath(Path(u"tmp"_s)));
        qputenv("TMPDIR", Path(u"tmp"_s).toLocal8Bit());
        QVERIFY(QDir().mkpath(Path(u"tools"_s)));
        QVERIFY(PutOnlyFakeGrabberOnPath(Path(u"tools"_s)));
        m_path = qgetenv("PATH");
    }
    void cleanup() { qputenv("PATH", m_path); }

    void readsWhatTvFindGrabbersSays() {
        // As xmltv-util prints it on a merged /usr: each grabber twice, and lines that name no grabber.
        const std::vector<FoundGrabber> found = ParseFoundGrabbers("/usr/bin/tv_grab_fi|Finland\n"
                                                                   "/usr/bin/tv_grab_is|Iceland | Reykjavik\n"
                                                                   "/bin/tv_grab_fi|Finland\n"
                                                                   "/usr/bin/tv_grab_x;rm -rf|Bad\n"
                                                                   "\n"
                                                                   "/usr/bin/tv_imdb|Not a grabber\n");
        QCOMPARE(found.size(), std::size_t(2));
        QCOMPARE(found[0].Name, u"tv_grab_fi"_s);
        QCOMPARE(found[0].Description, u"Finland"_s);
        QCOMPARE(found[1].Description, u"Iceland | Reykjavik"_s);
        QVERIFY(DeclaresApiConfig("baseline\nmanualconfig\napiconfig\n"));
        QVERIFY(!DeclaresApiConfig("baseline\nmanualconfig\ncache\n"));
    }

    void findsTheGrabberOnThePathWithItsDescription() {
        QVERIFY(GrabbersOnPath().contains(u"tv_grab_zz_fake"_s));
        GrabberFinder finder;
        QSignalSpy finished(&finder, &GrabberFinder::Finished);
        finder.Start();
        QVERIFY(finished.wait(120000) || finished.count() == 1);
        const auto fake =
            std::find_if(finder.Grabbers().begin(), finder.Grabbers().end(),
                         [](const FoundGrabber& grabber) { return grabber.Name == u"tv_grab_zz_fake"_s; });
        QVERIFY(fake != finder.Grabbers().end());
        QCOMPARE(fake->Description, u"Testland (made-up listings)"_s);

        GrabberCapabilities capabilities;
        QSignalSpy answered(&capabilities, &GrabberCapabilities::Answered);
        capabilities.Ask(u"tv_grab_zz_fake"_s);
        QVERIFY(answered.wait(60000) || answered.count() == 1);
        QCOMPARE(answered.first().at(1).toByteArray(), QByteArray("baseline\nmanualconfig\n"));
        // Asked what it is and what it can, a grabber leaves no file behind.
        QCOMPARE(QDir(Path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void setsUpInTheDesktopsTerminal() {
        const QString terminal = Path(u"bin/x-terminal-emulator"_s);
        QVERIFY(QDir().mkpath(Path(u"bin"_s)));
        QVERIFY(WriteContents(terminal, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.new\"\n"
                                        "mv \"$(dirname \"$0\")/args.new\" \"$(dirname \"$0\")/args\"\n"));
        QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", Path(u"bin"_s).toLocal8Bit() + ':' + m_path);
        QCOMPARE(StartGrabberSetupInTerminal(u"tv_grab_zz_fake"_s), QString());
        QVERIFY(QTest::qWaitFor([this] { return QFile::exists(Path(u"bin/args"_s)); }, 30000));
        const QString conf = Path(u"config/zorv/grabbers/tv_grab_zz_fake.conf"_s);
        QCOMPARE(GrabberConfigPath(u"tv_grab_zz_fake"_s), conf);
        QCOMPARE(QString::fromUtf8(Contents(Path(u"bin/args"_s))),
                 u"-e\ntv_grab_zz_fake\n--configure\n--config-file\n"_s + conf + u"\n"_s);
        // The grabber writes its file there: the folder is made first.
        QVERIFY(QFileInfo(conf).dir().exists());
        // A name that is no grabber is never run.
        QVERIFY(!StartGrabberSetupInTerminal(u"tv_grab_x;rm"_s).isEmpty());
    }

    void saysWhenNoTerminalIsFound() {
        qputenv("PATH", Path(u"empty"_s).toLocal8Bit());
        const QString problem = StartGrabberSetupInTerminal(u"tv_grab_zz_fake"_s);
        QVERIFY2(problem.contains(u"No terminal was found"_s) &&
                     problem.contains(u"tv_grab_zz_fake --configure --config-file "_s),
                 qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestGrabbers)
#include "test_grabbers.moc"
