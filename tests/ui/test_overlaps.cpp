// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings that clash, as the main window shows them: the rows drawn and described, the status line,
// Next overlap, the line in the entry dialogs, and the Recorders option in the settings file.

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/recordersdialog.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/session/overlapwatch.h"

namespace {

// Checks how clashing recordings appear in the main window, from the row descriptions and colours
// to the status line, Next overlap, the entry dialogs and the Recorders option. The four entries
// are joined by DataFile into the file a test opens. Tatort and Krimi clash from 21:00 to 21:45;
// Film overlaps both in time but has a "-", and Late starts the minute Krimi ends, so neither of
// these clashes. Description and ClashPixels read a row as a screen reader and as the eye would.
// Values seen inside a dialog are carried out in local variables and compared once it has closed.
const QByteArray Tatort = "2000-03-14 20:15-21:45 ARD  + Tatort";
const QByteArray Krimi = "2000-03-14 21:00-22:00 ZDF  + Krimi";
const QByteArray Film = "2000-03-14 21:30-22:30 BR   - Film";
const QByteArray Late = "2000-03-14 22:00-23:00 ZDF  + Late";

// Ends every line with a line break, the last one included; an empty list gives an empty file.
QByteArray DataFile(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

QString Description(const TMainWnd& w, int row) {
    return w.ListView()->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
}

// How many pixels of a row are drawn in the clash colour.
int ClashPixels(const TMainWnd& w, int row) {
    const QImage image = w.ListView()->viewport()->grab().toImage();
    const QRect rect = w.ListView()->visualRect(w.ListView()->model()->index(row, 0));
    const QRgb colour = OverlapColor(w.ListView()->palette()).rgb();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
        }
    }
    return count;
}

bool NextOverlapInMenu(TMainWnd& w) {
    MenuOf(w, "&Search")->popup(w.mapToGlobal(QPoint(10, 10)));
    const bool enabled = w.Searches().NextOverlapAction()->isEnabled();
    MenuOf(w, "&Search")->hide();
    return enabled;
}

void PressNextOverlap(TMainWnd& w) {
    QTest::keyClick(w.ListView(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

class TestOverlaps : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void clashingRowsAreDrawnDescribedAndCounted() {
        m_f.OpenWith(DataFile({Tatort, Krimi, Film, Late}));
        TMainWnd& w = *m_f.Wnd;
        // Rows: Tatort, Krimi, Film ("-"), Late (starts as Krimi ends).
        QCOMPARE(Description(w, 0), QStringLiteral("record; overlaps 21:00-22:00 ZDF Krimi"));
        QCOMPARE(Description(w, 1), QStringLiteral("record; overlaps 20:15-21:45 ARD Tatort"));
        QCOMPARE(Description(w, 2), QStringLiteral("do not record"));
        QCOMPARE(Description(w, 3), QStringLiteral("record"));
        // What a screen reader is told of the row.
        QAccessible::setActive(true);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.ListView());
        QVERIFY(list != nullptr && list->childCount() >= 2);
        QCOMPARE(list->child(0)->text(QAccessible::Description), Description(w, 0));
        QCOMPARE(list->child(0)->text(QAccessible::Name),
                 QStringLiteral("2000-03-14 20:15-21:45  90 ARD  + Tatort"));

        // The display line is the same; the clashing rows stand out, the others do not.
        QCOMPARE(w.ListView()->model()->index(0, 0).data().toString(),
                 QStringLiteral("2000-03-14 20:15-21:45  90 ARD  + Tatort"));
        QVERIFY(ClashPixels(w, 0) > 0);
        QVERIFY(ClashPixels(w, 1) > 0);
        QCOMPARE(ClashPixels(w, 2), 0);
        QCOMPARE(ClashPixels(w, 3), 0);

        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
        QVERIFY(w.Status().StatePanel()->width() >=
                w.Status().StatePanel()->fontMetrics().horizontalAdvance(w.Status().StatePanel()->text()));

        // Cut the Krimi: nothing clashes any more; undo, redo and paste it back.
        w.Session().SelectRow(1);
        QTest::keyClick(w.ListView(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Description(w, 0), QStringLiteral("record"));
        QCOMPARE(ClashPixels(w, 0), 0);
        QCOMPARE(w.Status().StatePanel()->text(), QString());
        QCOMPARE(w.Status().StatePanel()->width(), 86);
        // Undo brings the clash back, Redo takes it away again.
        QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Description(w, 1), QStringLiteral("record; overlaps 20:15-21:45 ARD Tatort"));
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
        QTest::keyClick(w.ListView(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Description(w, 0), QStringLiteral("record"));
        QCOMPARE(w.Status().StatePanel()->text(), QString());
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Description(w, 1), QStringLiteral("record; overlaps 20:15-21:45 ARD Tatort"));
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
        // While a long operation shows its own text, that text stands there.
        const std::int8_t old = w.Status().Set(4);
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("Saving..."));
        w.Status().Set(old);
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
    }

    void nextOverlapSelectsTheClashesInTurn() {
        const QByteArray alone = "2000-03-13 20:00-21:00 ARD  + Alone";
        const QByteArray night = "2000-03-15 23:30-01:00 ARD  + Night";
        const QByteArray morning = "2000-03-16 00:30-01:30 ZDF  + Morning";
        m_f.OpenWith(DataFile({alone, Tatort, Krimi, Late, night, morning}));
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(NextOverlapInMenu(w));
        QCOMPARE(w.Session().SelectedIndex(), -1);
        const QList<int> expected = {1, 2, 4, 5};
        for (const int row : expected) {
            PressNextOverlap(w);
            QCOMPARE(w.Session().SelectedIndex(), row);
        }
        QVERIFY(TakeShownMessages().isEmpty());
        QueueMessageAnswer(MsgAnswer::Ok);
        PressNextOverlap(w);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Information"));
        QCOMPARE(shown.first().Text, QStringLiteral("No overlapping recordings\rafter current row"));
        QCOMPARE(w.Session().SelectedIndex(), 5);

        // A list without a clash: greyed in the menu, and the key does nothing.
        m_f.Discard();
        m_f.OpenWith(DataFile({alone, Tatort, Late}));
        TMainWnd& other = *m_f.Wnd;
        QVERIFY(!NextOverlapInMenu(other));
        PressNextOverlap(other);
        QCOMPARE(other.Session().SelectedIndex(), -1);
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(other.Status().StatePanel()->text(), QString());
    }

    void theEntryDialogsNameTheFirstClash() {
        const QByteArray show = "2000-03-14 21:00-21:30 SAT1 + Show";
        m_f.OpenWith(DataFile({Tatort, Krimi, show, Film}));
        TMainWnd& w = *m_f.Wnd;
        QString clashes;
        QString afterNo;
        QString later;
        int tallerBy = 0;
        OnNextModal([&](QWidget* dialog) {
            auto* add = qobject_cast<TDlgAdd*>(dialog);
            QVERIFY(add != nullptr);
            add->TxtDate->SetMaskedText(QStringLiteral("2000-03-14"));
            add->TxtTimeFrom->SetMaskedText(QStringLiteral("20:30"));
            add->TxtTimeTo->SetMaskedText(QStringLiteral("21:15"));
            QVERIFY(add->LblOverlap->isHidden()); // Neutral: not a recording
            QTest::mouseClick(add->GrpRecord->BtnRecYes, Qt::LeftButton);
            clashes = add->LblOverlap->isVisible() ? add->LblOverlap->text() : QString();
            tallerBy = add->height() - 213;
            QTest::mouseClick(add->GrpRecord->BtnRecNo, Qt::LeftButton);
            afterNo = add->LblOverlap->isVisible() ? add->LblOverlap->text() : QStringLiteral("hidden");
            QVERIFY(add->height() == 213);
            QTest::mouseClick(add->GrpRecord->BtnRecYes, Qt::LeftButton);
            add->TxtTimeFrom->SetMaskedText(QStringLiteral("23:00"));
            add->TxtTimeTo->SetMaskedText(QStringLiteral("23:30"));
            later = add->LblOverlap->isVisible() ? add->LblOverlap->text() : QStringLiteral("hidden");
            add->TxtTimeFrom->SetMaskedText(QStringLiteral("20:30"));
            add->TxtTimeTo->SetMaskedText(QStringLiteral("21:15"));
            add->TxtTitle->setText(QStringLiteral("Clash"));
            QTest::mouseClick(add->BtnOK(), Qt::LeftButton);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Insert);
        m_f.Reactivate();
        QCOMPARE(clashes, QStringLiteral("Overlaps with 20:15-21:45 ARD Tatort and 2 more"));
        QVERIFY(tallerBy > 0);
        QCOMPARE(afterNo, QStringLiteral("hidden"));
        QCOMPARE(later, QStringLiteral("hidden"));
        // The dialog accepted the clashing entry as any other.
        QCOMPARE(w.Session().Entries().Count(), 5);
        QCOMPARE(w.Session().SelectedIndex(), 1);

        // Change leaves out the entry it changes: the Tatort clashes with the three others.
        QString changing;
        w.Session().SelectRow(0);
        OnNextModal([&](QWidget* dialog) {
            auto* change = qobject_cast<TDlgChange*>(dialog);
            QVERIFY(change != nullptr);
            changing = change->LblOverlap->isVisible() ? change->LblOverlap->text() : QString();
            QTest::keyClick(change, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Return);
        m_f.Reactivate();
        QCOMPARE(changing, QStringLiteral("Overlaps with 20:30-21:15 Clash and 2 more"));
    }

    void recordersAreSavedAndReadBack() {
        const QByteArray third = "2000-03-14 21:10-21:20 ZDF  + News";
        m_f.OpenWith(DataFile({Tatort, Krimi, third, Late}));
        const QByteArray iniBefore = m_f.ReadFile(QStringLiteral("zorv.INI"));
        TMainWnd& w = *m_f.Wnd;
        const QList<QAction*> options = MenuOf(w, "&Options")->actions();
        QCOMPARE(options.indexOf(MenuEntry(w, "&Options", "&Recorders...")),
                 options.indexOf(MenuEntry(w, "&Options", "F&ont...")) + 1);
        QCOMPARE(MenuEntry(w, "&Options", "&Recorders...")->text(), QStringLiteral("&Recorders..."));
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("3 recordings overlap"));

        // Cancel changes nothing and writes nothing.
        OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        MenuEntry(w, "&Options", "&Recorders...")->trigger();
        m_f.Reactivate();
        QCOMPARE(m_f.ReadFile(QStringLiteral("zorv.INI")), iniBefore);

        int preset = 0;
        OnNextModal([&](QWidget* dialog) {
            auto* recorders = qobject_cast<TDlgRecorders*>(dialog);
            QVERIFY(recorders != nullptr);
            preset = recorders->TxtRecorders->value();
            QCOMPARE(recorders->TxtRecorders->minimum(), 1);
            QCOMPARE(recorders->TxtRecorders->maximum(), 9);
            QTest::keyClicks(recorders->TxtRecorders, QStringLiteral("2"));
            QTest::keyClick(recorders->TxtRecorders, Qt::Key_Return);
        });
        MenuEntry(w, "&Options", "&Recorders...")->trigger();
        m_f.Reactivate();
        QCOMPARE(preset, 1);
        // Three at once is still one too many for two recorders.
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("3 recordings overlap"));
        QCOMPARE(Description(w, 3), QStringLiteral("record")); // Late: no clash
        QCOMPARE(m_f.ReadFile(QStringLiteral("zorv.INI")), iniBefore + "\n[Recording]\nRecorders=2\n");

        // The next start reads it back; the window's own section keeps its keys.
        m_f.Wnd.reset();
        m_f.Open();
        QCOMPARE(m_f.Wnd->Session().Overlaps().Recorders(), 2);
        OnNextModal([&](QWidget* dialog) {
            preset = qobject_cast<TDlgRecorders*>(dialog)->TxtRecorders->value();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        MenuEntry(*m_f.Wnd, "&Options", "&Recorders...")->trigger();
        m_f.Reactivate();
        QCOMPARE(preset, 2);

        // A value out of range or not a number reads as 1.
        for (const QByteArray& bad : {QByteArray("12"), QByteArray("0"), QByteArray("two"), QByteArray("")}) {
            m_f.Wnd.reset();
            m_f.WriteFile(QStringLiteral("zorv.INI"), iniBefore + "\n[Recording]\nRecorders=" + bad + "\n");
            m_f.Open();
            QCOMPARE(m_f.Wnd->Session().Overlaps().Recorders(), 1);
        }
    }
};

QTEST_MAIN(TestOverlaps)
#include "test_overlaps.moc"
