// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes, their test hook, the general error report and the hourglass pointer.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/busycursor.h"
#include "platform/errorreport.h"
#include "platform/messagebox.h"
#include "support/failure.h"

namespace {

// Checks the message box functions in two ways: some tests queue answers beforehand, so that calls
// return without anyone pressing a button, while others let a real box open and have a timer read
// it and act on it. Both ways leave a record that TakeShownMessages hands over and empties, so the
// tests share that list and the answer queue. Two tests pass throwing handlers to RunGuarded and
// check the resulting report and the pointer.
enum class BoxAction { Enter, ClickNo, Escape, Close };

// What a person saw in the box that opened, before the given action closed it.
struct SeenBox {
    QString Title;
    QString Text;
    // Starts as NoIcon so that the icon checks fail if the timer never reached a box.
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Set before the box opens: notes what the box shows, then acts on it as a person would.
void OnNextBox(SeenBox& seen, const std::function<void(QMessageBox*)>& action) {
    // Opening a box blocks until it closes, so the timer is set first and fires inside the box's
    // own event loop. The action is copied, because the std::function made from an argument such
    // as PressEnter is gone by then; seen is held by reference and must outlive the box.
    QTimer::singleShot(0, [&seen, action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, not the test function that set the timer.
        QVERIFY(box != nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        action(box);
    });
}

void PressEnter(QMessageBox* box) {
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// Lets both enums serve as test table columns. The macro needs global scope, so it stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(BoxAction)

class TestMessageBox final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void queuedAnswersAreTakenInOrderAndRecorded();
    void boxesShowTheirKindAndText();
    void confirmAnswers_data();
    void confirmAnswers();
    void guardedHandlerFailureIsReported();
    void busyCursorIsRestoredAfterAFailure();
};

void TestMessageBox::init() {
    QApplication::setApplicationDisplayName(QStringLiteral("Zorv"));
    ClearMessageAnswers();
}

void TestMessageBox::queuedAnswersAreTakenInOrderAndRecorded() {
    QueueMessageAnswer(MsgAnswer::No);
    QueueMessageAnswer(MsgAnswer::Ok);
    QueueMessageAnswer(MsgAnswer::Yes);
    QCOMPARE(AskConfirm(nullptr, QStringLiteral("Save changes?")), MsgAnswer::No);
    ShowErrorBox(nullptr, QStringLiteral("Unable to save file\r/tv/week.ZVD"));
    QCOMPARE(AskConfirm(nullptr, QStringLiteral("Delete?")), MsgAnswer::Yes);
    const QList<ShownMessage> shown = TakeShownMessages();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].Title, QStringLiteral("Confirm"));
    QCOMPARE(shown[1].Title, QStringLiteral("Error"));
    QCOMPARE(shown[1].Text, QStringLiteral("Unable to save file\r/tv/week.ZVD"));
    QCOMPARE(shown[2].Text, QStringLiteral("Delete?"));
    QVERIFY(TakeShownMessages().isEmpty());

    // A test that failed before its boxes came leaves answers and boxes behind; cleared, the next
    // box takes the next test's own answer.
    QueueMessageAnswer(MsgAnswer::Yes);
    QueueMessageAnswer(MsgAnswer::Yes);
    ShowErrorBox(nullptr, QStringLiteral("Unable to save file"));
    ClearMessageAnswers();
    QVERIFY(TakeShownMessages().isEmpty());
    QueueMessageAnswer(MsgAnswer::No);
    QCOMPARE(AskConfirm(nullptr, QStringLiteral("Save changes?")), MsgAnswer::No);
    QCOMPARE(TakeShownMessages().size(), 1);
}

void TestMessageBox::boxesShowTheirKindAndText() {
    SeenBox seen;
    OnNextBox(seen, PressEnter);
    ShowErrorBox(nullptr, QStringLiteral("Unable to save file\r/tv/week.ZVD"));
    QCOMPARE(seen.Title, QStringLiteral("Error"));
    QCOMPARE(seen.Text, QStringLiteral("Unable to save file\n/tv/week.ZVD"));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    // Wrapped in the flags type because QCOMPARE wants both sides to have the same type.
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    OnNextBox(seen, PressEnter);
    ShowInformationBox(nullptr, QStringLiteral("Date not found"));
    QCOMPARE(seen.Title, QStringLiteral("Information"));
    QCOMPARE(seen.Icon, QMessageBox::Information);
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    const QList<ShownMessage> shown = TakeShownMessages();
    QCOMPARE(shown.size(), 2);
    // The record keeps the carriage return that the visible box replaced with a line feed.
    QCOMPARE(shown[0].Text, QStringLiteral("Unable to save file\r/tv/week.ZVD"));
}

void TestMessageBox::confirmAnswers_data() {
    QTest::addColumn<BoxAction>("action");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Enter takes the first button") << BoxAction::Enter << MsgAnswer::Yes;
    QTest::newRow("No clicked") << BoxAction::ClickNo << MsgAnswer::No;
    // Escape and closing the window both count as the Cancel button, never as No.
    QTest::newRow("Escape") << BoxAction::Escape << MsgAnswer::Cancel;
    QTest::newRow("window closed") << BoxAction::Close << MsgAnswer::Cancel;
}

void TestMessageBox::confirmAnswers() {
    QFETCH(BoxAction, action);
    QFETCH(MsgAnswer, answer);
    SeenBox seen;
    OnNextBox(seen, [action](QMessageBox* box) {
        switch (action) {
        case BoxAction::Enter:
            PressEnter(box);
            break;
        case BoxAction::ClickNo:
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case BoxAction::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case BoxAction::Close:
            box->close();
            break;
        }
    });
    QCOMPARE(AskConfirm(nullptr, QStringLiteral("Save changes?")), answer);
    QCOMPARE(seen.Title, QStringLiteral("Confirm"));
    QCOMPARE(seen.Icon, QMessageBox::Question);
    QCOMPARE(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void TestMessageBox::guardedHandlerFailureIsReported() {
    // One answer is queued for each expected report; the third handler succeeds, shows nothing and
    // so needs none.
    QueueMessageAnswer(MsgAnswer::Ok);
    RunGuarded(nullptr, [] { throw Failure("Cannot open file /tv/week.ZVD"); });
    QueueMessageAnswer(MsgAnswer::Ok);
    RunGuarded(nullptr, [] { throw 42; });
    RunGuarded(nullptr, [] {});
    const QList<ShownMessage> shown = TakeShownMessages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].Title, QStringLiteral("Zorv"));
    QCOMPARE(shown[0].Text, QStringLiteral("Cannot open file /tv/week.ZVD."));
    QCOMPARE(shown[1].Text, QStringLiteral("Unknown failure."));
}

void TestMessageBox::busyCursorIsRestoredAfterAFailure() {
    QueueMessageAnswer(MsgAnswer::Ok);
    // The exception destroys busy while it leaves the handler, which is what takes the wait
    // pointer away again.
    RunGuarded(nullptr, [] {
        const BusyCursor busy;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Failure("Unable to insert a line");
    });
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(TakeShownMessages().size(), 1);
}

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
