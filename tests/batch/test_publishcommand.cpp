// SPDX-License-Identifier: GPL-3.0-or-later
// zorv --publish-caldav run as cron runs it: the built program, copied into a temporary folder with
// its own settings file, home and state folder, against a real radicale; the password from ~/.netrc.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../support/notificationservice.h"
#include "../support/programrun.h"
#include "../support/radicaleserver.h"
#include "../support/secretservice.h"
#include "../support/wholefile.h"
#include "exchange/caldavclient.h"
#include "exchange/secretstore.h"

using namespace Qt::StringLiterals;

class TestPublishCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;
    RadicaleServer m_server;
    TestSessionBus m_bus;
    TestSecretService m_secrets;
    bool m_withBus = false; // the run sees the test's session bus

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) { QVERIFY(WriteContents(Path(name), bytes)); }
    void WriteNetrc(QFileDevice::Permissions permissions) {
        Write(u"home/.netrc"_s, "# the test server\nmachine example.org login bob password other\n"
                                "machine 127.0.0.1\n  login alice\n  password " +
                                    QByteArray(RadicaleServer::Password) + "\n");
        QVERIFY(QFile::setPermissions(Path(u"home/.netrc"_s), permissions));
    }

    ProgramRun Publish(const QStringList& arguments) {
        QProcessEnvironment environment = EnvironmentWithoutDisplay();
        environment.insert(u"HOME"_s, Path(u"home"_s));
        environment.insert(u"XDG_STATE_HOME"_s, Path(u"state"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, Path(u"config"_s));
        // Without the test's bus no secret store: the password comes from ~/.netrc.
        if (!m_withBus) {
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + Path(u"no-bus"_s));
        }
        return RunProgram(m_program, QStringList{u"--publish-caldav"_s} + arguments, m_dir.path(),
                          environment, 120000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(Path(u"home"_s)));
        const QString built = qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s;
        m_program = Path(u"zorv"_s);
        QVERIFY2(QFile::copy(built, m_program), qPrintable(built));
        Write(u"week.zvd"_s, "2027-02-14 20:15-21:45 ARD  + Evening concert\r\n"
                             "2027-03-01 10:00-11:00 ZDF  - Morning\r\n");
        Write(u"week.ZVC"_s, "ARD  Das Erste\r\n");
        QVERIFY2(m_server.Start(), "radicale did not start");
    }

    void publishesWithTheNetrcPasswordAndSaysWhatItDid() {
        WriteNetrc(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString address = m_server.CollectionAddress(u"cron"_s);
        ProgramRun run = Publish({u"week.zvd"_s, address});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"2 published: 2 new, 0 changed, 0 deleted, 0 unchanged\n"_s);
        run = Publish({u"week.zvd"_s, address});
        QCOMPARE(run.Out, u"2 published: 0 new, 0 changed, 0 deleted, 2 unchanged\n"_s);

        // The saved settings name the server when the command line does not.
        Write(u"zorv.INI"_s,
              "[Calendar server]\nAddress=" + address.toUtf8() + "\nUser=alice\nRecordOnly=1\n");
        run = Publish({u"week.zvd"_s});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, u"2 published: 0 new, 0 changed, 1 deleted, 1 unchanged\n"_s);
        QFile::remove(Path(u"zorv.INI"_s));
    }

    void takesThePasswordFromTheSecretStore() {
        QVERIFY(m_bus.Start());
        QVERIFY(m_secrets.Start());
        m_withBus = true;
        QFile::remove(Path(u"home/.netrc"_s));
        const QString address = m_server.CollectionAddress(u"keyring"_s);
        QCOMPARE(WriteSecret(CalDavSecretKey(ReadCollectionAddress(address)),
                             QString::fromLatin1(RadicaleServer::Password))
                     .outcome,
                 SecretResult::Outcome::Done);
        const ProgramRun run = Publish({u"week.zvd"_s, address});
        m_withBus = false;
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Out, u"2 published: 2 new, 0 changed, 0 deleted, 0 unchanged\n"_s);
    }

    void failuresSayWhyAndExitWithOne_data() {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<int>(
            "netrc"); // 0: none, 1: the user's alone, 2: readable by others, 3: wrong password
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << u"cron"_s << 3 << u"401"_s;
        QTest::newRow("netrc readable by others") << u"cron"_s << 2 << u"may be read by others"_s;
        QTest::newRow("no password anywhere") << u"cron"_s << 0 << u"No password for alice at 127.0.0.1"_s;
        QTest::newRow("another user's collection") << u"../bob/cal"_s << 1 << u"403"_s;
    }
    void failuresSayWhyAndExitWithOne() {
        QFETCH(QString, collection);
        QFETCH(int, netrc);
        QFETCH(QString, error);
        QFile::remove(Path(u"home/.netrc"_s));
        if (netrc == 1 || netrc == 3) {
            WriteNetrc(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (netrc == 2) {
            WriteNetrc(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        }
        if (netrc == 3) {
            Write(u"home/.netrc"_s, "machine 127.0.0.1 login alice password not-it\n");
        }
        const ProgramRun run = Publish({u"week.zvd"_s, m_server.CollectionAddress(collection)});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QVERIFY2(run.Err.startsWith(u"zorv: "_s) && run.Err.contains(error), qPrintable(run.Err));
        QVERIFY2(!run.Err.contains(QLatin1String(RadicaleServer::Password)) && !run.Err.contains(u"not-it"_s),
                 "the password is never printed");
    }

    void aListMostlyWithoutDatesPublishesNothing() {
        WriteNetrc(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString address = m_server.CollectionAddress(u"undated"_s);
        QCOMPARE(Publish({u"week.zvd"_s, address}).Status, 0);
        // The wrong file, or one that lost its dates: the server keeps its events.
        Write(u"undated.zvd"_s, "2027-02-14 20:15-21:45 ARD  + Evening concert\r\n"
                                "2027-02-30 20:15-21:45 ARD  + No such day\r\n"
                                "2027-  -   20:15-21:45 ARD  + Some day\r\n");
        const int puts = m_server.Requests(u"PUT"_s) + m_server.Requests(u"DELETE"_s);
        const ProgramRun run = Publish({u"undated.zvd"_s, address});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(u"more than half the entries skipped: 2 of 3"_s) &&
                     run.Err.contains(u"nothing published"_s),
                 qPrintable(run.Err));
        QCOMPARE(m_server.Requests(u"PUT"_s) + m_server.Requests(u"DELETE"_s), puts);
    }

    void usageErrorsExitWithTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("too much") << QStringList{u"week.zvd"_s, u"https://a@b/c/"_s, u"more"_s};
        QTest::newRow("a password option") << QStringList{u"week.zvd"_s, u"--password"_s, u"x"_s};
    }
    void usageErrorsExitWithTwo() {
        QFETCH(QStringList, arguments);
        const ProgramRun run = Publish(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(u"usage: zorv --publish-caldav FILE.zvd [URL]"_s), qPrintable(run.Err));
    }
};

QTEST_GUILESS_MAIN(TestPublishCommand)
#include "test_publishcommand.moc"
