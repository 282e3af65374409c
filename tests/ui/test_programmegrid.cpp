// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window's grid driven by keys and the mouse: moving from programme to programme, days, now and
// prime time, zoom, Enter and Space, the choices dimming, the channels dragged and the view remembered; and
// its drawing of the list's marks read back from the screen under a light and a dark style.

#include <QAccessible>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTableView>

#include "exchange/guidestanding.h"
#include "platform/readablecolor.h"
#include "test_mainwindow_fixture.h"
#include "ui/guide/guidewindow.h"
#include "ui/guide/programmegrid.h"
#include "ui/guide/ruleeditdialog.h"
#include "ui/session/overlapwatch.h"

using namespace Qt::StringLiterals;

namespace {

// Saturday 14 March 2026 in Berlin (UTC+1), three channels, and the Sunday's prime time on the first.
const QByteArray GuideText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
    "<channel id=\"ard.de\"><display-name>Das Erste</display-name></channel>\n"
    "<channel id=\"zdf.de\"><display-name>ZDF</display-name></channel>\n"
    "<channel id=\"arte.de\"><display-name>arte</display-name></channel>\n"
    "<programme start=\"20260314190000 +0100\" stop=\"20260314200000 +0100\" channel=\"ard.de\">"
    "<title>Wissen vor acht</title></programme>\n"
    "<programme start=\"20260314200000 +0100\" stop=\"20260314201500 +0100\" channel=\"ard.de\">"
    "<title>Tagesschau</title></programme>\n"
    "<programme start=\"20260314201500 +0100\" stop=\"20260314214500 +0100\" channel=\"ard.de\">"
    "<title>Tatort</title><sub-title>Das Haus am Meer</sub-title><desc>Ein Fall an der Ostsee.</desc>"
    "</programme>\n"
    "<programme start=\"20260314214500 +0100\" stop=\"20260314221500 +0100\" channel=\"ard.de\">"
    "<title>Tagesthemen</title></programme>\n"
    "<programme start=\"20260315201500 +0100\" stop=\"20260315214500 +0100\" channel=\"ard.de\">"
    "<title>Polizeiruf</title></programme>\n"
    "<programme start=\"20260314190000 +0100\" stop=\"20260314201500 +0100\" channel=\"zdf.de\">"
    "<title>Lesch</title></programme>\n"
    "<programme start=\"20260314201500 +0100\" stop=\"20260314214500 +0100\" channel=\"zdf.de\">"
    "<title>Krimi</title></programme>\n"
    "<programme start=\"20260314214500 +0100\" stop=\"20260314230000 +0100\" channel=\"zdf.de\">"
    "<title>Heute Show</title></programme>\n"
    "<programme start=\"20260314200000 +0100\" stop=\"20260314210000 +0100\" channel=\"arte.de\">"
    "<title>Doku</title></programme>\n"
    "<programme start=\"20260314210000 +0100\" stop=\"20260314220000 +0100\" channel=\"arte.de\">"
    "<title>Film</title></programme>\n"
    "</tv>\n";

// Tatort is in the list to be recorded: Krimi at the same time would clash with it.
const QByteArray Channels = "ARD  Das Erste\r\n";
const QByteArray List = "2026-03-14 20:15-21:45 ARD  + Tatort - Das Haus am Meer\r\n";
const QByteArray Rules = "[Docs]\nTitle=doku\nMark=+\n";

// 20:30 that evening in Berlin.
constexpr std::int64_t Evening = 1773516600;

QString Current(const TDlgGuide& window) {
    return window.Grid->ItemName(window.Grid->CurrentItem());
}

int ItemTitled(const TDlgGuide& window, const QString& title) {
    const GridSource* source = window.Grid->Source();
    for (int item = 0; item < source->ItemCount(); ++item) {
        if (source->Title(item) == title) {
            return item;
        }
    }
    return -1;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x60, 0x60, 0x60));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x6A, 0xB0, 0xFF));
    dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    return dark;
}

struct BoxPixels {
    int fill = 0;     // of the colour given
    int readable = 0; // standing out from the box's fill by at least the list's minimum contrast
};

// The pixels of an item's box, against the colour looked for and the fill under the text.
BoxPixels PixelsOf(const QImage& image, const QRect& box, const QColor& colour, const QColor& fill) {
    BoxPixels pixels;
    for (int y = box.top() + 2; y < box.bottom() - 1; ++y) {
        for (int x = box.left() + 2; x < box.right() - 1; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            pixels.fill += pixel.rgb() == colour.rgb() ? 1 : 0;
            pixels.readable += ContrastRatio(pixel, fill) >= MinimumTextContrast ? 1 : 0;
        }
    }
    return pixels;
}

} // namespace

class TestProgrammeGrid : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;
    std::unique_ptr<TDlgGuide> m_window;

    // The main window on a list, then the guide in the grid.
    TDlgGuide& OpenGuide(const QByteArray& list = List) {
        m_f.WriteFile(u"week.ZVC"_s, Channels);
        m_f.WriteFile(u"week.zvr"_s, Rules);
        m_f.OpenWith(list);
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide& window = ShowGuide();
        // Every day, whatever day the machine's clock says it is.
        window.LstDays->setCurrentRow(0);
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        window.Grid->setFocus();
        [&] { QTRY_VERIFY(window.Grid->viewport()->height() > 100); }();
        return window;
    }

    // A guide window as the settings file left it.
    TDlgGuide& ShowGuide() {
        m_window =
            std::make_unique<TDlgGuide>(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps(), m_f.Settings());
        m_window->RememberLayoutIn(&m_f.Settings());
        m_window->Grid->SetClock([] { return Evening; });
        QSignalSpy done(m_window.get(), &TDlgGuide::ReadingDone);
        m_window->ReadGuide(m_f.Path(u"guide.xml"_s));
        [&] { QVERIFY(done.wait(30000)); }();
        m_window->resize(1000, 600);
        m_window->show();
        [&] { QVERIFY(ActivateAndWait(m_window.get())); }();
        return *m_window;
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        QCoreApplication::setApplicationName(u"Zorv"_s);
    }

    void cleanup() {
        m_window.reset();
        m_f.Discard();
    }

    // Each key from where the one before left: the programme focused after it.
    void keysMoveFromProgrammeToProgramme() {
        TDlgGuide& window = OpenGuide();
        QVERIFY(window.Grid->isVisible());
        QVERIFY(!window.LstProgrammes->isVisible());
        // It opens at now, on the first channel.
        QCOMPARE(Current(window), u"20:15-21:45 Tatort, in the list"_s);
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        const Step steps[] = {
            {Qt::Key_Right, {}, "21:45-22:15 Tagesthemen"},
            {Qt::Key_Right, {}, "20:15-21:45 Polizeiruf"}, // on to the next day
            {Qt::Key_Left, {}, "21:45-22:15 Tagesthemen"},
            {Qt::Key_Down, {}, "21:45-23:00 Heute Show"},
            {Qt::Key_Left, {}, "20:15-21:45 Krimi, clashes"},
            {Qt::Key_Down, {}, "20:00-21:00 Doku, clashes, rule Docs"},
            {Qt::Key_Down, {}, "20:00-21:00 Doku, clashes, rule Docs"}, // the last channel
            {Qt::Key_Up, {}, "20:15-21:45 Krimi, clashes"}, // at the time Up and Down started from
            {Qt::Key_Home, {}, "19:00-20:15 Lesch, over"},
            {Qt::Key_End, {}, "21:45-23:00 Heute Show"},
            {Qt::Key_Up, {}, "21:45-22:15 Tagesthemen"},
            {Qt::Key_P, {}, "20:15-21:45 Tatort, in the list"},
            {Qt::Key_Right, Qt::ControlModifier, "20:15-21:45 Polizeiruf"},
            {Qt::Key_Left, Qt::ControlModifier, "20:15-21:45 Tatort, in the list"},
            {Qt::Key_Home, {}, "19:00-20:00 Wissen vor acht, over"},
            {Qt::Key_N, {}, "20:15-21:45 Tatort, in the list"},
            {Qt::Key_PageDown, {}, "20:00-21:00 Doku, clashes, rule Docs"},
            {Qt::Key_PageUp, {}, "20:15-21:45 Tatort, in the list"},
            {Qt::Key_Up, {}, "20:15-21:45 Tatort, in the list"}, // the first channel
        };
        for (const Step& step : steps) {
            QTest::keyClick(window.Grid, step.key, step.modifiers);
            QCOMPARE(Current(window), QString::fromUtf8(step.name));
            // The programme focused is in sight.
            QVERIFY(!window.Grid->ItemRect(window.Grid->CurrentItem()).isEmpty());
        }
    }

    // To a screen reader the grid is a table: a row a channel by its name, a cell a programme, the focused
    // one told as the keys move it, the description panel named as what the grid controls.
    void aScreenReaderReadsATable() {
        TDlgGuide& window = OpenGuide();
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window.Grid);
        QVERIFY(grid != nullptr);
        QCOMPARE(grid->role(), QAccessible::Table);
        QCOMPARE(grid->text(QAccessible::Name), u"Programmes"_s);
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 5);
        QCOMPARE((QStringList{table->rowDescription(0), table->rowDescription(1), table->rowDescription(2)}),
                 (QStringList{u"Das Erste"_s, u"ZDF"_s, u"arte"_s}));
        QAccessibleInterface* cell = table->cellAt(1, 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), u"20:15-21:45 Krimi, clashes"_s);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 1);
        QCOMPARE(grid->indexOfChild(cell), 5 + 1);
        QCOMPARE(grid->child(5 + 1), cell);
        QCOMPARE(table->cellAt(2, 2), nullptr); // arte has two
        QVERIFY(table->cellAt(0, 2)->state().focused);
        QTest::keyClick(window.Grid, Qt::Key_Down);
        QTest::keyClick(window.Grid, Qt::Key_Right);
        QTest::keyClick(window.Grid, Qt::Key_Up);
        QVERIFY(table->selectedCells().value(0)->state().focused);
        QCOMPARE(table->selectedCells().value(0)->text(QAccessible::Name), u"21:45-22:15 Tagesthemen"_s);
        // The panel the grid controls.
        const auto controlled = grid->relations(QAccessible::Controlled);
        QCOMPARE(controlled.size(), 1);
        QCOMPARE(controlled.first().first->object(), window.TxtGridDesc);
    }

    void zoomStaysWithinOneToSixHours() {
        TDlgGuide& window = OpenGuide();
        QCOMPARE(window.Grid->HoursShown(), 3);
        QTest::keyClick(window.Grid, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(window.Grid->HoursShown(), 4);
        QTest::keyClick(window.Grid, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(window.Grid->HoursShown(), 3);
        const QPoint middle = window.Grid->viewport()->rect().center();
        QWheelEvent wheel(middle, window.Grid->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.Grid->viewport(), &wheel);
        QCOMPARE(window.Grid->HoursShown(), 2);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.Grid, Qt::Key_Plus, Qt::ControlModifier);
        }
        QCOMPARE(window.Grid->HoursShown(), 1);
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(window.Grid, Qt::Key_Minus, Qt::ControlModifier);
        }
        QCOMPARE(window.Grid->HoursShown(), 6);
        // The programme focused stays in sight at every scale.
        QVERIFY(!window.Grid->ItemRect(window.Grid->CurrentItem()).isEmpty());
    }

    void enterAddsSpaceDescribesAndTheChoicesDim() {
        TDlgGuide& window = OpenGuide(QByteArray());
        QTest::keyClick(window.Grid, Qt::Key_Space);
        QVERIFY(window.TxtGridDesc->isVisible());
        QCOMPARE(window.TxtGridDesc->toPlainText(), u"Ein Fall an der Ostsee."_s);
        QTest::keyClick(window.Grid, Qt::Key_Right);
        QCOMPARE(window.TxtGridDesc->toPlainText(), QString());
        QTest::keyClick(window.Grid, Qt::Key_Left);
        QTest::keyClick(window.Grid, Qt::Key_Return);
        QCOMPARE(m_f.Lines().size(), 1);
        QVERIFY(m_f.Lines().first().contains(u" Tatort - Das Haus am Meer"_s));
        // The list changes: the grid says so once the window has held the guide against it again.
        QTRY_COMPARE(Current(window), u"20:15-21:45 Tatort, in the list"_s);
        QCOMPARE(window.TxtGridDesc->toPlainText(), u"Ein Fall an der Ostsee."_s);
        // A double click on another box adds that one.
        const int krimi = ItemTitled(window, u"Krimi"_s);
        QTest::mouseDClick(window.Grid->viewport(), Qt::LeftButton, {},
                           window.Grid->ItemRect(krimi).center());
        QCOMPARE(m_f.Lines().size(), 2);
        // The text filter dims what it does not let through, and leaves it where it was.
        QTest::keyClicks(window.TxtFilter, u"tat"_s);
        QTRY_COMPARE(window.Grid->ItemName(krimi), u"20:15-21:45 Krimi, in the list, not chosen"_s);
        QVERIFY(!window.Grid->ItemRect(krimi).isEmpty());
        QCOMPARE(window.Grid->ItemName(ItemTitled(window, u"Tatort"_s)),
                 u"20:15-21:45 Tatort, in the list"_s);
        // Space again puts the panel away.
        window.Grid->setFocus();
        QTest::keyClick(window.Grid, Qt::Key_Space);
        QVERIFY(!window.TxtGridDesc->isVisible());
    }

    void theViewAndTheChannelOrderAreRemembered() {
        TDlgGuide& window = OpenGuide();
        QVERIFY(m_f.ReadFile(u"zorv.INI"_s).contains("View=Grid"));
        // The ZDF row's name dragged above Das Erste.
        const int top = ItemTitled(window, u"Tatort"_s);
        const int second = ItemTitled(window, u"Krimi"_s);
        const QPoint first(10, window.Grid->ItemRect(top).center().y());
        const QPoint next(10, window.Grid->ItemRect(second).center().y());
        QTest::mousePress(window.Grid->viewport(), Qt::LeftButton, {}, next);
        QMouseEvent move(QEvent::MouseMove, first, window.Grid->viewport()->mapToGlobal(first), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.Grid->viewport(), &move);
        QTest::mouseRelease(window.Grid->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(window.Grid->Source()->RowName(window.Grid->RowOrder().front()), u"ZDF"_s);
        QVERIFY(m_f.ReadFile(u"zorv.INI"_s).contains("ChannelOrder=zdf.de ard.de arte.de"));
        // Ctrl+2 back to the table, and a new window opens as this one was left.
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
        QVERIFY(window.LstProgrammes->isVisible());
        QVERIFY(m_f.ReadFile(u"zorv.INI"_s).contains("View=Table"));
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        m_window.reset();
        TDlgGuide& again = ShowGuide();
        QVERIFY(again.BtnGrid->isChecked());
        QCOMPARE(again.Grid->Source()->RowName(again.Grid->RowOrder().front()), u"ZDF"_s);
        // A click on a box makes it the programme in hand.
        const int film = ItemTitled(again, u"Film"_s);
        QTest::mouseClick(again.Grid->viewport(), Qt::LeftButton, {}, again.Grid->ItemRect(film).center());
        QCOMPARE(Current(again), u"21:00-22:00 Film, clashes"_s);
        // New rule from programme takes the grid's programme, not the table's row.
        QString ruleTitle;
        OnNextModal([&ruleTitle](QWidget* modal) {
            auto* editor = qobject_cast<TDlgRuleEdit*>(modal);
            QVERIFY(editor != nullptr);
            ruleTitle = editor->TxtTitle->text();
            // Taken: the rules dialog follows with the new rule, and is closed too.
            OnNextModal([](QWidget* rules) { CloseModal(rules); });
            QTest::keyClick(editor, Qt::Key_Return);
        });
        again.BtnNewRule->click();
        QTRY_COMPARE(ruleTitle, u"Film"_s);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The marks as drawn: the programme in the list filled with its colour, the clash hatched in the clash
    // colour, the rule's one framed, the past one greyed, every text readable on its box.
    void theListsMarksAreDrawnReadably_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theListsMarksAreDrawnReadably() {
        QFETCH(bool, dark);
        QStyle* fusion = QStyleFactory::create(u"Fusion"_s);
        QApplication::setStyle(fusion);
        QApplication::setPalette(dark ? DarkPalette() : fusion->standardPalette());
        TDlgGuide& window = OpenGuide();
        // Nothing focused but the table, so that the current box is drawn as any other.
        window.Grid->SetCurrentItem(ItemTitled(window, u"Film"_s));
        const QPalette palette = window.Grid->palette();
        const QImage image = window.Grid->viewport()->grab().toImage();
        if (!qEnvironmentVariableIsEmpty("ZORV_GRID_SHOT")) {
            window.grab().save(qEnvironmentVariable("ZORV_GRID_SHOT") +
                               (dark ? u"-dark.png"_s : u"-light.png"_s));
        }
        const auto box = [&](const char* title) {
            return window.Grid->ItemRect(ItemTitled(window, QString::fromUtf8(title)));
        };
        const QColor base = palette.color(QPalette::Base);

        const BoxPixels inList = PixelsOf(image, box("Tatort"), InListColor(palette), InListColor(palette));
        QVERIFY2(inList.fill > box("Tatort").width() * box("Tatort").height() / 2,
                 "filled in the list's colour");
        QVERIFY2(inList.readable > 20, "its text readable");

        const BoxPixels clash = PixelsOf(image, box("Krimi"), OverlapColor(palette), base);
        QVERIFY2(clash.fill > 40, "hatched in the clash colour");
        const BoxPixels plain = PixelsOf(image, box("Heute Show"), OverlapColor(palette), base);
        QCOMPARE(plain.fill, 0);

        const QRect doku = box("Doku");
        const BoxPixels frame =
            PixelsOf(image, doku.adjusted(-2, -2, 2, 2), palette.color(QPalette::Link), base);
        QVERIFY2(frame.fill > doku.width(), "framed in the link colour");

        const BoxPixels past = PixelsOf(image, box("Lesch"), palette.color(QPalette::Text), base);
        const BoxPixels now = PixelsOf(image, box("Heute Show"), palette.color(QPalette::Text), base);
        QVERIFY2(now.fill > 10 && past.fill < now.fill / 4, "the past one greyed");
        QVERIFY2(PixelsOf(image, box("Lesch"), base, base).readable > 20, "and still readable");
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(TestProgrammeGrid)
#include "test_programmegrid.moc"
