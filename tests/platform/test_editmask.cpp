// SPDX-License-Identifier: GPL-3.0-or-later
// The mask's rules without a field: what typed text, set text and leaving the field make of the
// positions of the date, time, duration and channel masks.

#include <QTest>

#include "platform/editmask.h"

using namespace Qt::StringLiterals;

namespace {

// Types text from the start of an empty field as the keys would, stopping at the first refused one;
// returns the text as read, and in refused how many characters were not taken.
QString Typed(const EditMask& mask, const QString& text, int* refused = nullptr) {
    QString cells = mask.EmptyCells();
    int caret = 0;
    qsizetype taken = 0;
    while (taken < text.size() && mask.TypeChar(cells, caret, text.at(taken)))
        ++taken;
    if (refused != nullptr)
        *refused = static_cast<int>(text.size() - taken);
    return mask.TextOf(cells);
}

} // namespace

class TestEditMask : public QObject {
    Q_OBJECT

private slots:
    void typing_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::newRow("a whole date") << DateMask << u"20260314"_s << u"2026-03-14"_s << 0;
        QTest::newRow("a separator ends a month, zero-filled")
            << DateMask << u"2026-3-"_s << u"2026-03-  "_s << 0;
        QTest::newRow("a letter in a date") << DateMask << u"20x6"_s << u"20  -  -  "_s << 2;
        QTest::newRow("a time over its literal") << TimeMask << u"2015"_s << u"20:15"_s << 0;
        QTest::newRow("a one-digit hour gets its zero") << TimeMask << u"9:"_s << u"09:  "_s << 0;
        QTest::newRow("a short duration reads right-aligned") << DurationMask << u"90"_s << u" 90"_s << 0;
        QTest::newRow("a duration too long") << DurationMask << u"1234"_s << u"123"_s << 1;
        QTest::newRow("channel letters upper-cased") << ChannelIdentMask << u"k12a"_s << u"K12A"_s << 0;
        QTest::newRow("a digit where a letter is required") << ChannelIdentMask << u"1"_s << u"    "_s << 1;
    }
    void typing() {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, refused);
        int notTaken = -1;
        QCOMPARE(Typed(EditMask(mask), typed, &notTaken), text);
        QCOMPARE(notTaken, refused);
    }

    void setText_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("text");
        QTest::newRow("a date") << DateMask << u"2026-03-14"_s << true << u"2026-03-14"_s;
        QTest::newRow("a year alone") << DateMask << u"2026-"_s << true << u"2026-  -  "_s;
        QTest::newRow("a date with another separator") << DateMask << u"2026/03/14"_s << false << QString();
        QTest::newRow("a lower-case channel letter") << ChannelIdentMask << u"k12"_s << false << QString();
        QTest::newRow("blanks after the text") << TimeMask << u"20:15   "_s << true << u"20:15"_s;
        QTest::newRow("more than the mask holds") << TimeMask << u"20:150"_s << false << QString();
    }
    void setText() {
        QFETCH(QString, mask);
        QFETCH(QString, set);
        QFETCH(bool, fits);
        QFETCH(QString, text);
        const EditMask editMask(mask);
        const EditMask::Fitted fitted = editMask.Fit(set);
        QCOMPARE(fitted.Fits, fits);
        if (fits)
            QCOMPARE(editMask.TextOf(fitted.Cells), text);
    }

    void leavingZeroFillsHoursMonthsAndDaysOnly() {
        const EditMask date(DateMask);
        QString cells = date.Fit(u"2026- 3- 9"_s).Cells;
        date.FinishGroups(cells);
        QCOMPARE(date.TextOf(cells), u"2026-03-09"_s);
        const EditMask duration(DurationMask);
        cells = duration.Fit(u"  5"_s).Cells;
        duration.FinishGroups(cells);
        QCOMPARE(duration.TextOf(cells), u"  5"_s);
    }

    void requiredPositionsLeftOpen() {
        const EditMask date(DateMask);
        QCOMPARE(date.FirstUnfilledRequired(date.EmptyCells()), 0);
        QCOMPARE(date.FirstUnfilledRequired(date.Fit(u"2026- 3-  "_s).Cells), 9);
        QCOMPARE(date.FirstUnfilledRequired(date.Fit(u"2026- 3- 1"_s).Cells), -1);
    }

    // What a field takes when a time is typed into it empty and left: the rule editor's From and To.
    void typedAndLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text"); // "-": refused
        QTest::newRow("without a colon") << u"2200"_s << u"22:00"_s;
        QTest::newRow("with a colon") << u"22:00"_s << u"22:00"_s;
        QTest::newRow("one-digit hour") << u"9:30"_s << u"09:30"_s;
        QTest::newRow("three digits fill the hour first") << u"930"_s << u"93:0 "_s;
        QTest::newRow("a letter") << u"22h"_s << u"-"_s;
    }
    void typedAndLeft() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        const std::optional<QString> left = EditMask(TimeMask).TypedAndLeft(typed);
        QCOMPARE(left.value_or(u"-"_s), text);
    }
    void typedAndLeftFinishesTheLastGroup() {
        QCOMPARE(EditMask(DateMask).TypedAndLeft(u"2026-03-9"_s), u"2026-03-09"_s);
    }

    void typedOverIsAllOrNothingAndStopsAtALineBreak() {
        const EditMask time(TimeMask);
        const QString cells = time.Fit(u"20:15"_s).Cells;
        const std::optional<EditMask::Typed> over = time.TypedOver(cells, 3, 5, u"45\nrest"_s);
        QVERIFY(over);
        QCOMPARE(time.TextOf(over->Cells), u"20:45"_s);
        QCOMPARE(over->Caret, 5);
        QVERIFY(!time.TypedOver(cells, 0, 5, u"2x"_s));
        const std::optional<EditMask::Typed> cleared = time.TypedOver(cells, 0, 2, QString());
        QVERIFY(cleared && cleared->Changed);
        QCOMPARE(time.TextOf(cleared->Cells), u"  :15"_s);
        QVERIFY(!time.TypedOver(cells, 2, 3, QString())->Changed); // only the literal
    }
};

QTEST_GUILESS_MAIN(TestEditMask)
#include "test_editmask.moc"
