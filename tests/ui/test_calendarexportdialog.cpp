// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export calendar... as a user works it: the choice of entries, the save dialog, the status line,
// the alarm from the reminder options, a cancelled dialog, and a file that must not be replaced.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/calendarexportdialog.h"

using namespace Qt::StringLiterals;

namespace {

// Drives a real main window with simulated keys and clicks and compares the status text, the shown
// messages and the files on disk with what a calendar export should leave behind. A test first
// builds a data file, a channel file and settings and opens the window on them. It then registers
// a handler for the coming modal dialog before pressing the menu keys, and that handler registers
// the one for the save dialog. The window and the message list are shared between tests, so they
// are cleared after each one.
const QByteArray BadLine = "2000-02-30 20:00-21:00 ARD  + No such day";

// Answers Yes to the next question box (the save dialog's question before it replaces a file).
void AnswerYesToNextQuestion() {
    // The timer has no parent and frees itself once it has clicked Yes. Until then it ticks every
    // 10 ms, passing over the save dialog, which is modal too but no QMessageBox.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before the click, so no further tick can fire while the click is handled;
            // deleteLater because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            box->button(QMessageBox::Yes)->click();
        }
    });
    timer->start();
}

// Picks an entry of the File menu with the keyboard, as a user does.
void ChooseFromFileMenu(TMainWnd& w, char key) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(MenuOf(w, "&File")->isVisible());
    QTest::keyClick(MenuOf(w, "&File"), key);
}

} // namespace

class TestCalendarExportWindow : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    void OpenWithReminders(const QByteArray& reminders) {
        // BadLine names 30 February, so it is the one entry that cannot be exported and accounts
        // for "1 skipped" in the results. It is marked +, so it is counted under the marked-only
        // choice as well.
        m_f.WriteFile(u"week.zvd"_s, LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n" + BadLine + "\r\n");
        m_f.WriteFile(u"week.ZVC"_s, "ARD  Das Erste\r\n");
        // The files must exist before Open, which starts from these settings. The reminders text
        // follows the DataFile line and so has to bring its own section header; an empty one
        // leaves the section out.
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(u"week.zvd"_s)) + "\n" +
                     reminders);
        m_f.Open();
    }

    // Runs the command: ticks the check boxes, confirms, and in the save dialog takes the offered
    // name (recorded in offered) or types another.
    void Export(std::initializer_list<QCheckBox * TDlgExport::*> choices, const QString& path,
                QString* offered = nullptr) {
        const std::vector<QCheckBox * TDlgExport::*> ticked(choices);
        OnNextModal([ticked, path, offered](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgExport*>(modal);
            QVERIFY(dialog != nullptr);
            for (QCheckBox* TDlgExport::*choice : ticked) {
                // On the box itself: the widget may be wider than its box and caption.
                QCheckBox* box = dialog->*choice;
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
            }
            QTest::keyClick(dialog->OKBtn, Qt::Key_Space);
            OnNextModal([path, offered](QWidget* files) {
                auto* name = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
                QVERIFY(name != nullptr);
                if (offered != nullptr) {
                    *offered = qobject_cast<QFileDialog*>(files)->directory().filePath(name->text());
                }
                ChooseInFileDialog(files, path);
            });
        });
        ChooseFromFileMenu(*m_f.Wnd, 'e');
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(u"Zorv"_s); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    // Two choices that combine, as --from-today and --record-only do; neither ticked is all entries.
    void theDialogOffersTwoChoicesThatCombine() {
        OpenWithReminders({});
        TDlgExport& dialog = m_f.Wnd->ExportDialog();
        QVERIFY(dialog.findChildren<QRadioButton*>().isEmpty());
        QStringList captions;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            captions << box->text().remove(QLatin1Char('&'));
        }
        QCOMPARE(captions, (QStringList{u"From today on"_s, u"Only entries marked +"_s}));
        QVERIFY(!dialog.ChkFromToday->isChecked() && !dialog.ChkRecordOnly->isChecked());
        QCOMPARE(dialog.DlgFileExport()->nameFilters(), QStringList{u"iCalendar (*.ics)"_s});
        const QList<QAction*> file = MenuOf(*m_f.Wnd, "&File")->actions();
        QCOMPARE(file.indexOf(MenuEntry(*m_f.Wnd, "&File", "&Import guide...")),
                 file.indexOf(m_f.Wnd->Files().SaveAsAction()) + 1);
        QCOMPARE(file.indexOf(MenuEntry(*m_f.Wnd, "&File", "&Export calendar...")),
                 file.indexOf(MenuEntry(*m_f.Wnd, "&File", "&Import guide...")) + 1);
    }

    void fromTodayOnAndOnlyMarkedTogether() {
        const QByteArray yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate).toLatin1();
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate).toLatin1();
        m_f.WriteFile(u"week.zvd"_s, yesterday + " 20:00-21:00 D01  + Gone\r\n" + tomorrow +
                                         " 20:00-21:00 D01  + Coming\r\n" + tomorrow +
                                         " 22:00-23:00 D01  ? Perhaps\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(u"week.zvd"_s)) + "\n");
        m_f.Open();
        Export({&TDlgExport::ChkFromToday, &TDlgExport::ChkRecordOnly}, m_f.Path(u"soon.ics"_s));
        QCOMPARE(m_f.Wnd->Status().StatePanel()->text(), u"1 entry exported to soon.ics"_s);
        const QByteArray ics = m_f.ReadFile(u"soon.ics"_s);
        QCOMPARE(ics.count("BEGIN:VEVENT"), 1);
        QVERIFY(ics.contains("SUMMARY:Coming\r\n"));
    }

    void onlyMarkedEntriesWithoutAlarm() {
        OpenWithReminders("[Reminders]\nEnabled=0\n");
        QString offered;
        Export({&TDlgExport::ChkRecordOnly}, m_f.Path(u"week.ics"_s), &offered);
        QCOMPARE(offered, m_f.Path(u"week.ics"_s));
        QCOMPARE(m_f.Wnd->Status().StatePanel()->text(), u"1 entry exported to week.ics, 1 skipped"_s);
        // The panel shows the whole text.
        QVERIFY(m_f.Wnd->Status().StatePanel()->width() >=
                m_f.Wnd->Status().StatePanel()->fontMetrics().horizontalAdvance(
                    m_f.Wnd->Status().StatePanel()->text()));
        const QByteArray ics = m_f.ReadFile(u"week.ics"_s);
        QCOMPARE(ics.count("BEGIN:VEVENT"), 1);
        QVERIFY(ics.contains("SUMMARY:Tagesschau\r\n"));
        QVERIFY(ics.contains("LOCATION:ARD Das Erste\r\n"));
        QVERIFY(!ics.contains("VALARM"));
        QVERIFY(!m_f.Wnd->Session().Modified());
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void allEntriesWithTheRemindersAlarm() {
        OpenWithReminders("[Reminders]\nEnabled=1\nMinutesBefore=15\n");
        Export({}, m_f.Path(u"all"_s));
        QCOMPARE(m_f.Wnd->Status().StatePanel()->text(), u"3 entries exported to all.ics, 1 skipped"_s);
        const QByteArray ics = m_f.ReadFile(u"all.ics"_s);
        QCOMPARE(ics.count("BEGIN:VEVENT"), 3);
        QCOMPARE(ics.count("TRIGGER:-PT15M\r\n"), 3);
        // The next status text gives the panel its own width back.
        m_f.Wnd->Status().Set(1);
        QCOMPARE(m_f.Wnd->Status().StatePanel()->width(), 86);
    }

    void cancellingWritesNothing() {
        OpenWithReminders({});
        const QString before = m_f.Wnd->Status().StatePanel()->text();
        OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        ChooseFromFileMenu(*m_f.Wnd, 'e');
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        OnNextModal([](QWidget* modal) {
            QTest::keyClick(qobject_cast<TDlgExport*>(modal)->OKBtn, Qt::Key_Space);
            OnNextModal([](QWidget* files) { QTest::keyClick(files, Qt::Key_Escape); });
        });
        ChooseFromFileMenu(*m_f.Wnd, 'e');
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(m_f.Wnd->Status().StatePanel()->text(), before);
        QCOMPARE(QDir(m_f.Dir.path()).entryList({u"*.ics"_s}), QStringList());
    }

    // Choosing the data file itself is refused; the data file keeps its entries.
    void theDataFileIsNotReplaced() {
        OpenWithReminders({});
        const QByteArray data = m_f.ReadFile(u"week.zvd"_s);
        // Answers the program's own refusal. The save dialog's replace question is a real message
        // box outside this queue, which is why the timer answers it and only one message is
        // counted below.
        QueueMessageAnswer(MsgAnswer::Ok);
        OnNextModal([](QWidget* modal) {
            QTest::keyClick(qobject_cast<TDlgExport*>(modal)->OKBtn, Qt::Key_Space);
            OnNextModal([](QWidget* files) {
                // The dialog asks before it replaces a file; the user says yes.
                AnswerYesToNextQuestion();
                auto* name = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
                QVERIFY(name != nullptr);
                // Typed by hand rather than through ChooseInFileDialog; the timer must already be
                // running, since Return brings up the question.
                name->setText(u"week.zvd"_s);
                QTest::keyClick(name, Qt::Key_Return);
            });
        });
        ChooseFromFileMenu(*m_f.Wnd, 'e');
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().Text.startsWith(u"The calendar file would replace the data file"_s),
                 qPrintable(shown.first().Text));
        QCOMPARE(m_f.ReadFile(u"week.zvd"_s), data);
    }
};

QTEST_MAIN(TestCalendarExportWindow)
#include "test_calendarexportdialog.moc"
