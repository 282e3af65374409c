// SPDX-License-Identifier: GPL-3.0-or-later
// The secret store against a real Secret Service on a bus of the test's own, and on a bus without one.

#include <QtTest>

#include "../support/notificationservice.h"
#include "../support/secretservice.h"
#include "exchange/secretstore.h"

class TestSecretStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_bus.Start()); }

    // Runs first, before the service starts: the bus has no Secret Service and nothing is written anywhere.
    void WithoutAServiceNothingIsKept() {
        const SecretResult written =
            WriteSecret(QStringLiteral("caldav http://127.0.0.1/ alice"), QStringLiteral("open sesame"));
        QCOMPARE(written.outcome, SecretResult::Outcome::NoService);
        QVERIFY2(written.message.contains(QStringLiteral("No Secret Service")), qPrintable(written.message));
        QCOMPARE(ReadSecret(QStringLiteral("caldav http://127.0.0.1/ alice")).outcome,
                 SecretResult::Outcome::NoService);
    }

    void KeepsReadsAndRemovesAPassword() {
        QVERIFY(m_service.Start());
        const QString key = QStringLiteral("caldav https://cal.example/alice/ alice");
        QCOMPARE(ReadSecret(key).outcome, SecretResult::Outcome::NotFound);

        QCOMPARE(WriteSecret(key, QStringLiteral("pa:ss wörd")).outcome, SecretResult::Outcome::Done);
        const SecretResult read = ReadSecret(key);
        QCOMPARE(read.outcome, SecretResult::Outcome::Done);
        QCOMPARE(read.secret, QStringLiteral("pa:ss wörd"));
        // Another key is another password.
        QCOMPARE(ReadSecret(key + QStringLiteral("2")).outcome, SecretResult::Outcome::NotFound);

        QCOMPARE(WriteSecret(key, QStringLiteral("second")).outcome, SecretResult::Outcome::Done);
        QCOMPARE(ReadSecret(key).secret, QStringLiteral("second"));

        QCOMPARE(RemoveSecret(key).outcome, SecretResult::Outcome::Done);
        QCOMPARE(ReadSecret(key).outcome, SecretResult::Outcome::NotFound);
    }

private:
    TestSessionBus m_bus;
    TestSecretService m_service;
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "test_secretstore.moc"
