// SPDX-License-Identifier: GPL-3.0-or-later
// Several rows at once in the main list, Delete past entries and the entries on air now, through the
// keys and the mouse of a user, on the real clipboard.

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "core/cp1252.h"
#include "model/entrytime.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "platform/readablecolor.h"
#include "test_mainwindow_fixture.h"
#include "ui/commands/deletepastcommand.h"
#include "ui/dialogs/deletepastdialog.h"
#include "ui/session/edithistory.h"
#include "ui/session/nowwatch.h"
#include "ui/window/statusline.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the main list with several rows selected, deletes past entries and checks the rows on
// air, using simulated clicks and keys on five fixed entries. Five is the data file the window
// tests open, and its rows 0 to 4 are the numbers they use. FiveLines, Rows and Without work out
// the expected lists from it, ClipboardOf the expected clipboard text, while ClickRow and Pick
// make the selection. A test sets its handler with OnNextModal before the key that opens a dialog,
// then compares lines and undo text.
const QByteArray Five = "2026-03-14 20:00-21:00 ARD  + One\r\n"
                        "2026-03-14 21:00-22:00 ZDF  ? Two\r\n"
                        "2026-03-14 23:30-00:30 ZDF  - Three\r\n"
                        "2026-03-15 20:00-21:00 ARD  + Four\r\n"
                        "2026-03-16 20:00-21:00 BR3  ? Five\r\n";

QStringList FiveLines() {
    // The data ends with a line break, so the split gives six pieces, the last one empty;
    // removeLast drops it and leaves one string per row.
    QStringList lines = QString::fromLatin1(Five).split(u"\r\n"_s);
    lines.removeLast();
    return lines;
}

// The lines of the rows in list order, however they were picked.
QStringList Rows(const QStringList& lines, const QList<int>& rows) {
    QStringList picked;
    for (int row = 0; row < lines.size(); ++row) {
        if (rows.contains(row)) {
            picked << lines.at(row);
        }
    }
    return picked;
}

// Walks the lines rather than the rows, so what is kept stays in list order: without {0, 1} the
// result is Three, Four, Five.
QStringList Without(const QStringList& lines, const QList<int>& rows) {
    QStringList kept;
    for (int row = 0; row < lines.size(); ++row) {
        if (!rows.contains(row)) {
            kept << lines.at(row);
        }
    }
    return kept;
}

// Each entry carries its own prefix, with a line feed between entries and none after the last.
QString ClipboardOf(const QStringList& lines) {
    QStringList marked;
    for (const QString& line : lines) {
        marked << u"ZORV16"_s + line;
    }
    return marked.join(u'\n');
}

void ClickRow(TMainWnd& w, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = w.ListView()->visualRect(w.ListView()->model()->index(row, 0));
    QTest::mouseClick(w.ListView()->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The rows as a user picks them: a click, Ctrl+clicks, or Ctrl+Shift+A.
void Pick(TMainWnd& w, const QList<int>& rows, int count) {
    if (rows.size() == count) {
        ClickRow(w, 0);
        QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        return;
    }
    ClickRow(w, rows.first());
    for (const int row : rows.mid(1)) {
        ClickRow(w, row, Qt::ControlModifier);
    }
}

QString StateText(TMainWnd& w) {
    return w.Status().StatePanel()->text();
}

} // namespace

class TestMainWindowSelection : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    // Qt Test runs this after each test function and each data row, so neither a window nor a
    // recorded message reaches the next run.
    void cleanup() {
        m_f.Discard();
        TakeShownMessages();
    }

    void commandsOnOneSeveralAndAllRows_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("command");
        const QList<QPair<const char*, QList<int>>> picks = {{"one", {1}},
                                                             {"three", {0, 2, 4}},
                                                             {"three picked bottom-up", {4, 2, 0}},
                                                             {"all", {0, 1, 2, 3, 4}}};
        for (const auto& [name, rows] : picks) {
            for (const char* command : {"Delete", "Cut", "Copy"}) {
                QTest::addRow("%s, %s", command, name) << rows << QString::fromLatin1(command);
            }
        }
    }
    // Delete, Cut and Copy take the selected rows, Undo brings them back, and Paste puts what Copy
    // or Cut took back in: one step each, named after the command and the number of entries.
    void commandsOnOneSeveralAndAllRows() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, command);
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        const QStringList lines = FiveLines();
        const bool several = rows.size() > 1;
        Pick(w, rows, static_cast<int>(lines.size()));
        QCOMPARE(StateText(w), several ? u"%1 selected"_s.arg(rows.size()) : QString());

        QGuiApplication::clipboard()->setText(u"before"_s);
        if (command == u"Delete"_s) {
            // One row: the Delete dialog, as always; several: one question, Yes the default button.
            OnNextModal([&](QWidget* modal) {
                if (several) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    QVERIFY(box != nullptr);
                    QCOMPARE(box->text(), u"Delete %1 entries?"_s.arg(rows.size()));
                    QVERIFY(box->defaultButton() == box->button(QMessageBox::Yes));
                } else {
                    QCOMPARE(modal->windowTitle(), u"Delete"_s);
                }
                QTest::keyClick(modal, Qt::Key_Return);
            });
            QTest::keyClick(w.ListView(), Qt::Key_Delete);
            m_f.Reactivate();
        } else {
            QTest::keyClick(w.ListView(), command == u"Cut"_s ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        }
        const bool removes = command != u"Copy"_s;
        QCOMPARE(m_f.Lines(), removes ? Without(lines, rows) : lines);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 command == u"Delete"_s ? u"before"_s : ClipboardOf(Rows(lines, rows)));
        if (removes) {
            QCOMPARE(w.Session().History().undoText(),
                     several ? u"%1 %2 entries"_s.arg(command).arg(rows.size()) : command + u" entry"_s);
            QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(m_f.Lines(), lines);
            QCOMPARE(w.Session().SelectedIndex(), *std::min_element(rows.begin(), rows.end()));
        }
        if (command != u"Delete"_s) {
            QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
            QStringList expected = lines + Rows(lines, rows);
            std::sort(expected.begin(), expected.end());
            QCOMPARE(m_f.Lines(), expected);
            QCOMPARE(w.Session().History().undoText(),
                     several ? u"Paste %1 entries"_s.arg(rows.size()) : u"Paste entry"_s);
            QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(m_f.Lines(), lines);
        }
    }

    void noToSeveralDeletesNothing() {
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        Pick(w, {1, 2}, 5);
        OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_N); });
        QTest::keyClick(w.ListView(), Qt::Key_Delete);
        m_f.Reactivate();
        QCOMPARE(m_f.Lines(), FiveLines());
        QVERIFY(!w.Session().History().canUndo());
    }

    // Shift with the arrows and End widens the selection; Change and Repeat take the current row.
    void shiftKeysWidenAndRepeatTakesTheCurrentRow() {
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        ClickRow(w, 1);
        QTest::keyClick(w.ListView(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(StateText(w), u"2 selected"_s);
        QTest::keyClick(w.ListView(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(StateText(w), u"4 selected"_s);
        QCOMPARE(w.Session().SelectedIndex(), 4);
        QTest::keyClick(w.ListView(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), FiveLines() << FiveLines().last());
        QCOMPARE(StateText(w), QString());
    }

    // Ctrl+A stays Find again (nothing to find again here), Ctrl+T the toolbar.
    void theProgramsKeysStay() {
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        ClickRow(w, 2);
        QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.ListView()->selectionModel()->selectedRows().size(), 1);
        const bool toolbar = w.Settings().ShowToolBar;
        QTest::keyClick(w.ListView(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(w.Settings().ShowToolBar, !toolbar);
        QCOMPARE(w.EntryEdits().SelectAllAction()->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        QCOMPARE(MenuEntry(w, "&Search", "Go to &now")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    }

    // The copies of the program on one desktop share the clipboard: several entries copied in one
    // are pasted as several entries in the other.
    void severalEntriesFromOneWindowToAnother() {
        m_f.OpenWith(Five);
        MainWindowFixture other;
        other.OpenWith("2026-04-01 10:00-11:00 ARD  ? Other\r\n");
        TMainWnd& from = *m_f.Wnd;
        QVERIFY(ActivateAndWait(&from));
        Pick(from, {1, 3}, 5);
        QTest::keyClick(from.ListView(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ActivateAndWait(other.Wnd.get()));
        other.Wnd->ListView()->setFocus();
        QTest::keyClick(other.Wnd->ListView(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(other.Lines(), Rows(FiveLines(), {1, 3}) << u"2026-04-01 10:00-11:00 ARD  ? Other"_s);
        QCOMPARE(other.Wnd->Session().History().undoText(), u"Paste 2 entries"_s);
        other.Discard();
    }

    void deletePastEntries_data() {
        QTest::addColumn<bool>("keepMarked");
        QTest::addColumn<QList<int>>("deleted");
        QTest::newRow("all") << false << QList<int>{0, 1};
        QTest::newRow("kept marks") << true << QList<int>{1};
    }
    // The dialog opens on today, counts what ends before the date typed, and deletes it in one step.
    void deletePastEntries() {
        QFETCH(bool, keepMarked);
        QFETCH(QList<int>, deleted);
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        QString counted;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgDeletePast*>(modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->TxtDate->MaskedText(), FromWindows1252(w.Session().Today()));
            QCOMPARE(dialog->windowTitle(), u"Delete past entries"_s);
            dialog->TxtDate->selectAll();
            QTest::keyClicks(dialog->TxtDate, u"20260315"_s);
            if (keepMarked) {
                QTest::keyClick(dialog->TxtDate, Qt::Key_Tab);
                QTest::keyClick(dialog->ChkKeepMarked, Qt::Key_Space);
            }
            counted = dialog->LblCount->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        w.DeletePast().DeletePastAction()->trigger();
        m_f.Reactivate();
        QCOMPARE(counted, deleted.size() == 1 ? u"1 entry ends before that date"_s
                                              : u"%1 entries end before that date"_s.arg(deleted.size()));
        QCOMPARE(m_f.Lines(), Without(FiveLines(), deleted));
        QCOMPARE(w.Session().History().undoText(), u"Delete past entries"_s);
        QTest::keyClick(w.ListView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), FiveLines());
    }

    void onAirAtTheEdges_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QList<int>>("onAir");
        QTest::addColumn<int>("goesTo");
        QTest::newRow("the minute before the start") << u"2026-03-14"_s << 20 * 60 - 1 << QList<int>{} << 0;
        QTest::newRow("the minute of the start") << u"2026-03-14"_s << 20 * 60 << QList<int>{0} << 0;
        QTest::newRow("the minute of the end") << u"2026-03-14"_s << 21 * 60 << QList<int>{1} << 1;
        QTest::newRow("past midnight") << u"2026-03-15"_s << 15 << QList<int>{2} << 2;
        QTest::newRow("its end past midnight") << u"2026-03-15"_s << 30 << QList<int>{} << 3;
    }
    // The rows on air at a clock the test sets: the list's mark, the accessible description, and Go to
    // now making the first row of now or later the current and selected one.
    void onAirAtTheEdges() {
        QFETCH(QString, date);
        QFETCH(int, minute);
        QFETCH(QList<int>, onAir);
        QFETCH(int, goesTo);
        m_f.OpenWith(Five);
        TMainWnd& w = *m_f.Wnd;
        const ClockMinute now{*EntryDayOf(date.toStdString()), minute};
        w.Now().SetClock([now] { return now; });
        const QImage drawn = w.ListView()->viewport()->grab().toImage();
        const QColor mark = OnAirColor(w.ListView()->palette());
        for (int row = 0; row < 5; ++row) {
            const QModelIndex index = w.ListView()->model()->index(row, 0);
            QCOMPARE(w.Now().IsOnAir(row), onAir.contains(row));
            QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString().contains(u"on air now"_s),
                     onAir.contains(row));
            const QRect rect = w.ListView()->visualRect(index);
            QCOMPARE(drawn.pixelColor(rect.center().x(), rect.bottom() - 1) == mark, onAir.contains(row));
        }
        ClickRow(w, 4);
        QTest::keyClick(w.ListView(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w.ListView()->currentIndex().row(), goesTo);
        QCOMPARE(w.Session().SelectedIndex(), goesTo);
    }

    // The mark stands out from the list's background under a light and a dark scheme alike.
    void theMarkIsReadableInLightAndDark() {
        for (const auto& [base, text] : {std::pair{QColor(Qt::white), QColor(Qt::black)},
                                         std::pair{QColor(0x20, 0x20, 0x20), QColor(Qt::white)}}) {
            // Only Base and Text are set, the two colours that differ between the schemes tried
            // here.
            QPalette palette;
            palette.setColor(QPalette::Base, base);
            palette.setColor(QPalette::Text, text);
            QVERIFY(ContrastRatio(OnAirColor(palette), base) >= MinimumTextContrast);
        }
    }
};

// Supplies main(), which runs the private slots in order; a slot ending in _data feeds the test of
// the same name.
QTEST_MAIN(TestMainWindowSelection)
#include "test_mainwindow_selection.moc"
