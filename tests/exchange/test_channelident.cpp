// SPDX-License-Identifier: GPL-3.0-or-later
// The identifiers made for new channels: the letter a name gives, the next free number, the trailing
// letter once a letter's numbers are taken, and every one in the form the channel editor takes.

#include <QRegularExpression>
#include <QTest>

#include "exchange/channelident.h"

using namespace Qt::StringLiterals;

class TestChannelIdent : public QObject {
    Q_OBJECT

private slots:
    void letterOfAName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("a plain name") << u"Das Erste"_s << u"D"_s;
        QTest::newRow("lower case") << u"arte"_s << u"A"_s;
        QTest::newRow("the last letter") << u"ZDF"_s << u"Z"_s;
        QTest::newRow("digits first") << u"3sat"_s << u"S"_s;
        QTest::newRow("digits only") << u"123"_s << u"A"_s;
        QTest::newRow("an accent dropped") << u"\u00c9cole TV"_s << u"E"_s;
        QTest::newRow("a letter without decomposition") << u"\u00d8rsted Radio"_s << u"O"_s;
        QTest::newRow("signs first") << u"++ Kanal"_s << u"K"_s;
        QTest::newRow("no Latin letter") << u"\u041f\u0435\u0440\u0432\u044b\u0439"_s << u"A"_s;
        QTest::newRow("empty") << QString() << u"A"_s;
    }
    void letterOfAName() {
        QFETCH(QString, name);
        QTEST(QString(QLatin1Char(ChannelIdentLetter(name))), "letter");
    }

    void nextFreeIdentifiers() {
        ChannelIdentMaker maker;
        maker.Reserve("d02 "); // case and trailing blanks aside
        maker.Reserve("D03A");
        QCOMPARE(maker.Make(u"Das Erste"_s).Str(), std::string("D01"));
        QCOMPARE(maker.Make(u"Deutschlandfunk"_s).Str(), std::string("D03"));
        QCOMPARE(maker.Make(u"3sat"_s).Str(), std::string("S01"));
        QCOMPARE(maker.Make(u"123"_s).Str(), std::string("A01"));
        QCOMPARE(maker.Make(u"Sport 1"_s).Str(), std::string("S02"));
        QCOMPARE(maker.Make(u"ZDF"_s).Str(), std::string("Z01"));
    }

    // Past D99 comes D01A; the made ones stay in the editor's form (a letter, two digits, a letter).
    void aTrailingLetterOnceTheNumbersAreTaken() {
        ChannelIdentMaker maker;
        for (int number = 1; number <= 99; ++number)
            QCOMPARE(maker.Make(u"Dlf"_s).Str(),
                     (u"D%1"_s.arg(number, 2, 10, QLatin1Char('0'))).toStdString());
        maker.Reserve("D01A");
        QCOMPARE(maker.Make(u"Dlf"_s).Str(), std::string("D02A"));
        QCOMPARE(maker.Make(u"Dlf"_s).Str(), std::string("D03A"));
        const QRegularExpression editorForm(u"^[A-Z][0-9]{2}[A-Z]?$"_s);
        const int left = 99 * 26 - 3; // D01A, D02A and D03A are gone
        for (int i = 0; i < left; ++i) {
            const QString ident = QString::fromStdString(maker.Make(u"Dlf"_s).Str());
            QVERIFY2(editorForm.match(ident).hasMatch(), qPrintable(ident));
            if (i == left - 1)
                QCOMPARE(ident, u"D99Z"_s);
        }
        // All of D's taken: the identifier goes on with another letter.
        QCOMPARE(maker.Make(u"Dlf"_s).Str(), std::string("A01"));
    }
};

QTEST_MAIN(TestChannelIdent)
#include "test_channelident.moc"
