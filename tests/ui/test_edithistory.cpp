// SPDX-License-Identifier: GPL-3.0-or-later
// The edit history of the main window: every command that changes the list or the channel table is one
// step that Undo takes back and Redo does again, with the selection and Modified following; Undo back
// to the saved state closes without a question.

#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "channels/Zorvechn.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/session/edithistory.h"

namespace {

// Decodes byte for byte as Latin-1, one character per byte, so the fixture's raw lines can be
// compared with the QString lists that Lines() gives.
QString L(const QByteArray& line) {
    return QString::fromLatin1(line);
}

// The order and the line ends both matter. AddNews picks index 0 and ChannelListDeleteFirst
// deletes index 0, so ARD has to stand first, and everyCommandIsOneStep compares the saved file
// with these exact bytes.
const QByteArray ChannelsFile = "ARD  Das Erste\r\nZDF  Zweites\r\n";
// What AddNews must produce. The record choice is left alone there, which gives the "?", and the
// date sorts the line between LineA and LineB, at row 1.
const QString Added = QStringLiteral("2000-03-10 20:00-21:30 ARD  ? News");
// Sorts between LineB and LineC, so pasting it into the three lines puts it at row 2.
const QString Pasted = QStringLiteral("2000-03-20 12:00-13:00 ZDF  + Pasted");
// LineB with nothing but its date replaced by ChangeDate. The later date moves it behind LineC,
// from row 1 to row 2, so the change case also covers a line that changes its place.
const QString Changed = QStringLiteral("2000-05-10 18:30-19:00 ZDF  - heute");

QStringList ChannelLines(const TMainWnd& w) {
    QStringList lines;
    for (int i = 0; i < w.Session().Channels().Count(); ++i) {
        const std::string_view line = w.Session().Channels().LineView(i);
        lines.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    return lines;
}

void Undo(TMainWnd& w) {
    QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier);
}
void Redo(TMainWnd& w, bool shiftZ) {
    if (shiftZ) {
        QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::keyClick(w.ListView(), Qt::Key_Y, Qt::ControlModifier);
    }
}

// The commands as a user gives them: keys, and the dialogs filled and confirmed.
void AddNews(MainWindowFixture& f) {
    OnNextModal([](QWidget* dialog) {
        auto* add = qobject_cast<TDlgAdd*>(dialog);
        QVERIFY(add != nullptr);
        add->TxtDate->SetMaskedText(QStringLiteral("2000-03-10"));
        add->TxtTimeFrom->SetMaskedText(QStringLiteral("20:00"));
        add->TxtTimeTo->SetMaskedText(QStringLiteral("21:30"));
        add->TxtChannel->setCurrentIndex(0);
        add->TxtTitle->setFocus();
        QTest::keyClicks(add->TxtTitle, QStringLiteral("News"));
        QTest::keyClick(add->TxtTitle, Qt::Key_Return);
    });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_Insert);
    f.Reactivate();
}
void ChangeDate(MainWindowFixture& f) {
    OnNextModal([](QWidget* dialog) {
        auto* change = qobject_cast<TDlgChange*>(dialog);
        QVERIFY(change != nullptr);
        change->TxtDate->SetMaskedText(QStringLiteral("2000-05-10"));
        change->TxtTitle->setFocus();
        QTest::keyClick(change->TxtTitle, Qt::Key_Return);
    });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_Return);
    f.Reactivate();
}
void DeleteConfirmed(MainWindowFixture& f) {
    OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_Delete);
    f.Reactivate();
}
void Cut(MainWindowFixture& f) {
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_X, Qt::ControlModifier);
}
void Paste(MainWindowFixture& f) {
    QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + Pasted);
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_V, Qt::ControlModifier);
}
void Repeat(MainWindowFixture& f) {
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_R, Qt::ControlModifier);
}
// Deletes the first channel and adds none, then OK: the whole dialog is one step.
void ChannelListDeleteFirst(MainWindowFixture& f) {
    OnNextModal([](QWidget* dialog) {
        auto* list = qobject_cast<TDlgChnList*>(dialog);
        QVERIFY(list != nullptr);
        list->ChnList->setCurrentIndex(list->ChnList->model()->index(0, 0));
        OnNextModal([](QWidget* confirm) { QTest::keyClick(confirm, Qt::Key_Return); });
        QueueMessageAnswer(MsgAnswer::Yes); // an entry uses ARD: asked once more
        list->MnuEditDelClick();
        list->OKBtn->click();
    });
    QTest::keyClick(f.Wnd->ListView(), Qt::Key_F4);
    f.Reactivate();
}

// One row of the table in everyCommandIsOneStep. Selections are row numbers, with -1 for none.
// SelectedAfterUndo is separate from SelectedBefore because the two can differ: undoing an add
// selects row 1 even when nothing was selected before it. Step is the name that follows "Undo" and
// "Redo" in the menu.
struct Case {
    const char* Name;
    int SelectedBefore;
    std::function<void(MainWindowFixture&)> Run;
    QStringList LinesAfter;
    QStringList ChannelsAfter;
    int SelectedAfter;
    int SelectedAfterUndo;
    QString Step;
};

} // namespace

class TestEditCommands : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    // Writes the channel file before the list is opened, because the tests expect the window to
    // hold both channels from the start.
    void OpenThree() {
        m_f.WriteFile(QStringLiteral("week.ZVC"), ChannelsFile);
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        QGuiApplication::clipboard()->clear();
        ClearMessageAnswers();
    }

    void theEditMenuBeginsWithUndoAndRedo() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        const QList<QAction*> entries = MenuOf(w, "&Edit")->actions();
        QCOMPARE(entries.at(0), w.Session().History().UndoAction);
        QCOMPARE(entries.at(1), w.Session().History().RedoAction);
        QVERIFY(entries.at(2)->isSeparator());
        QCOMPARE(entries.at(3), w.EntryEdits().AddAction());
        QCOMPARE(w.Session().History().UndoAction->text(), QStringLiteral("&Undo"));
        QCOMPARE(w.Session().History().RedoAction->text(), QStringLiteral("&Redo"));
        QCOMPARE(w.Session().History().UndoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(w.Session().History().RedoAction->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        QVERIFY(!w.Session().History().UndoAction->isEnabled());
        QVERIFY(!w.Session().History().RedoAction->isEnabled());
        int buttons = 0;
        for (const QToolButton* button : w.ToolBar()->findChildren<QToolButton*>()) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName())); // read by name
            // Not the toolbar's own button for the tools a narrow window leaves out.
            buttons += button->objectName() == QStringLiteral("qt_toolbar_ext_button") ? 0 : 1;
        }
        QCOMPARE(buttons, 14);
    }

    // Each command, then Undo, then Redo: the list, the channel table, the selection and Modified.
    void everyCommandIsOneStep() {
        const QStringList three{L(LineA), L(LineB), L(LineC)};
        const QStringList channels{QStringLiteral("ARD  Das Erste"), QStringLiteral("ZDF  Zweites")};
        const Case cases[] = {
            {"add",
             -1,
             AddNews,
             {L(LineA), Added, L(LineB), L(LineC)},
             channels,
             1,
             1,
             QStringLiteral("Add entry")},
            {"change",
             1,
             ChangeDate,
             {L(LineA), L(LineC), Changed},
             channels,
             2,
             1,
             QStringLiteral("Change entry")},
            {"delete the last",
             2,
             DeleteConfirmed,
             {L(LineA), L(LineB)},
             channels,
             1,
             2,
             QStringLiteral("Delete entry")},
            {"cut the first", 0, Cut, {L(LineB), L(LineC)}, channels, 0, 0, QStringLiteral("Cut entry")},
            {"paste",
             0,
             Paste,
             {L(LineA), L(LineB), Pasted, L(LineC)},
             channels,
             2,
             2,
             QStringLiteral("Paste entry")},
            {"repeat",
             0,
             Repeat,
             {L(LineA), L(LineA), L(LineB), L(LineC)},
             channels,
             1,
             1,
             QStringLiteral("Repeat entry")},
            {"channel list",
             1,
             ChannelListDeleteFirst,
             three,
             {QStringLiteral("ZDF  Zweites")},
             1,
             1,
             QStringLiteral("Channel list")},
        };
        for (const Case& c : cases) {
            const QByteArray name(c.Name);
            OpenThree();
            TMainWnd& w = *m_f.Wnd;
            w.Session().SelectRow(c.SelectedBefore);
            QVERIFY2(!w.Session().Modified(), name);

            c.Run(m_f);
            QVERIFY2(m_f.Lines() == c.LinesAfter, name);
            QVERIFY2(ChannelLines(w) == c.ChannelsAfter, name);
            QVERIFY2(w.Session().SelectedIndex() == c.SelectedAfter, name);
            QVERIFY2(w.Session().Modified(), name);
            QVERIFY2(w.Session().History().UndoAction->text() == QStringLiteral("&Undo ") + c.Step, name);
            QVERIFY2(w.Session().History().UndoAction->isEnabled() &&
                         !w.Session().History().RedoAction->isEnabled(),
                     name);

            Undo(w);
            QVERIFY2(m_f.Lines() == three, name);
            QVERIFY2(ChannelLines(w) == channels, name);
            QVERIFY2(w.Session().SelectedIndex() == c.SelectedAfterUndo, name);
            QVERIFY2(!w.Session().Modified(), name);
            QVERIFY2(w.Session().History().RedoAction->text() == QStringLiteral("&Redo ") + c.Step, name);
            QVERIFY2(!w.Session().History().UndoAction->isEnabled() &&
                         w.Session().History().RedoAction->isEnabled(),
                     name);
            // The toolbar follows the restored selection.
            QVERIFY2(ToolButton(w, "Change")->isEnabled() == (c.SelectedAfterUndo >= 0), name);

            Redo(w, name == "cut the first");
            QVERIFY2(m_f.Lines() == c.LinesAfter, name);
            QVERIFY2(ChannelLines(w) == c.ChannelsAfter, name);
            QVERIFY2(w.Session().SelectedIndex() == c.SelectedAfter, name);
            QVERIFY2(w.Session().Modified(), name);

            // Undo again and save: the files are byte for byte the ones loaded.
            Undo(w);
            QTest::keyClick(w.ListView(), Qt::Key_F2);
            QVERIFY2(m_f.ReadFile(QStringLiteral("week.zvd")) ==
                         LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n",
                     name);
            QVERIFY2(m_f.ReadFile(QStringLiteral("week.ZVC")) == ChannelsFile, name);
            m_f.Discard();
        }
    }

    // A changed identifier that entries use: Yes changes them and the channel's link in the same one
    // step, the chosen entry still chosen; No changes the channel line alone. Undo takes all back.
    void aChangedIdentifierTakesItsEntriesAlong_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void aChangedIdentifierTakesItsEntriesAlong() {
        QFETCH(bool, yes);
        const QStringList before{QStringLiteral("2026-03-14 20:15-21:00 K01  + Tatort"),
                                 QStringLiteral("2026-03-15 10:00-11:00 K02  ? Sport"),
                                 QStringLiteral("2026-03-15 20:15-21:00 K01  ? Krimi")};
        m_f.WriteFile(QStringLiteral("week.ZVC"), "K01  Kanal 1\r\nK02  Kanal 2\r\n");
        m_f.WriteFile(QStringLiteral("week.zvm"), "K01 ch001.example.tv\r\nK02 ch002.example.tv\r\n");
        m_f.OpenWith((before.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(2);
        const ChannelLinks linksBefore = w.Session().Document().Links;

        QString asked;
        OnNextModal([&](QWidget* dialog) {
            auto* list = qobject_cast<TDlgChnList*>(dialog);
            QVERIFY(list != nullptr);
            QTest::keyClick(list->ChnList, Qt::Key_Down);
            QTest::keyClick(list->ChnList, Qt::Key_Up);
            QCOMPARE(list->SelectedIndex(), 0);
            OnNextModal([](QWidget* change) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k20"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(!change->isVisible());
            });
            QueueMessageAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
            QTest::keyClick(list->ChnList, Qt::Key_Return);
            const QList<ShownMessage> shown = TakeShownMessages();
            asked = shown.isEmpty() ? QString() : shown.front().Text;
            list->OKBtn->click();
        });
        QTest::keyClick(w.ListView(), Qt::Key_F4);
        m_f.Reactivate();
        QCOMPARE(asked, QStringLiteral("Change K01 to K20 in the 2 entries too?"));
        QCOMPARE(ChannelLines(w),
                 (QStringList{QStringLiteral("K02  Kanal 2"), QStringLiteral("K20  Kanal 1")}));
        QCOMPARE(w.Session().History().undoText(), QStringLiteral("Channel list"));
        const ChannelLinks& links = w.Session().Document().Links;
        if (yes) {
            QCOMPARE(m_f.Lines(), (QStringList{QStringLiteral("2026-03-14 20:15-21:00 K20  + Tatort"),
                                               QStringLiteral("2026-03-15 10:00-11:00 K02  ? Sport"),
                                               QStringLiteral("2026-03-15 20:15-21:00 K20  ? Krimi")}));
            QCOMPARE(links.GuideIdOf("K20"), std::string("ch001.example.tv"));
            QCOMPARE(links.GuideIdOf("K01"), std::string());
        } else {
            QCOMPARE(m_f.Lines(), before);
            QVERIFY(links == linksBefore);
        }
        QCOMPARE(w.Session().SelectedIndex(), 2);

        Undo(w);
        QCOMPARE(m_f.Lines(), before);
        QCOMPARE(ChannelLines(w),
                 (QStringList{QStringLiteral("K01  Kanal 1"), QStringLiteral("K02  Kanal 2")}));
        QVERIFY(w.Session().Document().Links == linksBefore);
        QVERIFY(!w.Session().History().canUndo());
        Redo(w, false);
        QCOMPARE(w.Session().Document().Links.GuideIdOf("K20"), std::string(yes ? "ch001.example.tv" : ""));
        QCOMPARE(w.Session().Entries().LineView(0).substr(23, 3), std::string_view(yes ? "K20" : "K01"));
    }

    void undoingAnAddOfTheOnlyEntryLeavesNoSelection() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        AddNews(m_f);
        QCOMPARE(w.Session().Entries().Count(), 1);
        Undo(w);
        QCOMPARE(w.Session().Entries().Count(), 0);
        QCOMPARE(w.Session().SelectedIndex(), -1);
        QVERIFY(!ToolButton(w, "Delete")->isEnabled() && !ToolButton(w, "Print")->isEnabled());
    }

    void equalLinesGoBackWhereTheyWere() {
        // Deleting the second of two equal lines selects the line after them, as the Delete rule does;
        // undo and redo give the same list and selection.
        m_f.OpenWith(LineA + "\r\n" + LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(1);
        Cut(m_f);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineB)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        Undo(w);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineA), L(LineB)}));
        Redo(w, false);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineB)}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
    }

    void modifiedFollowsTheSavedState() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        Repeat(m_f);
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QVERIFY(!w.Session().Modified());
        Cut(m_f);
        QVERIFY(w.Session().Modified());
        Undo(w);
        QVERIFY(!w.Session().Modified()); // back at the saved state
        Undo(w);
        QVERIFY(w.Session().Modified()); // before it
        Redo(w, false);
        QVERIFY(!w.Session().Modified());
        // A new step after undoing past the saved state: that state cannot come back.
        Undo(w);
        Repeat(m_f);
        QVERIFY(w.Session().Modified());
        Undo(w);
        QVERIFY(w.Session().Modified());

        // Saved again, then changed and taken back: closing asks nothing.
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QVERIFY(!w.Session().Modified());
        w.Session().SelectRow(0);
        Cut(m_f);
        Undo(w);
        QVERIFY(!w.Session().Modified());
        QVERIFY(w.close());
        QCOMPARE(TakeShownMessages().size(), 0);
    }

    void undoToTheLoadedStateClosesWithoutAQuestion() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        AddNews(m_f);
        w.Session().SelectRow(0);
        Cut(m_f);
        Undo(w);
        Undo(w);
        QVERIFY(!w.Session().Modified());
        QVERIFY(w.close());
        QCOMPARE(TakeShownMessages().size(), 0);
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
    }

    void newAndOpenEmptyTheHistory() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        Repeat(m_f);
        QueueMessageAnswer(MsgAnswer::No); // "Save changes?"
        w.Files().NewClick();
        QVERIFY(!w.Session().History().UndoAction->isEnabled());
        QVERIFY(!w.Session().Modified());
        AddNews(m_f);
        QVERIFY(w.Session().History().UndoAction->isEnabled());
        QueueMessageAnswer(MsgAnswer::No);
        OnNextModal(
            [this](QWidget* dialog) { ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("week.zvd"))); });
        w.Files().OpenClick();
        m_f.Reactivate();
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineB), L(LineC)}));
        QVERIFY(!w.Session().History().UndoAction->isEnabled() &&
                !w.Session().History().RedoAction->isEnabled());
        QVERIFY(!w.Session().Modified());
        TakeShownMessages();
    }

    void undoIsGreyedWhileADialogIsOpen() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        Repeat(m_f);
        bool enabledInDialog = true;
        OnNextModal([&](QWidget* dialog) {
            enabledInDialog = w.Session().History().UndoAction->isEnabled();
            // The key goes to the dialog, never to the main window's history.
            QTest::keyClick(dialog, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Insert);
        m_f.Reactivate();
        QVERIFY(!enabledInDialog);
        QVERIFY(w.Session().History().UndoAction->isEnabled());
        QCOMPARE(w.Session().Entries().Count(), 4);
        // Even when triggered, it does nothing while a dialog is open.
        OnNextModal([&](QWidget* dialog) {
            w.Session().History().UndoAction->trigger();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Insert);
        m_f.Reactivate();
        QCOMPARE(w.Session().Entries().Count(), 4);
    }

    // The step that others build on: several lines and the channel table at once.
    void oneStepReplacesLinesAndTheChannelTable() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        ChannelTable table = w.Session().Channels();
        table.Add(ShortText("K05  News"));
        std::vector<ShortText> many;
        for (int i = 0; i < 600; ++i) { // more than the lines a step tells the views of one by one
            many.emplace_back("2001-01-01 10:00-11:00 K05  ? Imported " + std::to_string(i));
        }
        w.Session().ApplyEdit(QStringLiteral("Import"), {ShortText(LineB.toStdString())}, many, table, 1);
        QCOMPARE(w.Session().Entries().Count(), 602);
        QCOMPARE(w.Session().Channels().Count(), 3);
        QCOMPARE(w.Session().History().UndoAction->text(), QStringLiteral("&Undo Import"));
        QVERIFY(w.Session().Modified());
        Undo(w);
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineB), L(LineC)}));
        QCOMPARE(ChannelLines(w),
                 (QStringList{QStringLiteral("ARD  Das Erste"), QStringLiteral("ZDF  Zweites")}));
        QCOMPARE(w.Session().SelectedIndex(), 1);
        QCOMPARE(w.ListView()->model()->rowCount(), 3);
        QVERIFY(!w.Session().Modified());
        Redo(w, false);
        QCOMPARE(w.Session().Entries().Count(), 602);
        QCOMPARE(w.ListView()->model()->rowCount(), 602);
        QCOMPARE(w.Session().Channels().Count(), 3);
    }

    void aStepTheListCannotTakeChangesNothing() {
        OpenThree();
        TMainWnd& w = *m_f.Wnd;
        // A line to replace that is not in the list: the step fails whole, and is not kept.
        const std::vector<ShortText> removed{ShortText(LineA.toStdString()), ShortText("not in the list")};
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 w.Session().ApplyEdit(QStringLiteral("Broken"), removed, {}));
        QCOMPARE(m_f.Lines(), (QStringList{L(LineA), L(LineB), L(LineC)}));
        QVERIFY(!w.Session().History().UndoAction->isEnabled());
        QVERIFY(!w.Session().Modified());
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_edithistory.moc"
