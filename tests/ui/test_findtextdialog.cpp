// SPDX-License-Identifier: GPL-3.0-or-later
// Find text and Find again in the main window: the dialog, what it selects, its report when nothing
// after the selection matches, and Find again repeating whichever find ran last.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>

#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/commands/searchcommands.h"
#include "ui/dialogs/Zorvsdat.h"
#include "ui/dialogs/findtextdialog.h"

namespace {

// Windows-1252: é is 0xE9.
const QByteArray LineCafe = "2000-03-20 10:00-11:00 ZDF  ? Caf\xE9 Europa";

// Types the text into the Find text dialog (replacing what it held) and confirms, or cancels.
void FindTextWith(MainWindowFixture& f, const QString& text, bool confirm = true) {
    OnNextModal([text, confirm](QWidget* dialog) {
        auto* find = qobject_cast<TDlgFindText*>(dialog);
        QVERIFY(find != nullptr);
        QVERIFY(find->TxtText->hasFocus());
        QTest::keyClicks(find->TxtText, text); // the old text is selected, so typing replaces it
        QTest::keyClick(find->TxtText, confirm ? Qt::Key_Return : Qt::Key_Escape);
    });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    f.Reactivate();
}

void FindDateWith(MainWindowFixture& f, const QString& date) {
    OnNextModal([date](QWidget* dialog) {
        auto* find = qobject_cast<TDlgFindDate*>(dialog);
        QVERIFY(find != nullptr);
        find->TxtDate->SetMaskedText(date);
        QTest::keyClick(find->TxtDate, Qt::Key_Return);
    });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_F, Qt::ControlModifier);
    f.Reactivate();
}

void FindAgain(MainWindowFixture& f) {
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_A, Qt::ControlModifier);
}

// The report's lines are parted by a bare carriage return: for zdf it reads "No entries matching",
// "zdf", "after current row".
QString NoMatch(const QString& text) {
    return QStringLiteral("No entries matching\r") + text + QStringLiteral("\rafter current row");
}

} // namespace

class TestFindText : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    // The order fixes the row numbers the tests expect: LineA is 0, LineB 1, LineCafe 2 and LineC
    // 3.
    void OpenFour() { m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n" + LineCafe + "\r\n" + LineC + "\r\n"); }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void theDialogAndItsMenuEntry() {
        OpenFour();
        TMainWnd& w = *m_f.Wnd;
        const QList<QAction*> entries = MenuOf(w, "&Search")->actions();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(0), w.Searches().FindDateAction());
        QCOMPARE(entries.at(1), w.Searches().FindTextAction());
        QCOMPARE(entries.at(2), w.Searches().FindAgainAction());
        QCOMPARE(entries.at(3), w.Searches().NextOverlapAction());
        QCOMPARE(entries.at(4), MenuEntry(w, "&Search", "Go to &now"));
        QCOMPARE(w.Searches().FindTextAction()->text(), QStringLiteral("Find &text..."));
        QCOMPARE(w.Searches().FindTextAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        TDlgFindText& dialog = w.Searches().FindTextDialog();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find text"));
        const QLabel* label = nullptr;
        for (const QLabel* candidate : dialog.findChildren<QLabel*>()) {
            if (candidate->buddy() == dialog.TxtText) {
                label = candidate;
            }
        }
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QStringLiteral("Text:"));
        QCOMPARE(dialog.TxtText->maxLength(), 60);
        // An empty list: nothing to search, the key does nothing.
        m_f.Discard();
        m_f.Open();
        QVERIFY(!m_f.Wnd->Searches().FindTextAction()->isEnabled());
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void findsFromTheSelectionOn_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found"); // -1: the report, selection unchanged
        QTest::newRow("capitals find small letters") << -1 << QStringLiteral("HEUTE") << 1;
        QTest::newRow("a capital accent") << -1 << QStringLiteral("CAFÉ") << 2;
        QTest::newRow("the channel") << -1 << QStringLiteral("br3") << 3;
        QTest::newRow("the next channel after the selection") << 1 << QStringLiteral("zdf") << 2;
        QTest::newRow("no match") << -1 << QStringLiteral("Krimi") << -1;
        QTest::newRow("only before the selection") << 1 << QStringLiteral("Tagesschau") << -1;
        QTest::newRow("not in the date") << -1 << QStringLiteral("2000-03") << -1;
    }
    void findsFromTheSelectionOn() {
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(int, found);
        OpenFour();
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(selected);
        QueueMessageAnswer(MsgAnswer::Ok);
        FindTextWith(m_f, text);
        const QList<ShownMessage> shown = TakeShownMessages();
        if (found >= 0) {
            QCOMPARE(w.Session().SelectedIndex(), found);
            QCOMPARE(shown.size(), 0);
        } else {
            QCOMPARE(w.Session().SelectedIndex(), selected);
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().Title, QStringLiteral("Information"));
            QCOMPARE(shown.first().Text, NoMatch(text));
        }
        QCOMPARE(w.Status().Index(), std::int8_t(1)); // "Searching..." is gone again
        QVERIFY(!w.Session().Modified());
        QVERIFY(ToolButton(w, "Find again")->isEnabled());
    }

    void findAgainRepeatsTheLastFind() {
        OpenFour();
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(!w.Searches().CanFindAgain());
        FindTextWith(m_f, QStringLiteral("zdf"));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QVERIFY(w.Searches().CanFindAgain());
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 2);
        QueueMessageAnswer(MsgAnswer::Ok);
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 2);
        QCOMPARE(TakeShownMessages().first().Text, NoMatch(QStringLiteral("zdf")));

        // A date find now: Find again steps by the date, as it always did.
        FindDateWith(m_f, QStringLiteral("2000-03-"));
        QCOMPARE(w.Session().SelectedIndex(), 0);
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 1);
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 2);
        QueueMessageAnswer(MsgAnswer::Ok);
        FindAgain(m_f);
        QCOMPARE(TakeShownMessages().first().Text, NoMatch(QStringLiteral("2000-03-")));

        // The text is kept between uses; Cancel or an empty text searches nothing and keeps the date.
        bool kept = false;
        OnNextModal([&kept](QWidget* dialog) {
            auto* find = qobject_cast<TDlgFindText*>(dialog);
            kept = find != nullptr && find->TxtText->text() == QStringLiteral("zdf") &&
                   find->TxtText->selectedText() == QStringLiteral("zdf");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        m_f.Reactivate();
        QVERIFY(kept);
        FindTextWith(m_f, QStringLiteral("   "));
        w.Session().SelectRow(-1);
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 0); // by the date again, from the top

        // And a text find again: Find again follows the text.
        FindTextWith(m_f, QStringLiteral("sport"));
        QCOMPARE(w.Session().SelectedIndex(), 3);
        w.Session().SelectRow(-1);
        FindAgain(m_f);
        QCOMPARE(w.Session().SelectedIndex(), 3);
        QCOMPARE(w.Searches().FindDate().Str(), std::string("2000-03-"));
        QCOMPARE(w.Searches().FindText().Str(), std::string("sport"));
    }
};

QTEST_MAIN(TestFindText)
#include "test_findtextdialog.moc"
