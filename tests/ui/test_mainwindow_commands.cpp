// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's entry commands through their dialogs, the entry clipboard with the real
// clipboard, Find date and Find again, printing to a PDF file, and help from the menus.

#include <algorithm>
#include <iterator>
#include <utility>

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>

#include "platform/helpviewer.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "platform/printerstream.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/Zorvsdat.h"

namespace {

QString L(const QByteArray& line) {
    // The test lines are bytes with one character each, while Lines() gives QStrings; this makes
    // the two comparable.
    return QString::fromLatin1(line);
}

// Fills the find dialog's date field and confirms with Enter.
void FindDateWith(MainWindowFixture& f, const QString& date) {
    TMainWnd& w = *f.Wnd;
    OnNextModal([date](QWidget* dialog) {
        auto* find = qobject_cast<TDlgFindDate*>(dialog);
        QVERIFY(find != nullptr);
        find->TxtDate->SetMaskedText(date);
        QTest::keyClick(find->TxtDate, Qt::Key_Return);
    });
    QTest::keyClick(w.ListView(), Qt::Key_F, Qt::ControlModifier);
    f.Reactivate();
}

} // namespace

class TestMainWindowCommands : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    // Runs once before the first test. Without it Qt would use the name of the test program as the
    // application's name.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        QGuiApplication::clipboard()->clear();
        ClearMessageAnswers();
    }

    // Add opens on this year of the machine's clock, not a year before or after.
    void addOpensOnThisYear() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QString date;
        OnNextModal([&date](QWidget* dialog) {
            auto* add = qobject_cast<TDlgAdd*>(dialog);
            QVERIFY(add != nullptr);
            date = add->TxtDate->MaskedText();
            QTest::keyClick(add, Qt::Key_Escape);
        });
        w.EntryEdits().AddClick();
        QCOMPARE(date, QDate::currentDate().toString(QStringLiteral("yyyy-")) + QStringLiteral("  -  "));
        QCOMPARE(w.Session().Entries().Count(), 0);
    }

    void addChangeAndDeleteThroughTheirDialogs() {
        m_f.OpenWith(LineA + "\r\n" + LineC + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        OnNextModal([](QWidget* dialog) {
            auto* add = qobject_cast<TDlgAdd*>(dialog);
            QVERIFY(add != nullptr);
            add->TxtDate->SetMaskedText(QStringLiteral("2000-03-10"));
            add->TxtTimeFrom->SetMaskedText(QStringLiteral("20:00"));
            add->TxtTimeTo->SetMaskedText(QStringLiteral("21:30"));
            add->TxtTitle->setFocus();
            QTest::keyClicks(add->TxtTitle, QStringLiteral("News"));
            QTest::keyClick(add->TxtTitle, Qt::Key_Return);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Insert);
        m_f.Reactivate();
        QCOMPARE(m_f.Lines(),
                 (QStringList{L(LineA), QStringLiteral("2000-03-10 20:00-21:30      ? News"), L(LineC)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QVERIFY(w.Session().Modified());
        QVERIFY(ToolButton(w, "Change")->isEnabled());

        // Change moves the entry to its new sorted place and keeps it selected.
        OnNextModal([](QWidget* dialog) {
            auto* change = qobject_cast<TDlgChange*>(dialog);
            QVERIFY(change != nullptr);
            change->TxtDate->SetMaskedText(QStringLiteral("2000-05-10"));
            change->TxtTitle->setFocus();
            QTest::keyClick(change->TxtTitle, Qt::Key_Return);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Return);
        m_f.Reactivate();
        QCOMPARE(m_f.Lines(),
                 (QStringList{L(LineA), L(LineC), QStringLiteral("2000-05-10 20:00-21:30      ? News")}));
        QCOMPARE(w.Session().SelectedIndex(), 2);

        // Deleting the last row selects the new last row.
        OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QTest::keyClick(w.ListView(), Qt::Key_Delete);
        m_f.Reactivate();
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineC)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        // Cancel changes nothing.
        OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QTest::keyClick(w.ListView(), Qt::Key_Delete);
        m_f.Reactivate();
        QCOMPARE(w.Session().Entries().Count(), 2);
        // A double click on a row runs Change.
        bool changeOpened = false;
        OnNextModal([&](QWidget* dialog) {
            changeOpened = qobject_cast<TDlgChange*>(dialog) != nullptr;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const QPoint firstRow = w.ListView()->visualRect(w.ListView()->model()->index(0, 0)).center();
        QTest::mouseClick(w.ListView()->viewport(), Qt::LeftButton, {}, firstRow);
        QTest::mouseDClick(w.ListView()->viewport(), Qt::LeftButton, {}, firstRow);
        QVERIFY(changeOpened);
    }

    void copyAndPasteThroughTheClipboard() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        QTest::keyClick(w.ListView(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ZORV16") + L(LineA));
        QVERIFY(!w.Session().Modified());
        // The toolbar's Paste follows the clipboard at once.
        QTRY_VERIFY(ToolButton(w, "Paste")->isEnabled());
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineA), L(LineB)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QVERIFY(w.Session().Modified());
        QVERIFY(ToolButton(w, "Paste")->isEnabled());

        w.Session().SelectRow(2);
        QTest::keyClick(w.ListView(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineA)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QTest::keyClick(w.ListView(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineA), L(LineB)}));
    }

    void pasteTakesOnlyMarkedTexts_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("marker alone") << QStringLiteral("ZORV16") << true << QString();
        QTest::newRow("first three of the marker")
            << QStringLiteral("ZORxyzrest") << true << QStringLiteral("rest");
        QTest::newRow("lower-case marker") << QStringLiteral("zorv16") + L(LineB) << false << QString();
        QTest::newRow("other text") << QStringLiteral("hello") << false << QString();
        QTest::newRow("first line only")
            << QStringLiteral("ZORV16abc\r\nsecond") << true << QStringLiteral("abc");
        QTest::newRow("outside Windows-1252")
            << QStringLiteral("ZORV16a\u4e2db") << true << QStringLiteral("a?b");
    }
    void pasteTakesOnlyMarkedTexts() {
        QFETCH(QString, clipboard);
        QFETCH(bool, available);
        QFETCH(QString, pasted);
        m_f.OpenWith(LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QGuiApplication::clipboard()->setText(clipboard);
        QCOMPARE(w.EntryEdits().CanPaste(), available);
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Session().Entries().Count(), available ? 2 : 1);
        if (available) {
            QVERIFY(m_f.Lines().contains(pasted));
            QCOMPARE(m_f.Lines().at(w.Session().SelectedIndex()), pasted);
        }
    }

    void aPictureOnTheClipboardCannotBePasted() {
        m_f.Open();
        auto* mime = new QMimeData;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        mime->setImageData(picture);
        QGuiApplication::clipboard()->setMimeData(mime);
        QVERIFY(!m_f.Wnd->EntryEdits().CanPaste());
        m_f.Wnd->EntryEdits().PasteEntry();
        QCOMPARE(m_f.Wnd->Session().Entries().Count(), 0);
    }

    void aLongLineComesBackCutAt249() {
        const QByteArray longLine = LineA + QByteArray(255 - LineA.size(), 'x');
        m_f.OpenWith(longLine + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(m_f.Lines().first().size(), 255);
        w.Session().SelectRow(0);
        w.EntryEdits().CopyEntry();
        w.EntryEdits().PasteEntry();
        QCOMPARE(m_f.Lines(), (QStringList{L(longLine.left(249)), L(longLine)}));
    }

    void findDateAndFindAgain() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(!w.Searches().CanFindAgain());
        FindDateWith(m_f, QStringLiteral("2000-03-10"));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QCOMPARE(w.Searches().FindDate().Str(), std::string("2000-03-10"));
        QVERIFY(ToolButton(w, "Find again")->isEnabled());
        QueueMessageAnswer(MsgAnswer::Ok);
        QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.Session().SelectedIndex(), 1);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Information"));
        QCOMPARE(shown.first().Text, QStringLiteral("No entries matching\r2000-03-10\rafter current row"));

        FindDateWith(m_f, QStringLiteral("2000-03-15"));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        FindDateWith(m_f, QStringLiteral("2000-05-01"));
        QCOMPARE(w.Session().SelectedIndex(), 2);

        // A blank day is dropped from the date: Find again steps through the month.
        FindDateWith(m_f, QStringLiteral("2000-03-  "));
        QCOMPARE(w.Searches().FindDate().Str(), std::string("2000-03-"));
        QCOMPARE(w.Session().SelectedIndex(), 0);
        w.Searches().FindAgainClick();
        QCOMPARE(w.Session().SelectedIndex(), 1);
        // From no selection the search starts at the first row.
        w.Session().SelectRow(-1);
        w.Searches().FindAgainClick();
        QCOMPARE(w.Session().SelectedIndex(), 0);

        // Only the year: remembered with its separators; Find again finds nothing.
        FindDateWith(m_f, QStringLiteral("2000-  -  "));
        QCOMPARE(w.Searches().FindDate().Str(), std::string("2000-  -"));
        QCOMPARE(w.Session().SelectedIndex(), 0);
        QueueMessageAnswer(MsgAnswer::Ok);
        w.Searches().FindAgainClick();
        QCOMPARE(TakeShownMessages().size(), 1);

        // A blank year and Cancel change neither the date nor the selection.
        w.Session().SelectRow(2);
        FindDateWith(m_f, QStringLiteral("    -03-01"));
        QCOMPARE(w.Searches().FindDate().Str(), std::string("2000-  -"));
        QCOMPARE(w.Session().SelectedIndex(), 2);
        OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        w.Searches().FindDateClick();
        QCOMPARE(w.Session().SelectedIndex(), 2);
        // The last row selected: no later match.
        QueueMessageAnswer(MsgAnswer::Ok);
        w.Searches().FindAgainClick();
        QCOMPARE(TakeShownMessages().size(), 1);
    }

    void printsEveryRowBehindThreeBlanks() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        m_f.OpenWith(LineB + "\r\n" + LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString pdf = m_f.Path(QStringLiteral("out.pdf"));
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(pdf);
        w.Status().Set(4);
        w.Printing().PrintClick();
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("Saving..."));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QStringList printed;
        for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) {
                // The text comes back with the blanks the layout guessed: compare the words.
                printed.append(line.simplified());
            }
        }
        QCOMPARE(printed, (QStringList{QStringLiteral("2000-03-01 20:00-21:00 60 ARD + Tagesschau"),
                                       QStringLiteral("2000-03-15 18:30-19:00 30 ZDF - heute")}));
        QTest::keyClick(w.ListView(), Qt::Key_D, Qt::ControlModifier);
        w.Printing().PrintClick();
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput())
                    .simplified()
                    .startsWith(QStringLiteral("2000-03-01 20:00-21:00 ARD + Tagesschau 2000-03-15")));
    }

    // pdftotext drops the page's left margin, so the blanks in front are seen in where the words stand:
    // every word of a printed line starts in its own character column, the first one in column 3.
    void printedWordsStandInTheirColumns() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        m_f.OpenWith(LineB + "\r\n" + LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString pdf = m_f.Path(QStringLiteral("columns.pdf"));
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(pdf);
        w.Printing().PrintClick();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        struct Word {
            double Left;
            double Right;
            double Top;
            QString Text;
        };
        QList<Word> words;
        static const char* const pattern =
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re";
        static const QRegularExpression wordPattern(QString::fromLatin1(pattern));
        const QString boxes = QString::fromUtf8(text.readAllStandardOutput());
        for (auto match = wordPattern.globalMatch(boxes); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            words.append({m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(),
                          m.captured(4)});
        }
        QVERIFY(!words.isEmpty());
        const double charWidth = (words.front().Right - words.front().Left) / words.front().Text.size();
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::pair(a.Top, a.Left) < std::pair(b.Top, b.Left);
        });
        // The stream keeps text at least 10 mm from the paper's edge.
        const double leftEdge =
            std::max(CurrentPrinter().pageLayout().margins(QPageLayout::Point).left(), 10.0 / 25.4 * 72.0);
        const QStringList expected{QStringLiteral("   2000-03-01 20:00-21:00  60 ARD  + Tagesschau"),
                                   QStringLiteral("   2000-03-15 18:30-19:00  30 ZDF  - heute")};
        QStringList lines;
        QStringList seen;
        double top = -1;
        for (const Word& word : std::as_const(words)) {
            if (word.Top != top) {
                top = word.Top;
                lines.append(QString());
            }
            const int column = qRound((word.Left - leftEdge) / charWidth);
            QString& line = lines.back();
            if (line.size() < column)
                line += QString(column - line.size(), u' ');
            line += word.Text;
            seen.append(word.Text + u'@' + QString::number(column));
        }
        QVERIFY2(lines == expected, qPrintable(seen.join(u' ')));
    }

    void helpFromTheMenusAndTheWindow() {
        SetHelpFile(qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/help/ZORV.HLP"));
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        const auto helpBrowser = []() -> QTextBrowser* {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QStringLiteral("ZorvHelp") && top->isVisible()) {
                    return top->findChild<QTextBrowser*>();
                }
            }
            return nullptr;
        };
        const auto shownTopic = [&] {
            return helpBrowser() != nullptr ? helpBrowser()->source().fragment() : QString();
        };
        // F1 on an entry of each menu: the topic of that menu, which the help file has (the viewer names
        // its document by the topic's heading, and by the window's title where the file lacks it).
        const std::pair<const char*, const char*> topics[] = {
            {"&File", "The File menu"}, {"&Edit", "The Edit menu"},       {"&Search", "The Search menu"},
            {"&View", "The View menu"}, {"&Options", "The Options menu"}, {"&Help", "The Help menu"},
        };
        QCOMPARE(w.menuBar()->actions().size(), qsizetype(std::size(topics)));
        for (const auto& [caption, heading] : topics) {
            QMenu* menu = MenuOf(w, caption);
            menu->popup(w.mapToGlobal(QPoint(10, 10)));
            menu->setActiveAction(menu->actions().constLast());
            QTest::keyClick(menu, Qt::Key_F1);
            QVERIFY(!menu->isVisible());
            QTRY_COMPARE(helpBrowser() != nullptr ? helpBrowser()->accessibleName() : QString(),
                         QLatin1String(heading));
            QVERIFY2(shownTopic().startsWith(QStringLiteral("context-")), caption);
        }
        QCOMPARE(shownTopic(), QStringLiteral("context-45"));

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.ListView(), Qt::Key_F1);
        QTRY_COMPARE(shownTopic(), QStringLiteral("index"));
        MenuEntry(w, "&Help", "G&eneral information")->trigger();
        QTRY_COMPARE(shownTopic(), QStringLiteral("context-20"));
        QuitHelp();
    }
};

// This supplies main() with a QApplication and runs the private slots as tests; the moc code below
// belongs to the Q_OBJECT class in this source file.
QTEST_MAIN(TestMainWindowCommands)
#include "test_mainwindow_commands.moc"
