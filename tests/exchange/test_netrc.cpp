// SPDX-License-Identifier: GPL-3.0-or-later
// ~/.netrc as ftp and curl read it: the machine line of the host and user, the default line, a file
// that others may read refused.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "exchange/netrc.h"
#include "support/failure.h"

using namespace Qt::StringLiterals;

class TestNetrc : public QObject {
    Q_OBJECT

private slots:
    void findsThePasswordOfTheHostAndUser_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password"); // empty: none
        QTest::newRow("one line") << u"machine cal.example.org login alice password pw1"_s << u"pw1"_s;
        QTest::newRow("over lines, in another order")
            << u"machine cal.example.org\n\tpassword pw2\n\tlogin alice\n"_s << u"pw2"_s;
        QTest::newRow("the host in capitals")
            << u"machine CAL.example.org login alice password pw3"_s << u"pw3"_s;
        QTest::newRow("another user's line first")
            << u"machine cal.example.org login bob password no\nmachine cal.example.org login alice password pw4"_s
            << u"pw4"_s;
        QTest::newRow("a line without a login") << u"machine cal.example.org password pw5"_s << u"pw5"_s;
        QTest::newRow("the default line when no machine fits")
            << u"machine other.org login alice password no\ndefault login alice password pw6"_s << u"pw6"_s;
        QTest::newRow("another host only") << u"machine other.org login alice password no"_s << QString();
        QTest::newRow("another user only") << u"machine cal.example.org login bob password no"_s << QString();
        QTest::newRow("no password") << u"machine cal.example.org login alice"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("cut after the machine word") << u"machine"_s << QString();
    }
    void findsThePasswordOfTheHostAndUser() {
        QFETCH(QString, text);
        QFETCH(QString, password);
        const std::optional<QString> found = NetrcPasswordIn(text, u"cal.example.org"_s, u"alice"_s);
        QCOMPARE(found.value_or(QString()), password);
    }

    void aFileOthersMayReadIsRefused() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"netrc"_s);
        QCOMPARE(NetrcPassword(path, u"h"_s, u"alice"_s), std::nullopt); // no file: no password
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("machine h login alice password pw\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(NetrcPassword(path, u"h"_s, u"alice"_s), std::optional<QString>(u"pw"_s));
        for (const QFileDevice::Permission other : {QFileDevice::ReadGroup, QFileDevice::ReadOther}) {
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | other));
            QString message;
            try {
                NetrcPassword(path, u"h"_s, u"alice"_s);
            } catch (const Failure& failure) {
                message = QString::fromStdString(failure.what());
            }
            QVERIFY2(message.contains(u"may be read by others"_s) && !message.contains(u"pw"_s),
                     qPrintable(message));
        }
    }
};

QTEST_GUILESS_MAIN(TestNetrc)
#include "test_netrc.moc"
