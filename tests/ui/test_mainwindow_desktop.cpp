// SPDX-License-Identifier: GPL-3.0-or-later
// What a Linux desktop user expects of the main window: file dialogs that list .zvd files of any case,
// a file named on the command line opened alone, start-up messages centred on the window on screen,
// Print Setup first when there is no printer, the usual Ctrl keys, a help window that closes with Esc,
// a Paste button that follows the clipboard, and a list that opens at today.

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/printerstream.h"
#include "test_mainwindow_fixture.h"

namespace {

QString L(const QByteArray& line) {
    return QString::fromLatin1(line);
}

QWidget* VisibleHelpWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("ZorvHelp") && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

} // namespace

class TestMainWindowDesktop : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    // A window as the program starts it with a file named on the command line.
    void OpenWithStartFile(const QString& startFile) {
        m_f.Wnd = std::make_unique<TMainWnd>(m_f.PathBytes(QStringLiteral("zorv.INI")), startFile);
        m_f.Wnd->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f.Wnd.get()));
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        TakeShownMessages();
    }

    // "*.zvd" lists data files whatever the case of their extension, as the user's files from the old
    // program (WEEK.ZVD) and new ones (week.zvd) both are.
    void openListsDataFilesOfAnyCase() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        for (const char* name : {"a.zvd", "B.ZVD", "c.Zvd", "d.txt", "e.zvd.bak", "B.ZVC"}) {
            m_f.WriteFile(QString::fromLatin1(name), LineA + "\r\n");
        }
        QSet<QString> listed;
        OnNextModal([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files != nullptr);
            files->setDirectory(m_f.Dir.path());
            auto* view = files->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(view != nullptr);
            // The folder is read in the background.
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
            for (int row = 0; row < 3; ++row) {
                listed.insert(view->model()->index(row, 0, view->rootIndex()).data().toString());
            }
            files->reject();
        });
        w.Files().OpenClick();
        QCOMPARE(listed,
                 (QSet<QString>{QStringLiteral("a.zvd"), QStringLiteral("B.ZVD"), QStringLiteral("c.Zvd")}));
    }

    // With a file on the command line the remembered one is not even opened: a remembered file that is
    // gone brings no message, and its path is not the document's.
    void aCommandLineFileIsTheOnlyOneLoaded() {
        m_f.WriteFile(QStringLiteral("week.zvd"), LineB + "\r\n");
        m_f.WriteFile(QStringLiteral("week.ZVC"), "ZDF  Zweites\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("gone.zvd"))) +
                     "\nShowToolBar=0\n");
        QString unexpected;
        QTimer* watch = OnNextModal([&](QWidget* box) {
            unexpected = box->windowTitle();
            box->close();
        });
        OpenWithStartFile(m_f.Path(QStringLiteral("week.zvd")));
        TMainWnd& w = *m_f.Wnd;
        QTRY_COMPARE(m_f.Lines(), QStringList{L(LineB)});
        QTest::qWait(100);
        QCOMPARE(unexpected, QString());
        delete watch;
        QCOMPARE(w.Session().Channels().Count(), 1);
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("week.zvd")));
        QVERIFY(TakeShownMessages().isEmpty());
        // The settings' options are applied as at every start.
        QVERIFY(!w.ToolBar()->isVisible());
    }

    // A start-up message waits for the window on screen and stands centred on it.
    void startupMessagesAreCentredOnTheShownWindow_data() {
        QTest::addColumn<bool>("onCommandLine");
        QTest::newRow("the remembered file is gone") << false;
        QTest::newRow("the named file is gone") << true;
    }
    void startupMessagesAreCentredOnTheShownWindow() {
        QFETCH(bool, onCommandLine);
        const QString gone = m_f.Path(QStringLiteral("gone.zvd"));
        m_f.WriteIni(onCommandLine ? QByteArray() : "DataFile=" + QFile::encodeName(gone) + "\n");
        bool exposed = false;
        QPoint boxCentre;
        QString text;
        OnNextModal([&](QWidget* box) {
            exposed = m_f.Wnd && m_f.Wnd->windowHandle() != nullptr && m_f.Wnd->windowHandle()->isExposed();
            boxCentre = box->frameGeometry().center();
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                text = message->text();
            }
            box->close();
        });
        m_f.Wnd = std::make_unique<TMainWnd>(m_f.PathBytes(QStringLiteral("zorv.INI")),
                                             onCommandLine ? gone : QString());
        // Placed away from the screen's corner, as a window manager may place it.
        m_f.Wnd->move(0, 150);
        m_f.Wnd->show();
        QTRY_VERIFY(!text.isEmpty());
        QCOMPARE(text, QStringLiteral("Cannot open file ") + gone + QLatin1Char('.'));
        QVERIFY(exposed);
        const QPoint windowCentre = m_f.Wnd->frameGeometry().center();
        QVERIFY2((boxCentre - windowCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                                .arg(boxCentre.x())
                                .arg(boxCentre.y())
                                .arg(windowCentre.x())
                                .arg(windowCentre.y())));
    }

    // No printer set up and none on the system: Print opens Print Setup; Cancel prints nothing, a
    // printer chosen there (a PDF file) is printed on at once.
    void printWithoutAPrinterOpensPrintSetupFirst() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(QString());
        QVERIFY(!IsPrinterUsable(CurrentPrinter()));

        QString status;
        OnNextModal([&](QWidget* dialog) {
            QVERIFY(qobject_cast<QPrintDialog*>(dialog) != nullptr);
            status = w.Status().StatePanel()->text();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        w.Printing().PrintClick();
        QCOMPARE(status, QStringLiteral("Print Setup..."));
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(w.Status().StatePanel()->text(), QString());

        const QString pdf = m_f.Path(QStringLiteral("out.pdf"));
        OnNextModal([&](QWidget* dialog) {
            if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
                for (int i = 0; i < printers->count(); ++i) {
                    if (printers->itemText(i).contains(QStringLiteral("PDF"))) {
                        printers->setCurrentIndex(i);
                    }
                }
            }
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(pdf);
            qobject_cast<QDialog*>(dialog)->accept();
        });
        w.Printing().PrintClick();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The printer chosen stays: the next Print prints at once, without a dialog.
        QVERIFY(QFile::remove(pdf));
        QTimer* unexpected = OnNextModal([](QWidget* dialog) { dialog->close(); });
        w.Printing().PrintClick();
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(unexpected->isActive());
        delete unexpected;
    }

    // Ctrl+S, Ctrl+P, Ctrl+N and Ctrl+Q work beside F2 and Alt+X, which the menu still shows.
    void linuxKeysWorkBesideTheProgramsOwn() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(w.Files().SaveAction()->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(MenuEntry(w, "&File", "E&xit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
        QVERIFY(w.Files().SaveAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_S)));
        QVERIFY(MenuEntry(w, "&File", "E&xit")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
        QCOMPARE(w.Files().NewAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(w.Printing().PrintAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + L(LineB));
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(w.Session().Modified());
        QTest::keyClick(w.ListView(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineB + "\r\n");

        const QString pdf = m_f.Path(QStringLiteral("keys.pdf"));
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(pdf);
        QTest::keyClick(w.ListView(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFileInfo(pdf).size() > 0);

        QTest::keyClick(w.ListView(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.Session().Entries().Count(), 0);
        QCOMPARE(w.Settings().DataFile.Length(), 0);

        QTest::keyClick(w.ListView(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
    }

    void theHelpWindowClosesWithEscAndCtrlW_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void theHelpWindowClosesWithEscAndCtrlW() {
        QFETCH(QKeySequence, key);
        SetHelpFile(qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/help/ZORV.HLP"));
        m_f.Open();
        MenuEntry(*m_f.Wnd, "&Help", "&Index")->trigger();
        QTRY_VERIFY(VisibleHelpWindow() != nullptr);
        QWidget* help = VisibleHelpWindow();
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help, key);
        QTRY_VERIFY(VisibleHelpWindow() == nullptr);
    }

    // The Paste button follows the clipboard: enabled while it holds an entry, disabled once another
    // program has put something else there.
    void pasteButtonFollowsTheClipboard() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + L(LineB));
        QTRY_VERIFY(ToolButton(w, "Paste")->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTRY_VERIFY(!ToolButton(w, "Paste")->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + L(LineC));
        QTRY_VERIFY(ToolButton(w, "Paste")->isEnabled());
    }

    // A long list opens with the first entry of today or later as its top row, nothing selected; the
    // first arrow key selects that row. A list wholly in the past shows its end.
    void aLoadedListOpensAtToday() {
        m_f.Open();
        const QString today = QString::fromStdString(m_f.Wnd->Session().Today().Str());
        m_f.Discard();
        QVERIFY(!today.isEmpty());
        QByteArray lines;
        for (int i = 0; i < 200; ++i) {
            // In the list's order, as the program writes a list.
            lines += QStringLiteral("1999-01-01 %1:%2-21:00 ARD  + Past")
                         .arg(10 + i / 60)
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .toLatin1() +
                     "\r\n";
        }
        // Hours away from now, so that no reminder of it comes up and takes the focus.
        const QByteArray todayLine = today.toLatin1() +
                                     (QTime::currentTime().hour() < 12 ? " 23:00-23:30" : " 00:05-01:00") +
                                     " ZDF  ? Today";
        lines += todayLine + "\r\n";
        for (int i = 0; i < 200; ++i) {
            lines += "2099-12-31 20:00-21:00 BR3  - Future\r\n";
        }
        m_f.OpenWith(lines);
        TMainWnd& w = *m_f.Wnd;
        QTRY_COMPARE(w.ListView()->indexAt(QPoint(0, 0)).row(), 200);
        QCOMPARE(w.Session().SelectedIndex(), -1);
        QTest::keyClick(w.ListView(), Qt::Key_Down);
        QCOMPARE(w.Session().SelectedIndex(), 200);

        // Opened through File Open, the same; an old list shows its last rows.
        w.ListView()->scrollToTop();
        m_f.WriteFile(QStringLiteral("old.zvd"), lines.left(lines.indexOf(todayLine)));
        OnNextModal(
            [&](QWidget* dialog) { ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("old.zvd"))); });
        w.Files().OpenClick();
        QCOMPARE(w.Session().Entries().Count(), 200);
        QCOMPARE(w.Session().SelectedIndex(), -1);
        const QRect last = w.ListView()->visualRect(w.ListView()->model()->index(199, 0));
        QVERIFY(w.ListView()->viewport()->rect().contains(last));
        QVERIFY(w.ListView()->indexAt(QPoint(0, 0)).row() > 0);
    }
};

QTEST_MAIN(TestMainWindowDesktop)
#include "test_mainwindow_desktop.moc"
