// SPDX-License-Identifier: GPL-3.0-or-later
// View > Week grid: the entries of the week around the current row by channel, clashes hatched, read-only
// but for Enter, which changes the entry in hand as Edit > Change does.

#include <QLabel>
#include <QLineEdit>

#include "test_mainwindow_fixture.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/weekgrid.h"

using namespace Qt::StringLiterals;

namespace {

// Thursday 12 March 2026 and the days around it; two recordings at once on the 14th.
const QByteArray Week = "2026-03-05 20:15-21:45 ARD  + Too early\r\n"
                        "2026-03-09 20:15-21:45 ARD  + Monday film\r\n"
                        "2026-03-12 18:00-19:00 ZDF  - Thursday news\r\n"
                        "2026-03-14 20:15-21:45 ARD  + Tatort\r\n"
                        "2026-03-14 21:00-22:00 ZDF  + Krimi\r\n"
                        "2026-03-15 23:30-00:30 ZDF  ? Late show\r\n"
                        "2026-03-16 20:15-21:45 ARD  + Too late\r\n";

QStringList Shown(const TWeekGrid& week) {
    QStringList names;
    const GridSource* source = week.Grid->Source();
    for (const int row : week.Grid->RowOrder()) {
        for (const int item : source->ItemsOf(row)) {
            names.append(source->RowName(row) + u": "_s + week.Grid->ItemName(item));
        }
    }
    return names;
}

} // namespace

class TestWeekGrid : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    TWeekGrid& OpenWeek(int row) {
        m_f.WriteFile(u"week.ZVC"_s, "ARD  Das Erste\r\nZDF  Zweites Deutsches Fernsehen\r\n");
        m_f.OpenWith(Week);
        m_f.Wnd->Session().SelectRow(row);
        MenuEntry(*m_f.Wnd, "&View", "&Week grid")->trigger();
        auto* week = m_f.Wnd->findChild<TWeekGrid*>();
        [&] {
            QVERIFY(week != nullptr && week->isVisible());
            // In front, as the window manager puts it: the list's keys are the list's, not the grid's.
            QVERIFY(ActivateAndWait(week));
            QTRY_VERIFY(week->Grid->hasFocus());
        }();
        return *week;
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        QCoreApplication::setApplicationName(u"Zorv"_s);
    }

    void cleanup() { m_f.Discard(); }

    void theWeekAroundTheCurrentRowByChannel() {
        TWeekGrid& week = OpenWeek(2); // the Thursday
        QCOMPARE(week.LblWeek->text(), u"&Entries from 2026-03-09 to 2026-03-15:"_s);
        QCOMPARE(Shown(week), (QStringList{u"Das Erste: 20:15-21:45 Monday film, over"_s,
                                           u"Das Erste: 20:15-21:45 Tatort, clashes, over"_s,
                                           u"Zweites Deutsches Fernsehen: 18:00-19:00 Thursday news, over"_s,
                                           u"Zweites Deutsches Fernsehen: 21:00-22:00 Krimi, clashes, over"_s,
                                           u"Zweites Deutsches Fernsehen: 23:30-00:30 Late show, over"_s}));
        // It opens on the current row's entry.
        QCOMPARE(week.Grid->ItemName(week.Grid->CurrentItem()), u"18:00-19:00 Thursday news, over"_s);
    }

    void readOnlyButEnterChangesTheEntryInHand() {
        TWeekGrid& week = OpenWeek(2);
        const QStringList before = m_f.Lines();
        // Keys that edit the list do nothing here.
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_X, Qt::Key_Backspace}) {
            QTest::keyClick(week.Grid, key);
        }
        QCOMPARE(m_f.Lines(), before);
        // Right to the Krimi, then Enter: the Change dialog on it; its title changed there.
        QTest::keyClick(week.Grid, Qt::Key_Right);
        QCOMPARE(week.Grid->ItemName(week.Grid->CurrentItem()), u"21:00-22:00 Krimi, clashes, over"_s);
        QString title;
        OnNextModal([&title](QWidget* modal) {
            auto* change = qobject_cast<TDlgChange*>(modal);
            QVERIFY(change != nullptr);
            title = change->TxtTitle->text();
            change->TxtTitle->setText(u"Krimi am Samstag"_s);
            QTest::keyClick(change->TxtTitle, Qt::Key_Return);
        });
        QTest::keyClick(week.Grid, Qt::Key_Return);
        QCOMPARE(title, u"Krimi"_s);
        QVERIFY(m_f.Lines().contains(u"2026-03-14 21:00-22:00 ZDF  + Krimi am Samstag"_s));
        // The grid follows the list, the changed entry in hand.
        QTRY_COMPARE(week.Grid->ItemName(week.Grid->CurrentItem()),
                     u"21:00-22:00 Krimi am Samstag, clashes, over"_s);
    }
};

QTEST_MAIN(TestWeekGrid)
#include "test_weekgrid.moc"
