// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window's own layout: its size, dividers and column widths kept in the settings file's
// [Guide] section, every column header readable at any width, and the channels' logos in their list.

#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/guide/guidewindow.h"
#include "ui/guide/programmemodel.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray GuideText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tv>\n"
    "  <channel id=\"bbc4.uk\"><display-name>BBC Four</display-name>@LOGO1@</channel>\n"
    "  <channel id=\"r3.uk\"><display-name>BBC Radio 3</display-name>@LOGO2@</channel>\n"
    "  <channel id=\"ch4.uk\"><display-name>Channel 4</display-name></channel>\n"
    "  <programme start=\"20260314210000 +0000\" stop=\"20260314220000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>Great Railway Journeys</title></programme>\n"
    "  <programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Mars</sub-title></programme>\n"
    "  <programme start=\"20260314193000 +0000\" stop=\"20260314210000 +0000\" channel=\"r3.uk\">\n"
    "    <title>Evening Concert</title></programme>\n"
    "</tv>\n";

const QByteArray Rules = "[Concerts]\nTitle=concert\nMark=+\n";

// The main window's own section and two more around [Guide], as a user's editor may leave them.
const QByteArray OtherSections = "[Reminders]\r\nEnabled=0\r\n; my own note\r\n\r\n";
const QByteArray LaterSections = "[Recording]\r\nRecorders=2\r\n";

// Drags with the left button by the given distance, as a user's mouse does; a widget that moves with
// the mouse (a divider) gets each point where the mouse then is.
void Drag(QWidget* widget, QPoint from, QPoint by) {
    const QPoint start = widget->mapToGlobal(from);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(widget, widget->mapFromGlobal(start + by * step / 4));
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(start + by));
}

// Drags the right edge of a column's header by dx pixels.
void DragColumnEdge(QTableView* table, int column, int dx) {
    QHeaderView* header = table->horizontalHeader();
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    Drag(header->viewport(), QPoint(edge, y), QPoint(dx, 0));
}

// Where a column's header text would be cut: its width against what its text needs.
QString CutHeaders(const QTableView* table) {
    const QHeaderView* header = table->horizontalHeader();
    QString cut;
    for (int column = 0; column < header->count(); ++column) {
        const QString text = table->model()->headerData(column, Qt::Horizontal).toString();
        if (!header->isSectionHidden(column) &&
            header->sectionSize(column) < header->fontMetrics().horizontalAdvance(text)) {
            cut += text + u' ';
        }
    }
    return cut;
}

} // namespace

class TestGuideView : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    QString IniPath() const { return m_f.Path(u"zorv.INI"_s); }
    QByteArray MainSection() const {
        QByteArray section = MainWindowFixture::SectionLine();
        section.replace('\n', "\r\n");
        return section + "DataFile=" + QByteArray::fromStdString(m_f.PathBytes(u"week.zvd"_s)) + "\r\n";
    }

    // The main window on week.zvd with these settings, and its guide window on a guide of that text.
    TDlgGuide* OpenGuide(const QByteArray& settings, const QByteArray& guide = GuideText) {
        m_f.WriteFile(u"week.zvd"_s, "");
        m_f.WriteFile(u"week.ZVC"_s, "R3   BBC Radio 3\r\n");
        m_f.WriteFile(u"week.zvr"_s, Rules);
        m_f.WriteFile(u"zorv.INI"_s, settings);
        m_f.Open();
        m_f.WriteFile(u"guide.xml"_s, QByteArray(guide).replace("@LOGO1@", "").replace("@LOGO2@", ""));
        TDlgGuide& window = m_f.Wnd->GuideWindow();
        QSignalSpy done(&window, &TDlgGuide::ReadingDone);
        window.ReadGuide(m_f.Path(u"guide.xml"_s));
        if (!done.wait(10000) || !QTest::qWaitForWindowExposed(&window)) {
            return nullptr;
        }
        return &window;
    }

private slots:
    void initTestCase() { qputenv("TZ", "Europe/London"); }
    void cleanup() { m_f.Discard(); }

    void theLayoutIsKeptInItsOwnSection() {
        const QByteArray before = MainSection() + OtherSections + "[Guide]\r\nView=Grid\r\n";
        TDlgGuide* window = OpenGuide(before + LaterSections);
        QVERIFY(window != nullptr);
        window->resize(1000, 650);
        QTRY_COMPARE(window->LstProgrammes->width() > 500, true);
        const QList<int> choices = window->SplChoices->sizes();
        QSplitterHandle* handle = window->SplChoices->handle(1);
        Drag(handle, handle->rect().center(), QPoint(60, 0));
        QTRY_COMPARE(window->SplChoices->sizes().front(), choices.front() + 60);
        const int title = window->LstProgrammes->columnWidth(TitleColumn);
        DragColumnEdge(window->LstProgrammes, TitleColumn, 70);
        QTRY_COMPARE(window->LstProgrammes->columnWidth(TitleColumn), title + 70);
        const QList<int> dividers = window->SplChoices->sizes();
        const QList<int> description = window->SplDescription->sizes();

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
        const QByteArray written = Contents(IniPath());
        // What the window keeps is in its own section; every other line stays as it was.
        QVERIFY2(written.startsWith(before), written.constData());
        QVERIFY2(written.endsWith(LaterSections), written.constData());
        const QByteArray guide =
            written.mid(before.size(), written.size() - before.size() - LaterSections.size());
        QCOMPARE(guide, "Width=1000\r\nHeight=650\r\nSplitter=" + QByteArray::number(dividers[0]) + ',' +
                            QByteArray::number(dividers[1]) + "\r\nDescriptionSplitter=" +
                            QByteArray::number(description[0]) + ',' + QByteArray::number(description[1]) +
                            "\r\nColumns=0,0,0," + QByteArray::number(title + 70) + ",0,0,0,0\r\n");

        // The next start of the program finds the window as it was left.
        m_f.Wnd.reset();
        m_f.Open();
        TDlgGuide& again = m_f.Wnd->GuideWindow();
        QSignalSpy done(&again, &TDlgGuide::ReadingDone);
        again.ReadGuide(m_f.Path(u"guide.xml"_s));
        QVERIFY(done.wait(10000));
        QCOMPARE(again.size(), QSize(1000, 650));
        QTRY_COMPARE(again.SplChoices->sizes(), dividers);
        QCOMPARE(again.SplDescription->sizes(), description);
        QCOMPARE(again.LstProgrammes->columnWidth(TitleColumn), title + 70);
    }

    void badValuesLeaveTheWindowAsItOpensAtFirst() {
        TDlgGuide* window = OpenGuide(MainSection() + "[Guide]\nWidth=wide\nHeight=-3\nSplitter=1,x\n"
                                                      "DescriptionSplitter=99999999999,1\nColumns=5,5\n");
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(900, 600));
        // The columns fitted as without a [Guide] section: the title a third of the table.
        QTRY_VERIFY(window->LstProgrammes->columnWidth(TitleColumn) >=
                    window->LstProgrammes->viewport()->width() / 3);
        QCOMPARE(window->SplChoices->sizes().size(), 2);
        QVERIFY(window->SplChoices->sizes().front() > 100);
    }

    void aSettingsFileThatCannotBeReadIsNeverWritten() {
        // Larger than any settings file: the program says so at its start and keeps off it.
        const QByteArray unreadable =
            MainSection() + "[Guide]\r\nWidth=1000\r\nHeight=700\r\n; " + QByteArray(16 << 20, 'x') + "\r\n";
        QueueMessageAnswer(MsgAnswer::Ok);
        TDlgGuide* window = OpenGuide(unreadable);
        QVERIFY(window != nullptr);
        QList<ShownMessage> shown;
        QTRY_VERIFY((shown += TakeShownMessages()).size() == 1);
        QVERIFY2(shown.front().Text.startsWith(u"Cannot read the settings file"_s),
                 qPrintable(shown.front().Text));
        QCOMPARE(window->size(), QSize(900, 600));
        window->resize(950, 640);
        QTRY_COMPARE(window->width(), 950);
        // No box comes up ("Error writing" would, for a write tried and refused).
        const QPointer<QTimer> noBox = OnNextModal([](QWidget* box) {
            QTest::qFail(qPrintable(u"a box came up: "_s + box->windowTitle()), __FILE__, __LINE__);
            CloseModal(box);
        });
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
        delete noBox.data();
        QCOMPARE(Contents(IniPath()), unreadable);
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void everyHeaderCanBeRead_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("as narrow as it goes") << 0 << true;
        QTest::newRow("wide") << 1600 << false;
    }
    void everyHeaderCanBeRead() {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        TDlgGuide* window = OpenGuide(MainSection());
        QVERIFY(window != nullptr);
        QTableView* table = window->LstProgrammes;
        // With a rules file the Rule column is there too.
        QVERIFY(!table->isColumnHidden(RuleColumn));
        window->resize(width, 600);
        QTRY_COMPARE(window->width(), std::max(width, window->minimumSizeHint().width()));
        QTRY_COMPARE(CutHeaders(table), QString());
        QHeaderView* header = table->horizontalHeader();
        QTRY_COMPARE(table->horizontalScrollBar()->maximum() > 0, scrolls);
        if (scrolls) {
            // The list column is reached by scrolling to the right.
            table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
            QTRY_VERIFY(header->sectionViewportPosition(ListColumn) + header->sectionSize(ListColumn) <=
                        table->viewport()->width());
        } else {
            // The sub-title takes the room left, the title a fair share of it.
            QTRY_COMPARE(header->length(), table->viewport()->width());
            QVERIFY(table->columnWidth(TitleColumn) >= table->viewport()->width() / 3);
        }
        // A column dragged narrower than its header stops at the header's width.
        DragColumnEdge(table, EpisodeColumn, -header->sectionSize(EpisodeColumn) + 3);
        QCOMPARE(CutHeaders(table), QString());
    }

    void channelsShowTheirLogos() {
        QImage logo(32, 16, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(m_f.Path(u"bbc four.png"_s)));
        // It starts as the picture does, its size can be read, and it ends before its pixels.
        m_f.WriteFile(u"broken.png"_s, m_f.ReadFile(u"bbc four.png"_s).left(40));
        QByteArray guide = GuideText;
        guide.replace("@LOGO1@", "<icon src=\"file://" +
                                     QFile::encodeName(m_f.Path(u"bbc four.png"_s)).replace(' ', "%20") +
                                     "\"/>");
        guide.replace("@LOGO2@", "<icon src=\"" + QFile::encodeName(m_f.Path(u"broken.png"_s)) + "\"/>");
        m_f.WriteFile(u"zorv.INI"_s, MainSection());
        m_f.WriteFile(u"week.zvd"_s, "");
        m_f.Open();
        m_f.WriteFile(u"guide.xml"_s, guide);
        TDlgGuide& window = m_f.Wnd->GuideWindow();
        QSignalSpy done(&window, &TDlgGuide::ReadingDone);
        window.ReadGuide(m_f.Path(u"guide.xml"_s));
        QVERIFY(done.wait(10000));

        QListWidget* list = window.LstChannels;
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(1)->text(), u"BBC Four"_s);
        const auto picture = [list](int row) {
            return list->item(row)->icon().pixmap(list->iconSize()).toImage();
        };
        const QImage four = picture(1);
        QVERIFY(!four.isNull());
        QCOMPARE(four.pixelColor(four.width() / 2, four.height() / 2), QColor(Qt::red));
        // No logo, a broken one or none given: a clear place, so that the names line up.
        for (const int row : {0, 2, 3}) {
            const QImage none = picture(row);
            QVERIFY2(!none.isNull(), qPrintable(list->item(row)->text()));
            QCOMPARE(none.pixelColor(none.width() / 2, none.height() / 2).alpha(), 0);
        }
        // A logo makes no row taller than the list's text.
        QVERIFY(list->visualItemRect(list->item(1)).height() <= list->fontMetrics().height() + 8);
    }
};

QTEST_MAIN(TestGuideView)
#include "test_guideview.moc"
