// SPDX-License-Identifier: GPL-3.0-or-later
// A guide address with a user name: its password kept by a real Secret Service (gnome-keyring on the
// test's own bus) and never in the address kept, sent to a loopback server that asks for it; refused
// where no Secret Service runs, over plain http to another computer, and with the password left in.

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/guidesource.h"
#include "exchange/guidefetch.h"
#include "exchange/guidepassword.h"
#include "exchange/secretstore.h"

#include "../support/guidesourceparts.h"
#include "../support/notificationservice.h"
#include "../support/secretservice.h"
#include "../support/wholefile.h"

using namespace Qt::StringLiterals;

class TestGuidePassword final : public QObject {
    Q_OBJECT

private:
    TestSessionBus m_bus;
    TestSecretService m_service;
    QTemporaryDir m_home;
    QTemporaryDir m_served;
    std::unique_ptr<GuideServer> m_server;
    QNetworkAccessManager m_network;

    GuideFetchOutcome Fetch(const QString& address) {
        GuideSource source;
        source.Location = address.toStdString();
        GuideFetch fetch(source, &m_network);
        QSignalSpy finished(&fetch, &GuideFetch::Finished);
        fetch.Start();
        if (!finished.wait(60000)) {
            return {};
        }
        return fetch.Outcome();
    }
    // The address of the guide that wants alice's password, with the user part given.
    QString Address(const QString& user) const {
        return m_server->Url(u"g.xml"_s).replace(u"http://"_s, u"http://"_s + user);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_bus.Start() && m_home.isValid() && m_served.isValid());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toLocal8Bit());
        QVERIFY(WriteContents(m_served.filePath(u"g.xml"_s), MadeGuide(2, 3)));
        QVERIFY(WriteContents(m_served.filePath(u"g.xml.auth"_s), "alice:pa:ss wörd"));
        m_server = std::make_unique<GuideServer>(m_served.path());
    }

    // First, before the service runs: nothing is kept, and the address is not taken.
    void withoutASecretServiceTheAddressIsRefused() {
        QString address = Address(u"alice:pa%3Ass%20w%C3%B6rd@"_s);
        const QString typed = address;
        const QString problem = KeepGuidePassword(address);
        QVERIFY2(problem.contains(u"No Secret Service"_s) &&
                     problem.startsWith(u"The password of alice is not kept"_s),
                 qPrintable(problem));
        QVERIFY(!problem.contains(u"ss w"_s));
        QCOMPARE(address, typed);
        const GuideFetchOutcome outcome = Fetch(Address(u"alice@"_s));
        QVERIFY(!outcome.Fetched);
        QVERIFY2(outcome.Line.contains(u"No Secret Service"_s), qPrintable(outcome.Line));
    }

    void thePasswordIsKeptApartAndSent() {
        QVERIFY(m_service.Start());
        QString address = Address(u"alice:pa%3Ass%20w%C3%B6rd@"_s);
        QCOMPARE(KeepGuidePassword(address), QString());
        QCOMPARE(address, Address(u"alice@"_s));
        QVERIFY(GuideSourceProblem(address.toStdString()).empty());
        const SecretResult kept = ReadSecret(GuidePasswordKey(QUrl(address)));
        QCOMPARE(kept.secret, u"pa:ss wörd"_s);
        const GuideFetchOutcome outcome = Fetch(address);
        QVERIFY2(outcome.Fetched && outcome.Counts.Channels == 2, qPrintable(outcome.Line));
        // Messages name the address without the user.
        QVERIFY2(outcome.Line.startsWith(m_server->Url(u"g.xml: "_s)), qPrintable(outcome.Line));
        QVERIFY(m_server->Log().contains(u"\"GET /g.xml HTTP/1.1\" 200"_s));
    }

    void aMissingOrWrongPasswordFailsTheFetch_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("line");
        QTest::newRow("none kept for bob") << u"bob@"_s << u"the Secret Service keeps no password of bob"_s;
        QTest::newRow("no user") << QString() << u"requires authentication"_s;
    }
    void aMissingOrWrongPasswordFailsTheFetch() {
        QFETCH(QString, user);
        QFETCH(QString, line);
        const GuideFetchOutcome outcome = Fetch(Address(user));
        QVERIFY(!outcome.Fetched);
        QVERIFY2(outcome.Line.contains(line), qPrintable(outcome.Line));
    }

    void addressesThatWouldGiveThePasswordAwayAreRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::newRow("password left in")
            << u"https://alice:secret@example.org/g.xml"_s << u"with the user name alone"_s;
        QTest::newRow("plain http elsewhere") << u"http://alice@example.org/g.xml"_s << u"must be https"_s;
        QTest::newRow("https") << u"https://alice@example.org/g.xml"_s << QString();
        QTest::newRow("this computer") << u"http://alice@localhost:8000/g.xml"_s << QString();
    }
    void addressesThatWouldGiveThePasswordAwayAreRefused() {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        const QString found = QString::fromStdString(GuideSourceProblem(address.toStdString()));
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));
        // Over http to another computer the password is not even kept.
        if (address.startsWith(u"http://alice@example"_s)) {
            QString typed = u"http://alice:secret@example.org/g.xml"_s;
            QVERIFY(KeepGuidePassword(typed).contains(u"must be https"_s));
            QCOMPARE(ReadSecret(GuidePasswordKey(QUrl(typed))).outcome, SecretResult::Outcome::NotFound);
        }
    }
};

QTEST_GUILESS_MAIN(TestGuidePassword)
#include "test_guidepassword.moc"
