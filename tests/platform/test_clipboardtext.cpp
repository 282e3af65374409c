// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard text on the real clipboard: what goes on it and what is read back as the files' bytes.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include "platform/clipboardtext.h"

// Puts content on the application's clipboard and checks it against WriteClipboardText,
// ReadClipboardText and ClipboardHasText. The clipboard is shared by all the tests, so each sets
// its own content first.
class TestClipboardText final : public QObject {
    Q_OBJECT

private slots:
    void writtenTextComesBack();
    void readingKeepsTheFirstLineInTheCodePage_data();
    void readingKeepsTheFirstLineInTheCodePage();
    void clipboardWithoutTextHasNone();
};

void TestClipboardText::writtenTextComesBack() {
    // The byte 0x80 tells Windows-1252 from Latin-1: it must become the euro sign U+20AC, not a
    // control character.
    const ShortText entry("ZORV162026-12-24 20:15-21:45 ARD  + Caf\xE9 \x80 Weihnachtskonzert");
    WriteClipboardText(entry);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("ZORV162026-12-24 20:15-21:45 ARD  + Caf\u00E9 \u20AC Weihnachtskonzert"));
    QVERIFY(ClipboardHasText());
    QCOMPARE(ReadClipboardText().Str(), entry.Str());
}

void TestClipboardText::readingKeepsTheFirstLineInTheCodePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << QStringLiteral("ZORV16first\r\nsecond") << QByteArray("ZORV16first");
    QTest::newRow("LF") << QStringLiteral("one\ntwo\nthree") << QByteArray("one");
    QTest::newRow("CR") << QStringLiteral("one\rtwo") << QByteArray("one");
    // Nothing stands before the break, so the first line is empty and ZORV16 must not be picked up
    // from the second.
    QTest::newRow("break first") << QStringLiteral("\nZORV16") << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    // The omega has no byte in the code page and becomes a question mark, while é becomes the
    // single byte 0xE9.
    QTest::newRow("characters outside the code page")
        << QStringLiteral("\u03A9 \u00E9") << QByteArray("? \xE9");
    // 400 characters go in and the first 255 come back.
    QTest::newRow("long line") << QString(400, QLatin1Char('x')) << QByteArray(255, 'x');
}

void TestClipboardText::readingKeepsTheFirstLineInTheCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QApplication::clipboard()->setText(text);
    // Holds for the empty row as well: text of length zero still counts as text.
    QVERIFY(ClipboardHasText());
    QCOMPARE(QByteArray::fromStdString(ReadClipboardText().Str()), bytes);
}

void TestClipboardText::clipboardWithoutTextHasNone() {
    // The clipboard takes ownership in setMimeData, so the object is not deleted here.
    auto* picture = new QMimeData;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    QApplication::clipboard()->setMimeData(picture);
    // Makes sure the picture arrived; otherwise an empty clipboard would satisfy the next checks
    // just as well.
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    QVERIFY(!ClipboardHasText());
    QCOMPARE(ReadClipboardText().Length(), 0);

    QApplication::clipboard()->clear();
    QVERIFY(!ClipboardHasText());
}

QTEST_MAIN(TestClipboardText)
#include "test_clipboardtext.moc"
