// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing the list to a real radicale on this machine: the first publish into a collection that is
// made for it, changes, deletions, a run with nothing to do, what other clients did, a wrong password,
// a server that stops half-way, lost state, and the events found again by a calendar query.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "../support/radicaleserver.h"
#include "exchange/caldavclient.h"
#include "exchange/publishsync.h"
#include "model/channeltable.h"
#include "model/entrylist.h"
#include "support/failure.h"

using namespace Qt::StringLiterals;

namespace {

EntryList ListOf(const std::vector<std::string>& lines) {
    EntryList list;
    for (const std::string& line : lines) {
        list.Add(ShortText(line));
    }
    return list;
}

const std::vector<std::string> Week = {
    "2027-03-01 20:15-21:45 ARD  + Evening concert",
    "2027-03-02 10:00-11:00 ZDF  - Morning news",
    "2027-03-03 18:00-18:30 ARD  ? Quiz",
};

QString Joined(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems) {
        lines << QString::fromStdString(problem);
    }
    return lines.join(u'\n');
}

} // namespace

class TestCalDavPublish : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_state;
    RadicaleServer m_server;
    ChannelTable m_channels;

    CalDavAccount Account(const QString& collection,
                          const QString& password = QString::fromLatin1(RadicaleServer::Password)) const {
        CalDavAccount account = ReadCollectionAddress(m_server.CollectionAddress(collection));
        account.Password = password;
        return account;
    }

    // alarmMarks: the record marks whose events carry an alarm 5 minutes before.
    static std::vector<PublishedEvent> Events(const EntryList& list, const std::string& alarmMarks = "+") {
        CalendarExportOptions options;
        options.AlarmMinutesBefore = 5;
        options.AlarmMarks = alarmMarks;
        CalendarExportCounts counts;
        return MakePublishedEvents(list, ChannelTable(), options, QDate(2027, 1, 1),
                                   QDateTime::currentDateTimeUtc(), counts);
    }

    // The names in the collection and the number of them.
    QStringList Names(RadicaleServer& server, const QString& collection) {
        const RadicaleServer::Answer listed =
            server.Send("PROPFIND", u"/alice/"_s + collection + u'/',
                        "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>",
                        {{"Depth", "1"}});
        QStringList names;
        for (const QByteArray& part : listed.Body.split('<')) {
            if (part.startsWith("href>") && part.endsWith(".ics")) {
                names << QUrl::fromPercentEncoding(part.mid(part.lastIndexOf('/') + 1));
            }
        }
        names.sort();
        return names;
    }

    static QString Summary(const SyncRunResult& run) {
        return QString::fromStdString(SyncSummaryText(run.Counts));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_state.isValid());
        // Each run's state in a folder of this test's own.
        qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
        QVERIFY2(m_server.Start(), "radicale did not start");
    }

    void publishesChangesDeletesAndSendsNothingWhenNothingChanged() {
        const CalDavAccount account = Account(u"week"_s);
        const int made = m_server.Requests(u"MKCALENDAR"_s);
        const std::vector<PublishedEvent> first = Events(ListOf(Week));
        SyncRunResult run = PublishToCalDav(account, first);
        QCOMPARE(Joined(run.Problems), QString());
        QCOMPARE(Summary(run), u"3 published: 3 new, 0 changed, 0 deleted, 0 unchanged"_s);
        QCOMPARE(m_server.Requests(u"MKCALENDAR"_s), made + 1);
        QCOMPARE(Names(m_server, u"week"_s).size(), 3);

        // Alarms now for "-" too: one event changes, and only that one is sent.
        const int puts = m_server.Requests(u"PUT"_s);
        run = PublishToCalDav(account, Events(ListOf(Week), "+-"));
        QCOMPARE(Joined(run.Problems), QString());
        QCOMPARE(Summary(run), u"3 published: 0 new, 1 changed, 0 deleted, 2 unchanged"_s);
        QCOMPARE(m_server.Requests(u"PUT"_s), puts + 1);

        // An entry gone from the list, one added.
        run = PublishToCalDav(account,
                              Events(ListOf({Week[0], Week[1], "2027-03-04 09:00-09:30 ARD  + New"}), "+-"));
        QCOMPARE(Joined(run.Problems), QString());
        QCOMPARE(Summary(run), u"4 published: 1 new, 0 changed, 1 deleted, 2 unchanged"_s);
        QCOMPARE(Names(m_server, u"week"_s).size(), 3);

        // Nothing changed: one PROPFIND and no other request.
        const int before = m_server.Requests();
        const int propfinds = m_server.Requests(u"PROPFIND"_s);
        run = PublishToCalDav(account,
                              Events(ListOf({Week[0], Week[1], "2027-03-04 09:00-09:30 ARD  + New"}), "+-"));
        QCOMPARE(Summary(run), u"3 published: 0 new, 0 changed, 0 deleted, 3 unchanged"_s);
        QCOMPARE(m_server.Requests(u"PROPFIND"_s), propfinds + 1);
        QCOMPARE(m_server.Requests(), before + 1);
    }

    void lostStateIsRebuiltFromTheServer() {
        const CalDavAccount account = Account(u"lost"_s);
        QVERIFY(PublishToCalDav(account, Events(ListOf(Week))).Problems.empty());
        QVERIFY(QFile::remove(QFile::decodeName(QByteArray::fromStdString(CalDavStatePath(account)))));
        // The resources of the program's form are its own: taken over, nothing doubled, the one gone
        // from the list deleted.
        SyncRunResult run = PublishToCalDav(account, Events(ListOf({Week[0], Week[1]})));
        QCOMPARE(Joined(run.Problems), QString());
        QCOMPARE(Summary(run), u"3 published: 0 new, 2 changed, 1 deleted, 0 unchanged"_s);
        QCOMPARE(Names(m_server, u"lost"_s).size(), 2);
        run = PublishToCalDav(account, Events(ListOf({Week[0], Week[1]})));
        QCOMPARE(Summary(run), u"2 published: 0 new, 0 changed, 0 deleted, 2 unchanged"_s);
    }

    void anotherClientsChangeIsReportedNotOverwritten() {
        const CalDavAccount account = Account(u"shared"_s);
        const std::vector<PublishedEvent> events = Events(ListOf(Week));
        QVERIFY(PublishToCalDav(account, events).Problems.empty());
        // Another calendar program edits the event of the "-" entry.
        const QString path = u"/alice/shared/"_s + QString::fromStdString(SyncResourceName(events[1].Uid));
        QByteArray theirs = QByteArray::fromStdString(events[1].Text);
        theirs.replace("SUMMARY:Morning news", "SUMMARY:Edited on the phone");
        const int stored = m_server.Send("PUT", path, theirs, {{"Content-Type", "text/calendar"}}).Status;
        QVERIFY2(stored == 201 || stored == 204, qPrintable(QString::number(stored)));

        // The list changes that event too: the server refuses it, and their text stays.
        const SyncRunResult run = PublishToCalDav(account, Events(ListOf(Week), "+-"));
        QCOMPARE(run.Problems.size(), std::size_t(1));
        QVERIFY2(Joined(run.Problems).contains(u"412"_s), qPrintable(Joined(run.Problems)));
        QVERIFY(!run.Stopped);
        QVERIFY(m_server.Send("GET", path).Body.contains("SUMMARY:Edited on the phone"));
        // Still refused next time: never overwritten behind their back.
        QVERIFY(Joined(PublishToCalDav(account, Events(ListOf(Week), "+-")).Problems).contains(u"412"_s));
    }

    void anotherClientsResourcesAreNeverTouched() {
        const CalDavAccount account = Account(u"mixed"_s);
        QVERIFY(PublishToCalDav(account, Events(ListOf(Week))).Problems.empty());
        const QByteArray birthday =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\n"
            "UID:birthday@other.example\r\nDTSTAMP:20270101T000000Z\r\n"
            "DTSTART:20270305T100000Z\r\nSUMMARY:Birthday\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n";
        QCOMPARE(m_server
                     .Send("PUT", u"/alice/mixed/birthday.ics"_s, birthday,
                           {{"Content-Type", "text/calendar"}, {"If-None-Match", "*"}})
                     .Status,
                 201);
        const QByteArray before = m_server.Send("GET", u"/alice/mixed/birthday.ics"_s).Body;
        // Every entry gone: only the program's own events go.
        const SyncRunResult run = PublishToCalDav(account, {});
        QCOMPARE(Joined(run.Problems), QString());
        QCOMPARE(Summary(run), u"3 published: 0 new, 0 changed, 3 deleted, 0 unchanged"_s);
        QCOMPARE(Names(m_server, u"mixed"_s), QStringList{u"birthday.ics"_s});
        QCOMPARE(m_server.Send("GET", u"/alice/mixed/birthday.ics"_s).Body, before);
    }

    void aWrongPasswordChangesNothing() {
        QVERIFY(PublishToCalDav(Account(u"locked"_s), Events(ListOf({Week[0]}))).Problems.empty());
        const CalDavAccount account = Account(u"locked"_s, u"wrong"_s);
        const QString state = QFile::decodeName(QByteArray::fromStdString(CalDavStatePath(account)));
        QFile stateFile(state);
        QVERIFY(stateFile.open(QIODevice::ReadOnly));
        const QByteArray kept = stateFile.readAll();
        stateFile.close();
        const int requests = m_server.Requests();
        const int puts = m_server.Requests(u"PUT"_s);
        QString message;
        try {
            PublishToCalDav(account, Events(ListOf(Week)));
        } catch (const Failure& failure) {
            message = QString::fromStdString(failure.what());
        }
        QVERIFY2(message.contains(u"401"_s), qPrintable(message));
        QVERIFY2(!message.contains(u"wrong"_s), "the password is never shown");
        QCOMPARE(m_server.Requests(u"PUT"_s), puts);
        QCOMPARE(m_server.Requests(), requests + 1);
        QVERIFY(stateFile.open(QIODevice::ReadOnly));
        QCOMPARE(stateFile.readAll(), kept);
    }

    void aServerThatCannotBeTrustedOrDoesNotAnswerFails() {
        // TLS to a server that speaks plain HTTP: the handshake fails, and there is no way around it.
        CalDavAccount tls = Account(u"week"_s);
        tls.Collection.setScheme(u"https"_s);
        // A listener that takes the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        CalDavAccount mute = Account(u"week"_s);
        mute.Collection.setPort(silent.serverPort());
        mute.TimeoutSeconds = 1;
        const struct {
            CalDavAccount Account;
            QString Problem;
        } cases[] = {{tls, u"SSL"_s}, {mute, u"no answer within 1 seconds"_s}};
        for (const auto& c : cases) {
            QString message;
            try {
                PublishToCalDav(c.Account, Events(ListOf(Week)));
            } catch (const Failure& failure) {
                message = QString::fromStdString(failure.what());
            }
            QVERIFY2(message.contains(c.Problem, Qt::CaseInsensitive), qPrintable(message));
        }
    }

    void addressesThatAreRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain http to another host") << u"http://alice@example.org/cal/"_s << u"https://"_s;
        QTest::newRow("plain http to a local name") << u"http://alice@localhost:5232/cal/"_s << u"https://"_s;
        QTest::newRow("a password in the address")
            << u"https://alice:hunter2@example.org/cal/"_s << u"holds a password"_s;
        QTest::newRow("no user") << u"https://example.org/cal/"_s << u"No user name"_s;
        QTest::newRow("another scheme") << u"ftp://alice@127.0.0.1/cal/"_s << u"https://"_s;
        QTest::newRow("not an address") << u"calendar"_s << u"Not a server address"_s;
    }
    void addressesThatAreRefused() {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        QString message;
        try {
            ReadCollectionAddress(address);
        } catch (const Failure& failure) {
            message = QString::fromStdString(failure.what());
        }
        QVERIFY2(message.contains(problem), qPrintable(message));
        QVERIFY2(!message.contains(u"hunter2"_s), qPrintable(message));
    }

    void addressesThatAreTaken() {
        QCOMPARE(ReadCollectionAddress(u"http://bob@[::1]:5232/bob/cal"_s).Collection.toString(),
                 u"http://[::1]:5232/bob/cal/"_s);
        const CalDavAccount account =
            ReadCollectionAddress(u"https://cal.example.org/dav/zorv/"_s, u"carol"_s);
        QCOMPARE(account.User, u"carol"_s);
        QCOMPARE(account.Collection.toString(), u"https://cal.example.org/dav/zorv/"_s);
    }

    void aCalendarQueryFindsTheEventsWithTheirAlarms() {
        const CalDavAccount account = Account(u"query"_s);
        const std::vector<PublishedEvent> events = Events(ListOf(Week), "+?");
        QVERIFY(PublishToCalDav(account, events).Problems.empty());
        const QByteArray query =
            "<?xml version=\"1.0\"?><C:calendar-query xmlns:D=\"DAV:\" "
            "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
            "<D:prop><D:getetag/><C:calendar-data/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\">"
            "<C:comp-filter name=\"VEVENT\"><C:time-range start=\"20270301T000000Z\" "
            "end=\"20270303T000000Z\"/>"
            "</C:comp-filter></C:comp-filter></C:filter></C:calendar-query>";
        const RadicaleServer::Answer found = m_server.Send(
            "REPORT", u"/alice/query/"_s, query, {{"Depth", "1"}, {"Content-Type", "application/xml"}});
        QCOMPARE(found.Status, 207);
        // The two events of 1 and 2 March, the first ("+") with its alarm, the second ("-") without.
        QVERIFY(found.Body.contains("UID:" + QByteArray::fromStdString(events[0].Uid)));
        QVERIFY(found.Body.contains("UID:" + QByteArray::fromStdString(events[1].Uid)));
        QVERIFY(!found.Body.contains("UID:" + QByteArray::fromStdString(events[2].Uid)));
        QCOMPARE(found.Body.count("BEGIN:VALARM"), 1);
        QVERIFY(found.Body.contains("TRIGGER:-PT5M"));
    }

    void aServerGoneHalfWayIsFinishedByTheNextRun() {
        // A server that dies on the second change after it is armed: the first PUT is answered, the
        // second is stored but never answered.
        QTemporaryDir control;
        QVERIFY(control.isValid());
        const QString arm = control.filePath(u"arm"_s);
        const QString pid = control.filePath(u"pid"_s);
        RadicaleServer server(
            u"k=$(cat '%1' 2>/dev/null) || exit 0; if [ \"$k\" -le 1 ]; then rm '%1'; kill -9 $(cat '%2'); "
            "else echo $((k - 1)) > '%1'; fi"_s.arg(arm, pid));
        QVERIFY2(server.Start(), "radicale did not start");
        QFile pidFile(pid);
        QVERIFY(pidFile.open(QIODevice::WriteOnly));
        pidFile.write(QByteArray::number(server.ProcessId()));
        pidFile.close();

        CalDavAccount account = ReadCollectionAddress(server.CollectionAddress(u"week"_s));
        account.Password = QString::fromLatin1(RadicaleServer::Password);
        QVERIFY(PublishToCalDav(account, Events(ListOf({Week[0]}))).Problems.empty());
        QFile armFile(arm);
        QVERIFY(armFile.open(QIODevice::WriteOnly));
        armFile.write("2\n");
        armFile.close();

        const std::vector<PublishedEvent> events =
            Events(ListOf({Week[0], Week[1], Week[2], "2027-03-04 09:00-09:30 ARD  + New"}));
        SyncRunResult run = PublishToCalDav(account, events);
        QVERIFY(run.Stopped);
        QCOMPARE(run.Problems.size(), std::size_t(1));
        QVERIFY(!server.Running() || server.Requests(u"PUT"_s) >= 3);

        server.Stop();
        QVERIFY2(server.Start(), "radicale did not start again");
        run = PublishToCalDav(account, events);
        QCOMPARE(Joined(run.Problems), QString());
        QVERIFY(!run.Stopped);
        // Each event once, as the list has it.
        QCOMPARE(Names(server, u"week"_s).size(), 4);
        for (const PublishedEvent& event : events) {
            const QByteArray there =
                server.Send("GET", u"/alice/week/"_s + QString::fromStdString(SyncResourceName(event.Uid)))
                    .Body;
            QVERIFY(there.contains("UID:" + QByteArray::fromStdString(event.Uid)));
        }
        run = PublishToCalDav(account, events);
        QCOMPARE(Summary(run), u"4 published: 0 new, 0 changed, 0 deleted, 4 unchanged"_s);
    }
};

QTEST_GUILESS_MAIN(TestCalDavPublish)
#include "test_caldavpublish.moc"
