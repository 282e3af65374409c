// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast rule that keeps the list text readable under a dark colour scheme.
#include <QTest>

#include "platform/readablecolor.h"

// Tests ContrastRatio and ReadableTextColor with tables of colours, each test function running
// once per row of its _data partner. The first table fixes the ratio between two colours; the
// second fixes when a chosen text colour is kept and when the fallback replaces it, with the limit
// at a ratio of 3:1.
class TestReadableColor final : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21, with the lighter colour on top
        // whichever comes first.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same colour") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
        QTest::newRow("grey 777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
        QTest::newRow("navy on a dark base") << QColor(0, 0, 128) << QColor(0x2d, 0x2d, 0x2d) << 1.16;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded, hence the tolerance; a failure prints the ratio found.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    void readableTextColor_data() {
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        const QColor white(Qt::white);
        const QColor darkBase(0x2d, 0x2d, 0x2d);
        QTest::newRow("navy on white stays") << QColor(0, 0, 128) << white << true;
        QTest::newRow("navy on a dark base gives way") << QColor(0, 0, 128) << darkBase << false;
        QTest::newRow("yellow on a dark base stays") << QColor(Qt::yellow) << darkBase << true;
        QTest::newRow("yellow on white gives way") << QColor(Qt::yellow) << white << false;
        QTest::newRow("the background's own colour gives way") << white << white << false;
        // #949494 is 3.03:1 on white, #959595 2.99:1.
        QTest::newRow("just at 3:1 stays") << QColor(0x94, 0x94, 0x94) << white << true;
        QTest::newRow("just under 3:1 gives way") << QColor(0x95, 0x95, 0x95) << white << false;
        // An invalid QColor has the components of black, which would pass on white at 21:1, so
        // contrast alone cannot turn it down.
        QTest::newRow("no colour at all gives way") << QColor() << white << false;
    }
    void readableTextColor() {
        QFETCH(QColor, chosen);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        // Differs from every chosen colour in the table, so the result shows which one was
        // returned. It is itself hard to read on the dark base, yet expected there: the fallback
        // comes back without a contrast check.
        const QColor fallback(0x11, 0x22, 0x33);
        QCOMPARE(ReadableTextColor(chosen, background, fallback), kept ? chosen : fallback);
    }
};

QTEST_MAIN(TestReadableColor)
#include "test_readablecolor.moc"
