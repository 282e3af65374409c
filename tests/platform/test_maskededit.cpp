// SPDX-License-Identifier: GPL-3.0-or-later
// The masked input field driven by keys and clicks in a shown dialog: typing, editing, paste, the
// leading zeros, the check on leaving, Esc, and a stored text that does not fit the mask.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/maskededit.h"
#include "platform/messagebox.h"

namespace {

// A dialog holding the field, a plain field after it in the tab order, and OK and Cancel.
struct Form {
    // The children are created in the order field, plain field, OK, Cancel, which is also the tab
    // order Leave() relies on. They belong to Dialog, which deletes them.
    explicit Form(const QString& mask)
        : Edit(new MaskedEdit(mask, &Dialog)), Next(new QLineEdit(&Dialog)),
          Ok(new QPushButton(QStringLiteral("OK"), &Dialog)),
          Cancel(new QPushButton(QStringLiteral("Cancel"), &Dialog)) {
        auto* layout = new QVBoxLayout(&Dialog);
        for (QWidget* w : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Next),
                           static_cast<QWidget*>(Ok), static_cast<QWidget*>(Cancel)})
            layout->addWidget(w);
        // Return in the field presses the default button, so confirming with Enter ends in
        // accept().
        Ok->setDefault(true);
        QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
        QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
    }

    // Shows the dialog, active, with the focus in the field.
    bool Open() {
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
        // A widget gets the keyboard focus only in an active window, so setFocus() has to wait for
        // this.
        if (!QTest::qWaitForWindowActive(&Dialog))
            return false;
        Edit->setFocus();
        return Edit->hasFocus();
    }

    // Tab to the next field, then let the field's answer to being left run.
    void Leave() {
        QTest::keyClick(Edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // others take its address as their parent.
    QDialog Dialog;
    MaskedEdit* Edit;
    QLineEdit* Next;
    QPushButton* Ok;
    QPushButton* Cancel;
};

// Takes the recorded messages out, so a second call lists just those shown since the first. Title
// and text are joined by a bar, which lets one list comparison check the number, the titles and
// the texts.
QStringList ShownTexts() {
    QStringList texts;
    for (const ShownMessage& message : TakeShownMessages())
        texts.append(message.Title + u'|' + message.Text);
    return texts;
}

// Has the same form as an entry of ShownTexts(), so the two compare directly.
const QString Refusal = QStringLiteral("Error|") + InvalidInputMessage;

} // namespace

class TestMaskedEdit final : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearMessageAnswers(); }
    void typing_data();
    void typing();
    void leaving_data();
    void leaving();
    void untouchedFieldLeavesWithoutTheCheck();
    void overwriteBackspaceAndDelete();
    void typingOverASelection();
    void paste_data();
    void paste();
    void copyCutAndPasteBack();
    void escapeAbandonsTheEditThenClosesTheDialog();
    void clickElsewhereIsRefusedButCancelCloses();
    void refusalDoesNotLeaveTheNextMaskedField();
    void contextMenuPastes();
    void enterConfirmsWithoutTheCheck();
    void storedTextThatDoesNotFitIsGivenBackUnchanged();
    void setTextAndClearAreSetText();
    void accessibleValueIsTheMaskedText();
    void accessibleTextFollowsTheFieldAndTheCaret();
    void accessibleEditsGoThroughTheMask_data();
    void accessibleEditsGoThroughTheMask();
    void accessibleCharacterPlaces();
    void accessibleSelectionIsTheFieldsSelection_data();
    void accessibleSelectionIsTheFieldsSelection();
};

// A row gives two views of the same content. "text" is MaskedText(), with blanks for empty places
// and a short number moved to the right of its group; "shown" is the text on screen, with
// underscores and the digits where they were typed. A 5 typed for the day is " 5" in the first and
// "5_" in the second.
void TestMaskedEdit::typing_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("edited");

    QTest::newRow("date digits only") << DateMask << "20000314"
                                      << "2000-03-14"
                                      << "2000-03-14" << true;
    // The separator closes the month: the single 3 becomes 03 and typing goes on in the day.
    QTest::newRow("date, one-digit month then separator") << DateMask << "2000-3-14"
                                                          << "2000-03-14"
                                                          << "2000-03-14" << true;
    // No separator or Tab has closed the day yet, so it is moved to the right but gets no zero.
    QTest::newRow("date, one-digit day not yet left") << DateMask << "2000-03-5"
                                                      << "2000-03- 5"
                                                      << "2000-03-5_" << true;
    // Refused keys change nothing, so the field does not count as edited.
    QTest::newRow("date refuses letters") << DateMask << "abc"
                                          << "    -  -  "
                                          << "____-__-__" << false;
    // Only the mask's own separator is taken. The colon is dropped and the year before it stays.
    QTest::newRow("date refuses the time separator") << DateMask << "2000:"
                                                     << "2000-  -  "
                                                     << "2000-__-__" << true;
    QTest::newRow("time") << TimeMask << "2015"
                          << "20:15"
                          << "20:15" << true;
    QTest::newRow("time with separator typed") << TimeMask << "20:15"
                                               << "20:15"
                                               << "20:15" << true;
    QTest::newRow("one-digit hour then separator") << TimeMask << "9:30"
                                                   << "09:30"
                                                   << "09:30" << true;
    QTest::newRow("one-digit hour reads right-aligned") << TimeMask << "9"
                                                        << " 9:  "
                                                        << "9_:__" << true;
    QTest::newRow("time refuses a letter") << TimeMask << "x"
                                           << "  :  "
                                           << "__:__" << false;
    QTest::newRow("duration 90") << DurationMask << "90"
                                 << " 90"
                                 << "90_" << true;
    // The duration is filled up with blanks in front, not zeros.
    QTest::newRow("duration 5") << DurationMask << "5"
                                << "  5"
                                << "5__" << true;
    // The fourth digit has no place left and is dropped; the first three are not shifted.
    QTest::newRow("duration full, fourth digit refused") << DurationMask << "1234"
                                                         << "123"
                                                         << "123" << true;
    // The identifier stays left-aligned: a missing last letter leaves a blank at the end, not in
    // front.
    QTest::newRow("identifier upper-cased") << ChannelIdentMask << "k05"
                                            << "K05 "
                                            << "K05_" << true;
    QTest::newRow("identifier with letter") << ChannelIdentMask << "K12a"
                                            << "K12A"
                                            << "K12A" << true;
    // The A is dropped at a place for a digit and the caret stays there, so 0 and 5 still fill the
    // two digit places.
    QTest::newRow("identifier refuses a letter for a digit") << ChannelIdentMask << "KA05"
                                                             << "K05 "
                                                             << "K05_" << true;
    QTest::newRow("identifier refuses a leading digit") << ChannelIdentMask << "5"
                                                        << "    "
                                                        << "____" << false;
    // The first place takes ASCII letters only. With that letter refused the caret has not moved,
    // so 1 and 2 are refused at the same place as well.
    QTest::newRow("identifier refuses a non-ASCII letter")
        << ChannelIdentMask << QStringLiteral("\u00c912") << "    "
        << "____" << false;
    // The invisible character is dropped like any other misfit and does not use up a place.
    QTest::newRow("identifier refuses a soft hyphen")
        << ChannelIdentMask << QStringLiteral("K\u00ad05") << "K05 "
        << "K05_" << true;
}

// QTEST compares with the column of that name in the current row, so the names here and in
// typing_data() have to agree.
void TestMaskedEdit::typing() {
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    Form form(mask);
    QVERIFY(form.Open());
    QTest::keyClicks(form.Edit, keys);
    QTEST(form.Edit->MaskedText(), "text");
    QTEST(form.Edit->text(), "shown");
    QTEST(form.Edit->IsEdited(), "edited");
}

void TestMaskedEdit::leaving_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // On a refusal the caret goes to the first place that must be filled and is not, as the
    // numbers below show.
    QTest::addColumn<int>("caretIfRefused"); // -1: the field is left

    QTest::newRow("time") << TimeMask << "20:15"
                          << "20:15" << -1;
    // The hour gets its zero although the field is refused. The caret goes to 3, the first of the
    // two minute places, both of which are needed.
    QTest::newRow("one-digit hour, minutes missing") << TimeMask << "9"
                                                     << "09:  " << 3;
    QTest::newRow("one digit of the minutes") << TimeMask << "20:1"
                                              << "20:1 " << 4;
    QTest::newRow("one-digit day gets its zero") << DateMask << "2000-03-5"
                                                 << "2000-03-05" << -1;
    // The caret goes to 9, not 8: one digit is enough for a day, as the row above shows, so the
    // first day place may stay blank and the second is the one missing.
    QTest::newRow("day missing") << DateMask << "2000-3"
                                 << "2000-03-  " << 9;
    // The year is not filled up with a zero; 3 is the place of its fourth digit.
    QTest::newRow("year short") << DateMask << "200"
                                << "200 -  -  " << 3;
    QTest::newRow("duration gets no zeros") << DurationMask << "9"
                                            << "  9" << -1;
    // A duration of nothing but blanks can be left.
    QTest::newRow("duration emptied") << DurationMask << QString(QChar(u' ')) << "   " << -1;
    QTest::newRow("identifier") << ChannelIdentMask << "k05"
                                << "K05 " << -1;
    // The digits of an identifier are not filled up either, so the 5 stays where it was typed and
    // place 2 is the missing one.
    QTest::newRow("identifier missing a digit") << ChannelIdentMask << "K5"
                                                << "K5  " << 2;
}

void TestMaskedEdit::leaving() {
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(int, caretIfRefused);
    Form form(mask);
    QVERIFY(form.Open());
    QSignalSpy exited(form.Edit, &MaskedEdit::Exited);
    QTest::keyClicks(form.Edit, keys);
    // The answer has to be queued before the field is left, since the refusal message appears
    // during Leave().
    if (caretIfRefused >= 0)
        QueueMessageAnswer(MsgAnswer::Ok);
    form.Leave();

    QTEST(form.Edit->MaskedText(), "text");
    if (caretIfRefused < 0) {
        QVERIFY(form.Next->hasFocus());
        QCOMPARE(exited.count(), 1);
        QCOMPARE(ShownTexts(), QStringList());
        // Leaving successfully ends the edit, so the field counts as unedited again. After a
        // refusal the edit goes on and the flag stays.
        QVERIFY(!form.Edit->IsEdited());
    } else {
        QVERIFY(form.Edit->hasFocus());
        QCOMPARE(form.Edit->cursorPosition(), caretIfRefused);
        QCOMPARE(exited.count(), 0);
        QCOMPARE(ShownTexts(), QStringList{Refusal});
        QVERIFY(form.Edit->IsEdited());
    }
}

// The check on leaving belongs to an edit. An incomplete text that was put there by the program
// can be left without a message, and Exited is still emitted.
void TestMaskedEdit::untouchedFieldLeavesWithoutTheCheck() {
    Form form(DateMask);
    form.Edit->SetMaskedText(QStringLiteral("2000-"));
    QVERIFY(form.Open());
    QSignalSpy exited(form.Edit, &MaskedEdit::Exited);
    // On getting the focus the caret stands at the first blank place, which is 5 after "2000-".
    QCOMPARE(form.Edit->cursorPosition(), 5);
    QTest::keyClicks(form.Edit, QStringLiteral("x")); // refused, not an edit
    form.Leave();
    QVERIFY(form.Next->hasFocus());
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("2000-  -  "));
    QCOMPARE(exited.count(), 1);
    QCOMPARE(ShownTexts(), QStringList());
}

void TestMaskedEdit::overwriteBackspaceAndDelete() {
    Form form(TimeMask);
    form.Edit->SetMaskedText(QStringLiteral("20:15"));
    QVERIFY(form.Open());
    QTest::keyClick(form.Edit, Qt::Key_Home);
    // Typing overwrites: the 1 replaces the 2 of 20:15 and nothing is pushed to the right.
    QTest::keyClicks(form.Edit, QStringLiteral("1"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("10:15"));
    QCOMPARE(form.Edit->cursorPosition(), 1);

    QTest::keyClick(form.Edit, Qt::Key_End);
    QTest::keyClick(form.Edit, Qt::Key_Backspace);
    QCOMPARE(form.Edit->text(), QStringLiteral("10:1_"));
    // From 10:1_ with the caret at 4, the first of these clears the 1 and stops at 3. The second
    // steps over the colon, which cannot be deleted, and clears the 0 at place 1.
    QTest::keyClick(form.Edit, Qt::Key_Backspace);
    QTest::keyClick(form.Edit, Qt::Key_Backspace); // over the separator
    QCOMPARE(form.Edit->text(), QStringLiteral("1_:__"));
    QCOMPARE(form.Edit->cursorPosition(), 1);

    QTest::keyClick(form.Edit, Qt::Key_Home);
    // Delete blanks the place and moves the caret on; the text behind it is not pulled to the
    // left, as that would move digits into other groups.
    QTest::keyClick(form.Edit, Qt::Key_Delete);
    QCOMPARE(form.Edit->text(), QStringLiteral("__:__"));
    QCOMPARE(form.Edit->cursorPosition(), 1);
    // The caret is at 1, so the 9 lands in the second hour place and the 3 skips the colon. The
    // first hour place stays blank, hence " 9:30".
    QTest::keyClicks(form.Edit, QStringLiteral("930"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral(" 9:30"));
}

void TestMaskedEdit::typingOverASelection() {
    Form form(DateMask);
    form.Edit->SetMaskedText(QStringLiteral("2000-03-14"));
    QVERIFY(form.Open());
    QTest::keyClick(form.Edit, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form.Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(form.Edit, QStringLiteral("x")); // refused: the selection stays
    QCOMPARE(form.Edit->selectedText(), QStringLiteral("200"));
    // The accepted key first blanks the whole selection and then goes to its start: 200 becomes
    // three blanks, the 1 takes the first, and the fourth digit of the year stays where it was.
    QTest::keyClicks(form.Edit, QStringLiteral("1"));
    QCOMPARE(form.Edit->text(), QStringLiteral("1__0-03-14"));
    QCOMPARE(form.Edit->cursorPosition(), 1);

    QTest::keyClick(form.Edit, Qt::Key_A, Qt::ControlModifier);
    // Deleting everything clears the input places; the separators belong to the mask and stay.
    QTest::keyClick(form.Edit, Qt::Key_Delete);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("    -  -  "));
    QCOMPARE(form.Edit->cursorPosition(), 0);
}

// A paste follows the rules of typing, including the zero added by a separator, but as a whole: if
// one character does not fit, nothing of it is kept. A row whose text equals its preset is such a
// refusal.
void TestMaskedEdit::paste_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");

    QTest::newRow("date") << DateMask << ""
                          << "2000-03-14"
                          << "2000-03-14";
    // The text is cut at the first line break before it is tried, so the second date does not make
    // it too long.
    QTest::newRow("only the first line") << DateMask << ""
                                         << "1999-12-31\r\n2000-01-01"
                                         << "1999-12-31";
    QTest::newRow("one-digit month") << DateMask << ""
                                     << "2000-3-14"
                                     << "2000-03-14";
    QTest::newRow("letters refused") << DateMask << "2000-03-14"
                                     << "abc"
                                     << "2000-03-14";
    // "1999-1" would fit, but the x does not, and the old date must not be left half replaced.
    QTest::newRow("half fitting refused") << DateMask << "2000-03-14"
                                          << "1999-1x"
                                          << "2000-03-14";
    QTest::newRow("time") << TimeMask << ""
                          << "9:30"
                          << "09:30";
    // The time has four places for digits, so the 5 is left over and the paste is refused.
    QTest::newRow("too long refused") << TimeMask << "20:15"
                                      << "12345"
                                      << "20:15";
    QTest::newRow("identifier") << ChannelIdentMask << ""
                                << "k12"
                                << "K12 ";
}

void TestMaskedEdit::paste() {
    QFETCH(QString, mask);
    QFETCH(QString, preset);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    Form form(mask);
    form.Edit->SetMaskedText(preset);
    QVERIFY(form.Open());
    QGuiApplication::clipboard()->setText(clipboard);
    // Starts the paste at the first place, whatever position the preset gave the caret.
    QTest::keyClick(form.Edit, Qt::Key_Home);
    QTest::keyClick(form.Edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Edit->MaskedText(), text);
    // A refused paste must not mark the field as edited. In the rows with an empty preset the
    // expected text differs from it, so they expect an edit.
    QCOMPARE(form.Edit->IsEdited(), text != preset);
}

void TestMaskedEdit::copyCutAndPasteBack() {
    Form form(TimeMask);
    form.Edit->SetMaskedText(QStringLiteral("20:15"));
    QVERIFY(form.Open());
    QTest::keyClick(form.Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.Edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("20:15"));
    QTest::keyClick(form.Edit, Qt::Key_End);
    // Three steps to the left from the end select ":15", separator included.
    QTest::keyClick(form.Edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form.Edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form.Edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form.Edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(":15"));
    // The cut copied the colon but cannot take it out of the field.
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("20:  "));
    // The colon of the pasted text meets the colon of the mask and is passed over, so 15 lands in
    // the minutes.
    QTest::keyClick(form.Edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("20:15"));
}

void TestMaskedEdit::escapeAbandonsTheEditThenClosesTheDialog() {
    Form form(TimeMask);
    form.Edit->SetMaskedText(QStringLiteral("20:15"));
    QVERIFY(form.Open());
    QTest::keyClick(form.Edit, Qt::Key_Home);
    QTest::keyClicks(form.Edit, QStringLiteral("1"));
    // The caret is at 1 after the typed digit, so Delete clears the 0. The remaining 1 reads as "
    // 1" in MaskedText().
    QTest::keyClick(form.Edit, Qt::Key_Delete);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral(" 1:15"));
    // While there is an edit, Esc goes back to the text that was set and the dialog must not see
    // the key. With nothing left to abandon, the next Esc reaches the dialog and rejects it.
    QTest::keyClick(form.Edit, Qt::Key_Escape);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("20:15"));
    QVERIFY(!form.Edit->IsEdited());
    QVERIFY(form.Dialog.isVisible());
    QTest::keyClick(form.Edit, Qt::Key_Escape);
    QVERIFY(!form.Dialog.isVisible());
    QCOMPARE(form.Dialog.result(), int(QDialog::Rejected));
}

void TestMaskedEdit::clickElsewhereIsRefusedButCancelCloses() {
    Form form(ChannelIdentMask);
    // A click on a button marked this way takes the focus without the check. Without the mark an
    // incomplete field would hold the user in the dialog.
    MaskedEdit::MarkAsCancelButton(form.Cancel);
    QVERIFY(form.Open());
    QTest::keyClicks(form.Edit, QStringLiteral("K5"));
    QueueMessageAnswer(MsgAnswer::Ok);
    // The press takes the focus from the field, the check refuses K5, and the click must not be
    // carried out afterwards.
    QTest::mouseClick(form.Ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(form.Dialog.isVisible()); // the click did not press OK
    QVERIFY(form.Edit->hasFocus());
    QCOMPARE(ShownTexts(), QStringList{Refusal});

    // The field still holds the incomplete K5, and no answer is queued this time because no
    // message may appear.
    QTest::mouseClick(form.Cancel, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!form.Dialog.isVisible());
    QCOMPARE(form.Dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ShownTexts(), QStringList());
}

void TestMaskedEdit::refusalDoesNotLeaveTheNextMaskedField() {
    QWidget window;
    auto* from = new MaskedEdit(TimeMask, &window);
    auto* to = new MaskedEdit(TimeMask, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(from);
    layout->addWidget(to);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    from->setFocus();
    // The refusal hands the focus back from the second field to the first. The second loses it
    // that way, which must not count as the user leaving it: no Exited and no second message.
    QSignalSpy toExited(to, &MaskedEdit::Exited);
    QTest::keyClicks(from, QStringLiteral("20:1"));
    QueueMessageAnswer(MsgAnswer::Ok);
    QTest::keyClick(from, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(from->hasFocus());
    QCOMPARE(toExited.count(), 0);
    QCOMPARE(ShownTexts(), QStringList{Refusal});
}

void TestMaskedEdit::contextMenuPastes() {
    Form form(DateMask);
    QVERIFY(form.Open());
    QGuiApplication::clipboard()->setText(QStringLiteral("2000-03-14"));
    // The timer is set before the event is sent, because the menu runs its own event loop and
    // sendEvent() does not return until the menu is closed.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        // Only the start of the text is compared, as the shortcut may follow the name of the
        // action.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste")))
                action->trigger();
        // Ends the menu's event loop even if no action matched; otherwise the test would hang.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), form.Edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(form.Edit, &event);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("2000-03-14"));
    QVERIFY(form.Edit->IsEdited());
}

// Enter goes to the default button without the focus leaving the field, so an incomplete date is
// accepted without a message. The group being typed is still closed, which turns the month 3 into
// 03.
void TestMaskedEdit::enterConfirmsWithoutTheCheck() {
    Form form(DateMask);
    QVERIFY(form.Open());
    QSignalSpy exited(form.Edit, &MaskedEdit::Exited);
    QTest::keyClicks(form.Edit, QStringLiteral("2000-3"));
    QTest::keyClick(form.Edit, Qt::Key_Return);
    QVERIFY(!form.Dialog.isVisible());
    QCOMPARE(form.Dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("2000-03-  "));
    QCOMPARE(exited.count(), 0); // incomplete: no "on exit"
    QCOMPARE(ShownTexts(), QStringList());
}

void TestMaskedEdit::storedTextThatDoesNotFitIsGivenBackUnchanged() {
    Form form(ChannelIdentMask);
    // Does not fit because D stands at a place for a digit.
    form.Edit->SetMaskedText(QStringLiteral("ZDF1"));
    QVERIFY(form.Open());
    QCOMPARE(form.Edit->text(), QStringLiteral("ZDF1"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("ZDF1"));
    // A stored text that does not fit counts as complete, so the field can be left and old data is
    // not refused.
    QVERIFY(form.Edit->IsComplete());
    form.Leave();
    QVERIFY(form.Next->hasFocus());
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("ZDF1"));
    QCOMPARE(ShownTexts(), QStringList());

    // Once edited it is a masked text like any other.
    form.Edit->setFocus();
    QTest::keyClick(form.Edit, Qt::Key_Home);
    // The fourth place ends up blank: the 1 of ZDF1 is not a letter and does not survive into the
    // masked text.
    QTest::keyClicks(form.Edit, QStringLiteral("a12"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("A12 "));
    // Esc brings back the stored text itself, not a form of it that was fitted to the mask.
    QTest::keyClick(form.Edit, Qt::Key_Escape);
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("ZDF1"));

    form.Edit->SetMaskedText(QStringLiteral("K12 "));
    QCOMPARE(form.Edit->text(), QStringLiteral("K12_"));
    // Upper-casing belongs to typing. A lower-case k that is set does not fit, so the text comes
    // back as it was given, without a blank at the end.
    form.Edit->SetMaskedText(QStringLiteral("k12"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("k12"));
}

// The inherited setters have to behave like SetMaskedText(). If they wrote to the line edit
// directly, the underscores and separators on screen would no longer match the mask.
void TestMaskedEdit::setTextAndClearAreSetText() {
    Form form(TimeMask);
    form.Edit->setText(QStringLiteral(" 9:30"));
    QCOMPARE(form.Edit->text(), QStringLiteral("_9:30"));
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral(" 9:30"));
    form.Edit->clear();
    QCOMPARE(form.Edit->MaskedText(), QStringLiteral("  :  "));
    QVERIFY(!form.Edit->IsEdited());
}

void TestMaskedEdit::accessibleValueIsTheMaskedText() {
    Form form(TimeMask);
    auto* label = new QLabel(QStringLiteral("&From:"), &form.Dialog);
    // The buddy label provides the accessible name, without the ampersand.
    label->setBuddy(form.Edit);
    QVERIFY(form.Open());
    QTest::keyClicks(form.Edit, QStringLiteral("9"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.Edit);
    QVERIFY(accessible != nullptr);
    // The value is MaskedText(), with the hour moved to the right, and not the "9_:__" on screen,
    // whose underscores would be read aloud.
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral(" 9:  "));
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("From:"));
}

namespace {

// Gives null for a widget without an accessible object or without text support. The interface
// belongs to Qt's accessibility cache, so callers do not delete it.
QAccessibleTextInterface* TextOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->textInterface() : nullptr;
}

} // namespace

void TestMaskedEdit::accessibleTextFollowsTheFieldAndTheCaret() {
    Form form(DateMask);
    form.Edit->SetMaskedText(QStringLiteral("2026-")); // as Add presets it
    QVERIFY(form.Open());
    QAccessibleTextInterface* text = TextOf(form.Edit);
    QVERIFY(text != nullptr);
    QCOMPARE(form.Edit->text(), QStringLiteral("2026-__-__"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2026-  -  "));
    QCOMPARE(text->cursorPosition(), 5);

    QTest::keyClicks(form.Edit, QStringLiteral("1"));
    // Blanks replace the underscores, but the 1 stays at the place where it is shown. MaskedText()
    // would move it to the right, and the offsets would no longer agree with the caret.
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2026-1 -  "));
    QCOMPARE(text->cursorPosition(), 6);
    int start = -1;
    int end = -1;
    // A single character is asked for at its own offset, so start is that offset.
    QCOMPARE(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QStringLiteral("1"));
    QCOMPARE(start, 5);

    QTest::keyClick(form.Edit, Qt::Key_Home);
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(text->selectionCount(), 0);
    QTest::keyClick(form.Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form.Edit, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    // The end is exclusive: two steps from 0 select the places 0 and 1.
    QCOMPARE(std::pair(start, end), std::pair(0, 2));

    // A screen reader moving the caret moves the field's caret; typing goes on from there.
    text->setCursorPosition(8);
    QCOMPARE(form.Edit->cursorPosition(), 8);
    // The digits go into the day at 8 and 9. The caret jumped there without a separator being
    // typed, so the month keeps its open "1_" and gets no zero.
    QTest::keyClicks(form.Edit, QStringLiteral("24"));
    QCOMPARE(form.Edit->text(), QStringLiteral("2026-1_-24"));

    // A text set that does not fit the mask is read as it stands.
    form.Edit->SetMaskedText(QStringLiteral("2026-1x-5"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2026-1x-5"));
}

// Equal start and end stand for an insertion, anything else for a replacement up to but not
// including end. An empty text deletes the stretch.
void TestMaskedEdit::accessibleEditsGoThroughTheMask_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("edited");

    QTest::newRow("insert the month") << 5 << 5 << "12"
                                      << "2026-12-  " << true;
    // The hyphen in the text falls on the one in the mask, so 24 goes on in the day.
    QTest::newRow("insert over the separator") << 5 << 5 << "12-24"
                                               << "2026-12-24" << true;
    QTest::newRow("letters are refused") << 5 << 5 << "ab"
                                         << "2026-  -  " << false;
    // The stretch takes in the year, the hyphen and the first month place, yet the hyphen stays.
    QTest::newRow("delete the year, literals stay") << 0 << 6 << ""
                                                    << "    -  -  " << true;
    QTest::newRow("replace the year") << 0 << 4 << "1999"
                                      << "1999-  -  " << true;
    // The text has eleven characters for a mask of ten. The year must survive too, so the stretch
    // may not be cleared before the new text is known to fit.
    QTest::newRow("replace with too much changes nothing") << 0 << 4 << "1999-01-011"
                                                           << "2026-  -  " << false;
}

void TestMaskedEdit::accessibleEditsGoThroughTheMask() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    Form form(DateMask);
    form.Edit->SetMaskedText(QStringLiteral("2026-"));
    QVERIFY(form.Open());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.Edit);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable != nullptr);
    QVERIFY(accessible->state().editable);
    // Deleting also goes through replaceText(), with an empty text.
    if (start == end)
        editable->insertText(start, inserted);
    else
        editable->replaceText(start, end, inserted);
    QTEST(form.Edit->MaskedText(), "text");
    QTEST(form.Edit->IsEdited(), "edited");
    // Whatever the edit, the date on screen keeps its ten places.
    QCOMPARE(form.Edit->text().size(), 10);
}

void TestMaskedEdit::accessibleCharacterPlaces() {
    Form form(TimeMask);
    form.Edit->SetMaskedText(QStringLiteral("20:15"));
    QVERIFY(form.Open());
    QAccessibleTextInterface* text = TextOf(form.Edit);
    QVERIFY(text != nullptr);
    const QRect first = text->characterRect(0);
    // Offset 3 is the 1 of 20:15; the colon at 2 counts as a character, so there is a gap between
    // the two rectangles.
    const QRect fourth = text->characterRect(3);
    QVERIFY(!first.isEmpty());
    QVERIFY(fourth.left() > first.right());
    // Character rectangles are in screen coordinates and have to be mapped back before they are
    // compared with the field.
    QVERIFY(form.Edit->rect().contains(form.Edit->mapFromGlobal(fourth.center())));
    QCOMPARE(text->offsetAtPoint(QPoint(fourth.left() + 1, fourth.center().y())), 3);
    // Offset 5 is one past the last character and has no rectangle.
    QVERIFY(text->characterRect(5).isEmpty());
}

void TestMaskedEdit::accessibleSelectionIsTheFieldsSelection_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("selectedStart"); // what the field then has selected
    QTest::addColumn<int>("selectedLength");
    QTest::newRow("inside the date") << DateMask << QStringLiteral("2026-12-25") << 3 << 7 << 3 << 4;
    // The ends are put in order: 7 to 3 selects four characters from 3.
    QTest::newRow("backwards") << DateMask << QStringLiteral("2026-12-25") << 7 << 3 << 3 << 4;
    // The end is cut to the length of the text, 5, which leaves three characters from 2.
    QTest::newRow("past the end") << TimeMask << QStringLiteral("20:15") << 2 << 40 << 2 << 3;
    // The text is used as it stands, with four characters and no colon added, so 1 to 3 selects
    // "01".
    QTest::newRow("a text that does not fit the mask")
        << TimeMask << QStringLiteral("2015") << 1 << 3 << 1 << 2;
}

// A screen reader selecting a stretch selects it in the field, and reads back what it selected.
void TestMaskedEdit::accessibleSelectionIsTheFieldsSelection() {
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, selectedStart);
    QFETCH(int, selectedLength);
    Form form(mask);
    form.Edit->SetMaskedText(text);
    QVERIFY(form.Open());
    QAccessibleTextInterface* accessible = TextOf(form.Edit);
    QVERIFY(accessible != nullptr);
    accessible->setSelection(0, start, end);
    QCOMPARE(form.Edit->selectionStart(), selectedStart);
    QCOMPARE(form.Edit->selectionLength(), selectedLength);
    QCOMPARE(accessible->selectionCount(), 1);
    int readStart = -1;
    int readEnd = -1;
    accessible->selection(0, &readStart, &readEnd);
    QCOMPARE(readStart, selectedStart);
    QCOMPARE(readEnd - readStart, selectedLength);
    // The accessible text has blanks where the field shows underscores. The two can be compared
    // here because the rows have no empty places.
    QCOMPARE(accessible->text(readStart, readEnd), form.Edit->text().mid(selectedStart, selectedLength));
}

// Supplies the QApplication that the widgets, the focus and the clipboard need.
QTEST_MAIN(TestMaskedEdit)
#include "test_maskededit.moc"
