// SPDX-License-Identifier: GPL-3.0-or-later
// The notification sender against a real session bus of the test's own, with a small notification
// service registered on it.
#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../support/notificationservice.h"
#include "platform/desktopnotifier.h"

// Drives DesktopNotifier along both of its routes: calls to a notification service on the bus, and
// a window of the program when nobody owns the service's name. Tests with a service register it
// before creating the notifier, send a reminder and wait for the recorded call; chosen actions
// travel back as bus signals and come out as ShowRequested or SnoozeRequested with the entries'
// keys. main starts the private bus before the application object exists. All tests share that
// bus, so each service gives up its name when its test ends.
class TestDesktopNotifier final : public QObject {
    Q_OBJECT

private slots:
    void notifyCallsTheService_data();
    void notifyCallsTheService();
    void showActionHandsBackTheKey();
    void expiryAndSnoozeAction_data();
    void expiryAndSnoozeAction();
    void aGroupShowsItsFirstEntryAndSnoozesAll();
    void withoutServiceTheRemindersGoToAWindow();
    void theWindowSnoozesAGroup();
};

// The two rows differ only in the body-markup capability. With it, & becomes &amp; and <Co>
// becomes &lt;Co&gt;; without it the same text must arrive untouched, or the user would read the
// entities.
void TestDesktopNotifier::notifyCallsTheService_data() {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::newRow("service reads markup: the body is escaped")
        << QStringList{QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")}
        << QStringLiteral("in 5 minutes, until 21:45 (Arte &amp; &lt;Co&gt;)\nRecord it");
    QTest::newRow("plain text service: the body as it is")
        << QStringList{QStringLiteral("actions"), QStringLiteral("body")}
        << QStringLiteral("in 5 minutes, until 21:45 (Arte & <Co>)\nRecord it");
}

void TestDesktopNotifier::notifyCallsTheService() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    TestNotificationService service(capabilities);
    QVERIFY(service.Register());
    QWidget window;
    DesktopNotifier notifier(&window);
    notifier.Notify({QStringLiteral("20:15 ARD Christmas concert"),
                     QStringLiteral("in 5 minutes, until 21:45 (Arte & <Co>)\nRecord it"),
                     {"entry"}});
    // Notifier and service live in the same thread, so the call is handled only while the event
    // loop runs. QTRY_COMPARE keeps it running until the call is recorded or its time is up.
    QTRY_COMPARE(service.Calls.size(), 1);
    const TestNotificationService::Call& call = service.Calls.first();
    QCOMPARE(call.AppName, QStringLiteral("Zorv"));
    QCOMPARE(call.ReplacesId, 0U);
    QCOMPARE(call.Icon, QStringLiteral("zorv"));
    QCOMPARE(call.Summary, QStringLiteral("20:15 ARD Christmas concert"));
    QCOMPARE(call.Body, body);
    // Actions are a flat list of key and label pairs. There is no snooze pair, because this
    // reminder leaves out the fourth value that asks for one.
    QCOMPARE(call.Actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show"),
                                        QStringLiteral("show"), QStringLiteral("Show")}));
    QCOMPARE(call.Hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("zorv"));
    QCOMPARE(call.Timeout, -1);
    // A null window shows that the reminder did not take the fallback route as well.
    QVERIFY(notifier.DueRemindersWnd() == nullptr);
}

void TestDesktopNotifier::showActionHandsBackTheKey() {
    TestNotificationService service({QStringLiteral("actions")});
    QVERIFY(service.Register());
    QWidget window;
    DesktopNotifier notifier(&window);
    QSignalSpy shown(&notifier, &DesktopNotifier::ShowRequested);
    notifier.Notify({QStringLiteral("20:15 ARD First"), QString(), {"first"}});
    notifier.Notify({QStringLiteral("21:45 ZDF Second"), QString(), {"second"}});
    QTRY_COMPARE(service.Calls.size(), 2);
    // The service records a call before its reply has travelled back. An action sent in between
    // would carry a number the notifier does not know yet.
    QTest::qWait(50); // the replies that give the notifications' numbers
    // The ids are 101 and 102 in the order of the calls. Answering the second one first shows that
    // the key is found by id and not by order.
    service.InvokeAction(102, QStringLiteral("show"));
    QTRY_COMPARE(shown.size(), 1);
    // takeFirst() also empties the spy, so the next wait for size 1 can only be met by a new
    // signal.
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("second"));
    service.InvokeAction(101, QStringLiteral("default"));
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("first"));
    // Another program's notification, and one that was closed, show nothing.
    service.Close(101);
    // 77 was never handed out, as this service counts from 101. Close(101) goes ahead of the
    // second action on the same connection, so the notifier hears of the closing first.
    service.InvokeAction(77, QStringLiteral("show"));
    service.InvokeAction(101, QStringLiteral("show"));
    // A signal that must not come cannot be waited for, so a fixed pause gives a wrong one time to
    // arrive before the count is checked.
    QTest::qWait(200);
    QCOMPARE(shown.size(), 0);
}

void TestDesktopNotifier::expiryAndSnoozeAction_data() {
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<bool>("canSnooze");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QStringList>("actions");
    const QStringList show = {QStringLiteral("default"), QStringLiteral("Show"), QStringLiteral("show"),
                              QStringLiteral("Show")};
    const QStringList snooze =
        show + QStringList{QStringLiteral("snooze"), QStringLiteral("Remind again in 5 minutes")};
    // Persistence alone sets the timeout: 0 means that the notification does not expire, -1 leaves
    // the time to the service. The snooze flag alone adds the third pair of actions.
    QTest::newRow("kept on screen, with snooze") << true << true << 0 << snooze;
    QTest::newRow("kept on screen, over before it could come again") << true << false << 0 << show;
    QTest::newRow("the desktop's timeout, with snooze") << false << true << -1 << snooze;
}

void TestDesktopNotifier::expiryAndSnoozeAction() {
    QFETCH(bool, persistent);
    QFETCH(bool, canSnooze);
    QFETCH(int, timeout);
    QFETCH(QStringList, actions);
    TestNotificationService service({QStringLiteral("actions")});
    QVERIFY(service.Register());
    QWidget window;
    DesktopNotifier notifier(&window);
    // Has to precede Notify, since the timeout is sent with that call.
    notifier.SetPersistent(persistent);
    notifier.Notify({QStringLiteral("20:15 ARD First"), QString(), {"first"}, canSnooze});
    QTRY_COMPARE(service.Calls.size(), 1);
    QCOMPARE(service.Calls.first().Timeout, timeout);
    QCOMPARE(service.Calls.first().Actions, actions);
    // "resident" would keep it after Show or Remind again was chosen.
    QVERIFY(!service.Calls.first().Hints.contains(QStringLiteral("resident")));
}

void TestDesktopNotifier::aGroupShowsItsFirstEntryAndSnoozesAll() {
    TestNotificationService service({QStringLiteral("actions")});
    QVERIFY(service.Register());
    QWidget window;
    DesktopNotifier notifier(&window);
    QSignalSpy shown(&notifier, &DesktopNotifier::ShowRequested);
    QSignalSpy snoozed(&notifier, &DesktopNotifier::SnoozeRequested);
    const QList<QByteArray> keys = {"first", "second", "third"};
    // One reminder with three keys makes a single notification, hence one recorded call and the id
    // 101.
    notifier.Notify({QStringLiteral("3 broadcasts start at 20:15"), QString(), keys, true});
    QTRY_COMPARE(service.Calls.size(), 1);
    QTest::qWait(50); // the reply that gives the notification's number
    service.InvokeAction(101, QStringLiteral("show"));
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("first"));
    // The same id is used after Show, so choosing Show must not make the notifier forget the keys.
    service.InvokeAction(101, QStringLiteral("snooze"));
    QTRY_COMPARE(snoozed.size(), 1);
    // Snooze hands on the whole list in its order, whereas Show above gave just the first key.
    QCOMPARE(snoozed.takeFirst().first().value<QList<QByteArray>>(), keys);
    // It is taken off the screen; it comes back as a new notification.
    QTRY_COMPARE(service.ClosedByProgram, QList<uint>{101});
    // After the snooze the id 101 must be forgotten, so neither action may raise a signal. Both
    // spies were emptied by takeFirst() and have to stay at 0.
    service.InvokeAction(101, QStringLiteral("show"));
    service.InvokeAction(101, QStringLiteral("snooze"));
    QTest::qWait(200);
    QCOMPARE(shown.size(), 0);
    QCOMPARE(snoozed.size(), 0);
}

void TestDesktopNotifier::withoutServiceTheRemindersGoToAWindow() {
    // Nobody owns the service's name on this bus; offscreen there is no system tray either.
    QWidget window;
    DesktopNotifier notifier(&window);
    QSignalSpy shown(&notifier, &DesktopNotifier::ShowRequested);
    notifier.Notify({QStringLiteral("20:15 ARD First"), QStringLiteral("in 5 minutes"), {"first"}});
    notifier.Notify({QStringLiteral("21:45 ZDF Second"), QStringLiteral("in 3 minutes"), {"second"}});
    QTRY_VERIFY(notifier.DueRemindersWnd() != nullptr && notifier.DueRemindersWnd()->List->count() == 2);
    TDueRemindersWnd* wnd = notifier.DueRemindersWnd();
    QVERIFY(wnd->isVisible());
    QVERIFY(!wnd->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(wnd->List->item(0)->text(), QStringLiteral("20:15 ARD First\nin 5 minutes"));
    wnd->List->setCurrentRow(0);
    QPushButton* show = nullptr;
    for (QPushButton* button : wnd->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Show")) {
            show = button;
        }
    }
    QVERIFY(show != nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("first"));
    // Read by its label; Enter presses Show, the default button; Esc closes the window.
    QCOMPARE(QAccessible::queryAccessibleInterface(wnd->List)->text(QAccessible::Name),
             QStringLiteral("Due broadcasts"));
    QVERIFY(show->isDefault());
    wnd->List->setCurrentRow(1);
    QTest::keyClick(wnd, Qt::Key_Return);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("second"));
    QTest::keyClick(wnd, Qt::Key_Escape);
    QVERIFY(!wnd->isVisible());
    QCOMPARE(wnd->List->count(), 0);
}

void TestDesktopNotifier::theWindowSnoozesAGroup() {
    QWidget window;
    DesktopNotifier notifier(&window);
    QSignalSpy shown(&notifier, &DesktopNotifier::ShowRequested);
    QSignalSpy snoozed(&notifier, &DesktopNotifier::SnoozeRequested);
    notifier.Notify({QStringLiteral("2 broadcasts start at 20:15"),
                     QStringLiteral("ARD First\nZDF Second"),
                     {"first", "second"},
                     true});
    notifier.Notify({QStringLiteral("21:45 ARD Late"), QStringLiteral("now"), {"late"}, false});
    QTRY_VERIFY(notifier.DueRemindersWnd() != nullptr && notifier.DueRemindersWnd()->List->count() == 2);
    TDueRemindersWnd* wnd = notifier.DueRemindersWnd();
    QCOMPARE(wnd->List->item(0)->text(),
             QStringLiteral("2 broadcasts start at 20:15\nARD First\nZDF Second"));
    // The last one came over and will be over before it could come again.
    QVERIFY(!wnd->BtnSnooze->isEnabled());
    // The button follows the current row: it was disabled for the late reminder, which came with
    // false, and is enabled for the group, which came with true.
    wnd->List->setCurrentRow(0);
    QVERIFY(wnd->BtnSnooze->isEnabled());
    QTest::mouseClick(wnd->BtnShow, Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toByteArray(), QByteArray("first"));
    // Show left the group in the list and current, so this click snoozes the same two entries.
    QTest::mouseClick(wnd->BtnSnooze, Qt::LeftButton);
    QCOMPARE(snoozed.size(), 1);
    QCOMPARE(snoozed.takeFirst().first().value<QList<QByteArray>>(), (QList<QByteArray>{"first", "second"}));
    // Off the list until it comes again.
    QCOMPARE(wnd->List->count(), 1);
    QCOMPARE(wnd->List->item(0)->text(), QStringLiteral("21:45 ARD Late\nnow"));
}

// Written out instead of QTEST_MAIN because the bus address must be in the environment before
// QApplication or a test connects to the session bus. The bus is declared first and so destroyed
// last, after the test object and the application.
int main(int argc, char* argv[]) {
    TestSessionBus bus;
    if (!bus.Start()) {
        std::fputs("cannot start dbus-daemon --session\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TestDesktopNotifier test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktopnotifier.moc"
