// Reminders from the main window, against a session bus of the test's own with a small notification
// service on it: the notification an entry near its start gets, "Show" selecting it, once per line, and
// the Reminders dialog with the settings file and the log-in start.
#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QSpinBox>

#include "../platform/notificationservice.h"
#include "core/autostart.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/reminderscheduler.h"
#include "ui/remindersdialog.h"

namespace {

// An entry line starting the given number of minutes from now, local time.
QByteArray StartingIn(int minutes, const char* channelMarkTitle, int length = 90) {
    const QDateTime start = QDateTime::currentDateTime().addSecs(minutes * 60);
    const QDateTime end = start.addSecs(length * 60);
    return start.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1() + "-" +
           end.toString(QStringLiteral("hh:mm")).toLatin1() + " " + channelMarkTitle;
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;
    std::unique_ptr<TestNotificationService> m_service;

private slots:
    void init() {
        m_service = std::make_unique<TestNotificationService>(QStringList{QStringLiteral("actions")});
        QVERIFY(m_service->Register());
        qputenv("XDG_CONFIG_HOME", m_f.Path(QStringLiteral("config")).toUtf8());
    }
    void cleanup() {
        m_f.Discard();
        m_service.reset();
        TakeShownMessages();
    }

    void anEntryNearItsStartIsRemindedAndShowSelectsIt() {
        const QByteArray concert = StartingIn(3, "ARD  + Christmas concert");
        m_f.WriteFile(QStringLiteral("week.ZVC"), "ARD  Das Erste\r\nZDF  Zweites\r\n");
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n" + concert + "\r\n");
        QTRY_COMPARE(m_service->Calls.size(), 1);
        const TestNotificationService::Call call = m_service->Calls.first();
        QCOMPARE(call.AppName, QStringLiteral("Zorv"));
        QCOMPARE(call.Icon, QStringLiteral("zorv"));
        QCOMPARE(call.Summary, QString::fromLatin1(concert.mid(11, 5) + " ARD Christmas concert"));
        const QString until = QStringLiteral(", until ") + QString::fromLatin1(concert.mid(17, 5)) +
                              QStringLiteral(" (Das Erste)\nRecord it");
        QVERIFY2(call.Body == QStringLiteral("in 3 minutes") + until ||
                     call.Body == QStringLiteral("in 2 minutes") + until,
                 qPrintable(call.Body));
        QVERIFY(call.Actions.contains(QStringLiteral("show")));

        TMainWnd& w = *m_f.Wnd;
        w.SelectRow(0);
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        QTest::qWait(50);
        m_service->InvokeAction(101, QStringLiteral("show"));
        QTRY_COMPARE(w.SelectedIndex(), 2);
        QTRY_VERIFY(!w.isMinimized());
    }

    void eachLineOnceAlsoAfterChangesAndReload() {
        const QByteArray concert = StartingIn(3, "ARD  + Christmas concert");
        m_f.OpenWith(LineA + "\r\n" + concert + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QTRY_COMPARE(m_service->Calls.size(), 1);
        // Deleted and put back (as undo does), the file loaded again: no second reminder.
        w.SelectRow(1);
        w.DeleteSelectedEntry();
        QVERIFY(w.InsertEntry(ShortText(concert.toStdString())));
        QVERIFY(w.LoadDocument());
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 1);
        // A new line near its start is reminded at once; one that has started is not.
        QVERIFY(w.InsertEntry(ShortText(StartingIn(-2, "ZDF  ? Started").toStdString())));
        QVERIFY(w.InsertEntry(ShortText(StartingIn(4, "ZDF  - News").toStdString())));
        QTRY_COMPARE(m_service->Calls.size(), 2);
        QVERIFY(m_service->Calls.last().Summary.endsWith(QStringLiteral("ZDF News")));
        QVERIFY(m_service->Calls.last().Body.endsWith(QStringLiteral("\nDo not record")));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        // Later ones wait for their time.
        QVERIFY(w.InsertEntry(ShortText(StartingIn(60, "ZDF  - Later").toStdString())));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        QVERIFY(w.Reminders->NextUtc().has_value());
    }

    void remindersOffInTheSettingsFile() {
        m_f.WriteFile(QStringLiteral("week.zvd"), StartingIn(3, "ARD  + Christmas concert") + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("week.zvd"))) +
                     "\n[Reminders]\nEnabled=0\n");
        m_f.Open();
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 0);
        QVERIFY(!m_f.Wnd->Reminders->Options().Enabled);
    }

    void theDialogKeepsTheOptionsAndTheLogInStart() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QVERIFY(dialog != nullptr);
            QVERIFY(dialog->ChkEnabled->isChecked());
            QCOMPARE(dialog->TxtMinutes->value(), 5);
            QVERIFY(!dialog->ChkAutostart->isChecked());
            QCOMPARE(dialog->TxtMinutes->maximum(), 999);
            dialog->TxtMinutes->setValue(15);
            QTest::keyClick(dialog->ChkMarkNo, Qt::Key_Space);
            QTest::keyClick(dialog->ChkAutostart, Qt::Key_Space);
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        w.MnuOptionsReminders->trigger();
        QCOMPARE(w.Reminders->Options().MinutesBefore, 15);
        QVERIFY(!w.Reminders->Options().RemindNo);
        const QByteArray ini = m_f.ReadFile(QStringLiteral("zorv.INI"));
        QVERIFY2(ini.contains("[Reminders]\nEnabled=1\nMinutesBefore=15\nMarks=+?\n"), ini.constData());
        QVERIFY(ini.startsWith(MainWindowFixture::SectionLine()));
        QCOMPARE(AutostartFilePath(), m_f.Path(QStringLiteral("config/autostart/zorv.desktop")));
        QVERIFY(IsAutostartOn());
        QVERIFY(m_f.ReadFile(QStringLiteral("config/autostart/zorv.desktop")).contains(" --minimized\n"));

        // Cancel changes nothing; the log-in start is taken back with OK.
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QVERIFY(dialog->ChkAutostart->isChecked());
            QVERIFY(!dialog->ChkMarkNo->isChecked());
            dialog->TxtMinutes->setValue(0);
            QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
        });
        w.MnuOptionsReminders->trigger();
        QCOMPARE(w.Reminders->Options().MinutesBefore, 15);
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QTest::keyClick(dialog->ChkAutostart, Qt::Key_Space);
            QTest::keyClick(dialog->ChkEnabled, Qt::Key_Space);
            const bool minutesOff = !dialog->TxtMinutes->isEnabled();
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            QVERIFY(minutesOff);
        });
        w.MnuOptionsReminders->trigger();
        QVERIFY(!IsAutostartOn());
        QVERIFY(!w.Reminders->Options().Enabled);
        QVERIFY(m_f.ReadFile(QStringLiteral("zorv.INI")).contains("Enabled=0\nMinutesBefore=15\n"));
        QVERIFY(TakeShownMessages().isEmpty());
    }

    // A new account has no settings folder yet: the first OK makes it instead of reporting an error.
    void theFirstOKOnANewAccountMakesTheSettingsFolder() {
        TMainWnd w(m_f.PathBytes(QStringLiteral("new/zorv/zorv.INI")));
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->TxtMinutes->setValue(20);
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        w.MnuOptionsReminders->trigger();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(m_f.ReadFile(QStringLiteral("new/zorv/zorv.INI"))
                    .contains("[Reminders]\nEnabled=1\nMinutesBefore=20\n"));
    }
};

int main(int argc, char* argv[]) {
    TestSessionBus bus;
    if (!bus.Start()) {
        std::fputs("cannot start dbus-daemon --session\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TestReminders test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reminders.moc"
