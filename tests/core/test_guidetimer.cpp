// SPDX-License-Identifier: GPL-3.0-or-later
// The daily guide update's systemd user timer: the unit files' texts, a path quoted by systemd's
// rules, and the systemctl calls, made to a stand-in systemctl that records its arguments.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/guidetimer.h"

#include "../support/wholefile.h"

using namespace Qt::StringLiterals;

class TestGuideTimer final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_systemctl;

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // What the stand-in answers to is-system-running: "running" (exit 0), "degraded" (exit 1, as
    // systemctl does) or "offline" (exit 1).
    void SetState(const QByteArray& state) { QVERIFY(WriteContents(Path(u"state"_s), state + "\n")); }
    QStringList TakeCalls() {
        if (!QFile::exists(Path(u"calls"_s))) {
            return {};
        }
        const QStringList calls =
            QString::fromUtf8(Contents(Path(u"calls"_s))).split(u'\n', Qt::SkipEmptyParts);
        QFile::remove(Path(u"calls"_s));
        return calls;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        qputenv("XDG_CONFIG_HOME", Path(u"config"_s).toLocal8Bit());
        m_systemctl = Path(u"systemctl"_s);
        QVERIFY(WriteContents(m_systemctl, "#!/bin/sh\n"
                                           "here=$(dirname \"$0\")\n"
                                           "printf '%s\\n' \"$*\" >> \"$here/calls\"\n"
                                           "if [ \"$2\" = is-system-running ]; then\n"
                                           "  state=$(cat \"$here/state\"); echo \"$state\"\n"
                                           "  [ \"$state\" = running ]; exit $?\n"
                                           "fi\n"));
        QFile::setPermissions(m_systemctl, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void quotesAsSystemdReads_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"/usr/bin/zorv"_s << u"\"/usr/bin/zorv\""_s;
        QTest::newRow("blank") << u"/home/a b/tv.zvd"_s << u"\"/home/a b/tv.zvd\""_s;
        QTest::newRow("specifier and variable") << u"/tv/100%$HOME"_s << u"\"/tv/100%%$$HOME\""_s;
        QTest::newRow("quote and backslash") << u"/tv/\"x\\y"_s << u"\"/tv/\\\"x\\\\y\""_s;
        QTest::newRow("line break") << u"/tv/a\nExecStart=/bin/rm"_s << QString();
    }
    void quotesAsSystemdReads() {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(SystemdQuoted(argument), quoted);
    }

    void switchedOnWritesBothFilesAndEnablesTheTimer() {
        SetState("running");
        const GuideTimer timer(m_systemctl);
        QCOMPARE(timer.SwitchOn(u"/opt/my zorv/zorv"_s, u"/home/u/100% tv.zvd"_s, QTime(5, 30)), QString());
        QCOMPARE(TakeCalls(), (QStringList{u"--user is-system-running"_s, u"--user daemon-reload"_s,
                                           u"--user enable --now zorv-guides.timer"_s}));
        const QString service = QString::fromUtf8(Contents(GuideTimerFiles().Service));
        QVERIFY2(service.contains(
                     u"\nExecStart=\"/opt/my zorv/zorv\" --update-guides \"/home/u/100%% tv.zvd\"\n"_s),
                 qPrintable(service));
        QVERIFY(service.contains(u"Type=oneshot\n"_s));
        const QString timerText = QString::fromUtf8(Contents(GuideTimerFiles().Timer));
        QVERIFY2(timerText.contains(u"\nOnCalendar=*-*-* 05:30:00\n"_s), qPrintable(timerText));
        QVERIFY(timerText.contains(u"\nWantedBy=timers.target\n"_s));
        QCOMPARE(GuideTimerFiles().Timer, Path(u"config/systemd/user/zorv-guides.timer"_s));
        QCOMPARE(InstalledGuideTimer(), std::optional<QTime>(QTime(5, 30)));

        // A degraded session still runs timers.
        SetState("degraded");
        QCOMPARE(timer.SwitchOff(), QString());
        QCOMPARE(TakeCalls(),
                 (QStringList{u"--user is-system-running"_s, u"--user disable --now zorv-guides.timer"_s,
                              u"--user daemon-reload"_s}));
        QVERIFY(!QFile::exists(GuideTimerFiles().Timer));
        QVERIFY(!QFile::exists(GuideTimerFiles().Service));
        QCOMPARE(InstalledGuideTimer(), std::nullopt);
        // Off again: nothing to do, nothing asked.
        QCOMPARE(timer.SwitchOff(), QString());
        QCOMPARE(TakeCalls(), QStringList());
    }

    void withoutAUserSessionNothingIsWritten() {
        SetState("offline");
        const GuideTimer timer(m_systemctl);
        const QString problem = timer.SwitchOn(u"/usr/bin/zorv"_s, u"/home/u/tv.zvd"_s, QTime(5, 0));
        QVERIFY2(problem.contains(u"systemd's user session"_s), qPrintable(problem));
        QCOMPARE(TakeCalls(), QStringList{u"--user is-system-running"_s});
        QVERIFY(!QFile::exists(GuideTimerFiles().Timer));
        // A systemctl that is not there at all says so as well.
        const QString missing =
            GuideTimer(Path(u"no-systemctl"_s)).SwitchOn(u"/usr/bin/zorv"_s, u"/tv.zvd"_s, QTime(5, 0));
        QVERIFY2(missing.contains(u"systemd's user session"_s), qPrintable(missing));
        // A path that would end the line is refused before anything runs.
        SetState("running");
        QVERIFY(!timer.SwitchOn(u"/usr/bin/zorv"_s, u"/tv\n.zvd"_s, QTime(5, 0)).isEmpty());
        QCOMPARE(TakeCalls(), QStringList());
        QVERIFY(!QFile::exists(GuideTimerFiles().Service));
    }

    void aFailingEnableIsReported() {
        SetState("running");
        // systemctl that fails every call but the state.
        const QString failing = Path(u"failing-systemctl"_s);
        QVERIFY(WriteContents(failing,
                              "#!/bin/sh\n[ \"$2\" = is-system-running ] && { echo running; exit 0; }\n"
                              "echo 'Failed to enable unit: Unit file zorv-guides.timer is masked.' >&2\n"
                              "exit 1\n"));
        QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString problem = GuideTimer(failing).SwitchOn(u"/usr/bin/zorv"_s, u"/tv.zvd"_s, QTime(5, 0));
        QVERIFY2(problem.contains(u"masked"_s), qPrintable(problem));
        QVERIFY(QFile::remove(GuideTimerFiles().Timer) && QFile::remove(GuideTimerFiles().Service));
    }
};

QTEST_GUILESS_MAIN(TestGuideTimer)
#include "test_guidetimer.moc"
