// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders from the main window, against a session bus of the test's own with a small notification
// service on it: the notification an entry near its start gets, "Show" selecting it, once per line, the
// entries of one minute in one notification, kept on screen, reminded again in five minutes, taken over
// from a program that held the file's name, and the Reminders dialog with the settings file and the
// log-in start.
#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QDBusConnection>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "../support/notificationservice.h"
#include "core/autostart.h"
#include "platform/instancebus.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/remindersdialog.h"
#include "ui/reminders/reminderscheduler.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An entry line starting at a time of the local clock.
QByteArray StartingAt(const QDateTime& start, const char* channelMarkTitle, int length = 90) {
    // Only the time of day of the end is written, without a date: 23:30 with a length of 90
    // minutes gives "23:30-01:00". Seconds are cut from both times. The start date and time fill
    // the first 16 characters, so the tests take the start time with mid(11, 5) and the end time
    // with mid(17, 5).
    const QDateTime end = start.addSecs(length * 60);
    return start.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1() + "-" +
           end.toString(QStringLiteral("hh:mm")).toLatin1() + " " + channelMarkTitle;
}

// An entry line starting the given number of minutes from now, local time.
QByteArray StartingIn(int minutes, const char* channelMarkTitle, int length = 90) {
    // The clock is read again in each call, so two calls may fall on either side of a full minute.
    // Tests that need entries in the same minute take one start time and use StartingAt instead.
    return StartingAt(QDateTime::currentDateTime().addSecs(minutes * 60), channelMarkTitle, length);
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;
    // A new service for each test means an empty list of calls and notification ids that start
    // over: the tests address the first notification as 101 and the second as 102.
    std::unique_ptr<TestNotificationService> m_service;

private slots:
    void init() {
        // "actions" is the capability by which a notification service says that it offers buttons.
        // The tests of "show" and "snooze" build on it.
        m_service = std::make_unique<TestNotificationService>(QStringList{QStringLiteral("actions")});
        // The service has to be on the bus before a test opens the window, because an entry that
        // is already near its start is reminded right after loading.
        QVERIFY(m_service->Register());
        // The log-in start file is looked for below this folder, so the dialog test writes into
        // the fixture's folder and not into the settings of the account running the tests.
        qputenv("XDG_CONFIG_HOME", m_f.Path(QStringLiteral("config")).toUtf8());
    }
    void cleanup() {
        // The fixture goes first, while the service is still there. Messages left over are taken
        // last, so that a later test that expects none does not find those of this one.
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
        w.Session().SelectRow(0);
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        QTest::qWait(50);
        m_service->InvokeAction(101, QStringLiteral("show"));
        QTRY_COMPARE(w.Session().SelectedIndex(), 2);
        QTRY_VERIFY(!w.isMinimized());
    }

    void eachLineOnceAlsoAfterChangesAndReload() {
        const QByteArray concert = StartingIn(3, "ARD  + Christmas concert");
        m_f.OpenWith(LineA + "\r\n" + concert + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QTRY_COMPARE(m_service->Calls.size(), 1);
        // Deleted and put back (as undo does), the file loaded again: no second reminder.
        w.Session().SelectRow(1);
        w.EntryEdits().DeleteSelectedEntry();
        w.EntryEdits().InsertEntry(ShortText(concert.toStdString()));
        QVERIFY(w.Files().LoadDocument());
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 1);
        // A new line near its start is reminded at once; one that has started is not.
        w.EntryEdits().InsertEntry(ShortText(StartingIn(-2, "ZDF  ? Started").toStdString()));
        w.EntryEdits().InsertEntry(ShortText(StartingIn(4, "ZDF  - News").toStdString()));
        QTRY_COMPARE(m_service->Calls.size(), 2);
        QVERIFY(m_service->Calls.last().Summary.endsWith(QStringLiteral("ZDF News")));
        QVERIFY(m_service->Calls.last().Body.endsWith(QStringLiteral("\nDo not record")));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        // Later ones wait for their time.
        w.EntryEdits().InsertEntry(ShortText(StartingIn(60, "ZDF  - Later").toStdString()));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        QVERIFY(w.Reminders->NextUtc().has_value());
    }

    void entriesOfOneMinuteComeAsOneAndShowSelectsTheFirst() {
        const QDateTime start = QDateTime::currentDateTime().addSecs(3 * 60);
        const QByteArray concert = StartingAt(start, "ARD  + Christmas concert");
        const QByteArray news = StartingAt(start, "ZDF  - News", 30);
        const QByteArray film = StartingAt(start, "ARTE ? Film");
        const QByteArray later = StartingAt(start.addSecs(60), "ARD  ? Later");
        m_f.OpenWith(LineA + "\r\n" + concert + "\r\n" + news + "\r\n" + film + "\r\n" + later + "\r\n");
        QTRY_COMPARE(m_service->Calls.size(), 2);
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        const TestNotificationService::Call group = m_service->Calls.first();
        QCOMPARE(group.Summary,
                 QStringLiteral("3 broadcasts start at ") + QString::fromLatin1(concert.mid(11, 5)));
        // In list order: the news end first, unless the longer two end after midnight.
        TMainWnd& w = *m_f.Wnd;
        std::vector<std::pair<int, QString>> inListOrder = {
            {w.Session().Entries().Find(concert.toStdString()), QStringLiteral("ARD Christmas concert")},
            {w.Session().Entries().Find(news.toStdString()), QStringLiteral("ZDF News")},
            {w.Session().Entries().Find(film.toStdString()), QStringLiteral("ARTE Film")}};
        std::sort(inListOrder.begin(), inListOrder.end());
        QCOMPARE(group.Body, inListOrder[0].second + QLatin1Char('\n') + inListOrder[1].second +
                                 QLatin1Char('\n') + inListOrder[2].second);
        // Kept on screen until dismissed, as the settings file does not say otherwise.
        QCOMPARE(group.Timeout, 0);
        // An entry alone: its own texts.
        QCOMPARE(m_service->Calls.last().Summary, QString::fromLatin1(later.mid(11, 5) + " ARD Later"));
        QVERIFY(m_service->Calls.last().Body.startsWith(QStringLiteral("in ")));

        w.Session().SelectRow(0);
        QTest::qWait(50);
        m_service->InvokeAction(101, QStringLiteral("show"));
        QTRY_COMPARE(w.Session().SelectedIndex(), inListOrder[0].first);
    }

    // With T as the present, the brief entry runs from T+2 to T+4 minutes, the short news from T+3
    // to T+4 and the concert from T+3 to T+93. Five minutes later, at T+5, only the concert is
    // still running. The test moves the scheduler's clock forward instead of waiting that long.
    void snoozedBroadcastsComeAgainFiveMinutesLaterUnlessOver() {
        const QDateTime start = QDateTime::currentDateTime().addSecs(3 * 60);
        const QByteArray concert = StartingAt(start, "ARD  + Christmas concert");
        const QByteArray shortNews = StartingAt(start, "ZDF  - Short news", 1);
        const QByteArray brief = StartingAt(start.addSecs(-60), "K12  ? Brief", 2);
        m_f.OpenWith(concert + "\r\n" + shortNews + "\r\n" + brief + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QTRY_COMPARE(m_service->Calls.size(), 2);
        // Over before five minutes are up: nothing to remind again.
        QCOMPARE(m_service->Calls.first().Summary, QString::fromLatin1(brief.mid(11, 5) + " K12 Brief"));
        // The brief entry starts a minute earlier and so has the first notification. It gets no
        // "snooze" because it ends before the five minutes are up; the second notification gets
        // one because the concert in it goes on.
        QVERIFY(!m_service->Calls.first().Actions.contains(QStringLiteral("snooze")));
        QVERIFY(m_service->Calls.last().Actions.contains(QStringLiteral("snooze")));
        QTest::qWait(50);
        m_service->InvokeAction(102, QStringLiteral("snooze"));
        // The program closes the snoozed notification itself, so it does not stay on screen next
        // to the one that comes later.
        QTRY_COMPARE(m_service->ClosedByProgram, QList<uint>{102});
        QTRY_VERIFY(w.Reminders->NextUtc().has_value());
        const qint64 asked = QDateTime::currentSecsSinceEpoch();
        // The time is read after the snooze was handled, so the next reminder is at most 300
        // seconds from it. The lower bound of 290 leaves ten seconds for the waits in between.
        QVERIFY(*w.Reminders->NextUtc() > asked + 290 && *w.Reminders->NextUtc() <= asked + 300);

        // Four minutes on: not yet.
        w.Reminders->SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 240'000; });
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 2);
        // Five minutes on: the concert again, alone; the short news are over.
        w.Reminders->SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 300'000; });
        QTRY_COMPARE(m_service->Calls.size(), 3);
        const TestNotificationService::Call again = m_service->Calls.last();
        QCOMPARE(again.Summary, QString::fromLatin1(concert.mid(11, 5) + " ARD Christmas concert"));
        // By the moved clock the concert began about two minutes ago, so the body says "now" where
        // the first reminder counted minutes.
        QVERIFY2(again.Body.startsWith(QStringLiteral("now, until ")), qPrintable(again.Body));
        QVERIFY(again.Actions.contains(QStringLiteral("snooze")));
        // Once.
        w.Reminders->SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 360'000; });
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 3);
    }

    void theDataFilesNameOnTheBusFollowsTheDocument() {
        m_f.WriteFile(QStringLiteral("other.zvd"), LineB + "\r\n");
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString week = m_f.Path(QStringLiteral("week.zvd"));
        const QString other = m_f.Path(QStringLiteral("other.zvd"));
        // Another start looks over a connection of its own.
        const QDBusConnection start = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"start"_s);
        QCOMPARE(AskRunningCopy(week, false, start), RunningCopy::Running);
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        QCOMPARE(AskRunningCopy(week, true, start), RunningCopy::Shown);
        QTRY_VERIFY(!w.isMinimized());

        w.Files().OpenCommandLineFile(other);
        QTRY_COMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineB)});
        QCOMPARE(AskRunningCopy(week, false, start), RunningCopy::None);
        QCOMPARE(AskRunningCopy(other, false, start), RunningCopy::Running);
        w.Files().NewClick();
        QCOMPARE(AskRunningCopy(other, false, start), RunningCopy::None);
    }

    // Another program took the file's name first: the window says so, nothing is reminded meanwhile,
    // and once the name is free what has not started yet is reminded.
    void behindAProgramThatRemindsOfNothing() {
        const QString week = m_f.Path(QStringLiteral("week.zvd"));
        QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"squatter"_s);
        QVERIFY(squatter.registerService(FileBusName(week)));
        const QByteArray concert = StartingIn(3, "ARD  + Christmas concert");
        const QByteArray started = StartingIn(-2, "ZDF  ? Started");
        m_f.OpenWith(started + "\r\n" + concert + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString held = u"Another program holds week.zvd's reminders: "_s;
        QTRY_VERIFY2(w.Status().FilePanel()->text().startsWith(held),
                     qPrintable(w.Status().FilePanel()->text()));
        QVERIFY2(
            w.Status().FilePanel()->text().contains(u"pid %1, :"_s.arg(QCoreApplication::applicationPid())),
            qPrintable(w.Status().FilePanel()->text()));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 0);

        QVERIFY(squatter.unregisterService(FileBusName(week)));
        QTRY_COMPARE(m_service->Calls.size(), 1);
        QCOMPARE(m_service->Calls.first().Summary,
                 QString::fromLatin1(concert.mid(11, 5) + " ARD Christmas concert"));
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 1);
        QDBusConnection::disconnectFromBus(u"squatter"_s);
    }

    void remindersOffInTheSettingsFile() {
        // The entry is due by the default settings, so the missing call can only come from
        // Enabled=0.
        m_f.WriteFile(QStringLiteral("week.zvd"), StartingIn(3, "ARD  + Christmas concert") + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("week.zvd"))) +
                     "\n[Reminders]\nEnabled=0\n");
        m_f.Open();
        QTest::qWait(300);
        QCOMPARE(m_service->Calls.size(), 0);
        QVERIFY(!m_f.Wnd->Reminders->Options().Enabled);
    }

    void notKeptOnScreenWhenTheSettingsFileSaysSo() {
        m_f.WriteFile(QStringLiteral("week.zvd"), StartingIn(3, "ARD  + Christmas concert") + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("week.zvd"))) +
                     "\n[Reminders]\nPersistent=0\n");
        m_f.Open();
        QTRY_COMPARE(m_service->Calls.size(), 1);
        // -1 leaves the time on screen to the notification service, where the default setting
        // sends 0.
        QCOMPARE(m_service->Calls.first().Timeout, -1);
        QVERIFY(!m_f.Wnd->Reminders->Options().Persistent);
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
            QVERIFY(dialog->ChkPersistent->isChecked());
            QCOMPARE(dialog->TxtMinutes->maximum(), 999);
            dialog->TxtMinutes->setValue(15);
            QTest::keyClick(dialog->ChkMarkNo, Qt::Key_Space);
            QTest::keyClick(dialog->ChkPersistent, Qt::Key_Space);
            QTest::keyClick(dialog->ChkAutostart, Qt::Key_Space);
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        MenuEntry(w, "&Options", "Re&minders...")->trigger();
        QCOMPARE(w.Reminders->Options().MinutesBefore, 15);
        QVERIFY(!w.Reminders->Options().RemindNo);
        QVERIFY(!w.Reminders->Options().Persistent);
        const QByteArray ini = m_f.ReadFile(QStringLiteral("zorv.INI"));
        QVERIFY2(ini.contains("[Reminders]\nEnabled=1\nMinutesBefore=15\nMarks=+?\nPersistent=0\n"),
                 ini.constData());
        QVERIFY(ini.startsWith(MainWindowFixture::SectionLine()));
        QCOMPARE(AutostartFilePath(), m_f.Path(QStringLiteral("config/autostart/zorv.desktop")));
        QVERIFY(IsAutostartOn());
        QVERIFY(m_f.ReadFile(QStringLiteral("config/autostart/zorv.desktop")).contains(" --minimized\n"));

        // Cancel changes nothing; the log-in start is taken back with OK.
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QVERIFY(dialog->ChkAutostart->isChecked());
            QVERIFY(!dialog->ChkMarkNo->isChecked());
            QVERIFY(!dialog->ChkPersistent->isChecked());
            dialog->TxtMinutes->setValue(0);
            QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
        });
        MenuEntry(w, "&Options", "Re&minders...")->trigger();
        QCOMPARE(w.Reminders->Options().MinutesBefore, 15);
        OnNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgReminders*>(modal);
            QTest::keyClick(dialog->ChkAutostart, Qt::Key_Space);
            QTest::keyClick(dialog->ChkEnabled, Qt::Key_Space);
            const bool minutesOff = !dialog->TxtMinutes->isEnabled();
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            QVERIFY(minutesOff);
        });
        MenuEntry(w, "&Options", "Re&minders...")->trigger();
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
        MenuEntry(w, "&Options", "Re&minders...")->trigger();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(m_f.ReadFile(QStringLiteral("new/zorv/zorv.INI"))
                    .contains("[Reminders]\nEnabled=1\nMinutesBefore=20\n"));
    }
};

int main(int argc, char* argv[]) {
    // The bus is started before the application and before anything asks for the session bus, so
    // the connection made later leads to this one. As the first object declared it is also the
    // last destroyed, after the window tests and the application.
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
