// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion between the files' Windows-1252 bytes and the widgets' text.
#include <QTest>

#include "core/cp1252.h"

// FromWindows1252 and ToWindows1252 are checked against each other over all 256 bytes, then
// against a table of known pairs, and then with text that the code page cannot hold. IsWindows1252
// must agree with them throughout, since it tells beforehand which characters survive the
// conversion.
class TestCp1252 final : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip();
    void bytesBecomeTheirCharacters_data();
    void bytesBecomeTheirCharacters();
    void charactersOutsideTheCodePageBecomeQuestionMarks_data();
    void charactersOutsideTheCodePageBecomeQuestionMarks();
    void longTextKeepsItsFirst255Characters();
};

void TestCp1252::everyByteSurvivesARoundTrip() {
    for (int b = 0; b < 256; ++b) {
        // Built with a length, so that the byte 0 is a string of one character and not an empty
        // one.
        const std::string byte(1, static_cast<char>(b));
        const QString text = FromWindows1252(byte);
        QCOMPARE(text.size(), 1);
        QVERIFY2(IsWindows1252(text.front()), qPrintable(QString::number(b, 16)));
        QCOMPARE(ToWindows1252(text).Str(), byte);
    }
}

void TestCp1252::bytesBecomeTheirCharacters_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("letter") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("ellipsis") << 0x85 << 0x2026;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    // The code page leaves five bytes undefined. They map to the control characters of the same
    // number, which is what lets the round trip hold for them too.
    QTest::newRow("undefined 0x81") << 0x81 << 0x81;
    QTest::newRow("undefined 0x8D") << 0x8D << 0x8D;
    QTest::newRow("undefined 0x8F") << 0x8F << 0x8F;
    QTest::newRow("undefined 0x90") << 0x90 << 0x90;
    QTest::newRow("undefined 0x9D") << 0x9D << 0x9D;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

void TestCp1252::bytesBecomeTheirCharacters() {
    QFETCH(int, byte);
    QFETCH(int, character);
    QCOMPARE(FromWindows1252(std::string(1, static_cast<char>(byte))).front().unicode(), character);
}

void TestCp1252::charactersOutsideTheCodePageBecomeQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Greek") << QStringLiteral("a\u03A9b") << QByteArray("a?b");
    // U+0080 is not the character of byte 0x80, which is the euro sign. Passing it through as 0x80
    // would turn it into another character on reading, so it becomes a question mark.
    QTest::newRow("C1 control the code page uses for a letter")
        << QStringLiteral("\u0080\u009F") << QByteArray("??");
    QTest::newRow("character beyond 16 bits is one question mark")
        << QString::fromUcs4(U"x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("mixed") << QStringLiteral("\u20AC 5 \u2192 \u00E9") << QByteArray("\x80 5 ? \xE9");
}

void TestCp1252::charactersOutsideTheCodePageBecomeQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(ToWindows1252(text).Str()), bytes);
    for (const QChar c : text) {
        // Goes through the text one QChar at a time, so the halves of a surrogate pair are tested
        // singly and must both be rejected. The check works because a replaced character comes
        // back as "?", which none of the rows contains itself.
        QCOMPARE(IsWindows1252(c), FromWindows1252(ToWindows1252(QString(c))) == QString(c));
    }
}

void TestCp1252::longTextKeepsItsFirst255Characters() {
    // In QChars this is 254 + 2 + 1 = 257, in characters 256. The 254 letters and the question
    // mark for the emoji fill the 255 bytes, and the last letter is dropped.
    const QString text = QString(254, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600\u00E9");
    const ShortText bytes = ToWindows1252(text);
    QCOMPARE(bytes.Length(), 255);
    QCOMPARE(bytes.View().back(), '?');
    QCOMPARE(ToWindows1252(QString(300, QLatin1Char('x'))).Str(), std::string(255, 'x'));
}

// No application object is created, so the conversion has to work without one.
QTEST_APPLESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
