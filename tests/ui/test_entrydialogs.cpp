// SPDX-License-Identifier: GPL-3.0-or-later
// The Add, Change and Delete dialogs driven as a user drives them: presets, the end time and duration
// kept consistent, the refusal of an empty date or title, and the entry line composed from the fields.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "core/cp1252.h"
#include "model/channeltable.h"
#include "model/entryline.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/ZORVedel.h"
#include "ui/dialogs/recordmarkgroup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a table from literals given in any order. The dialogs show the channels sorted, so K12
// before ARD here still gives ARD at index 0 and K12 at index 1, which the expected indexes below
// rely on.
ChannelTable Channels(std::initializer_list<const char*> lines) {
    ChannelTable table;
    for (const char* line : lines)
        table.Add(ShortText(line));
    return table;
}

// Entry lines are Windows-1252 bytes, so they are decoded as such before being compared with
// QString literals. Latin-1 would get characters such as the euro sign wrong.
QString Text(ShortText s) {
    return FromWindows1252(s);
}

// Qt gives keyboard focus only within the active window, so the focusWidget() checks and the
// focus-driven recomputing need the dialog to be active and not merely shown.
void ShowActive(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// Goes into the field, types over it from its start and leaves it with Tab.
void TypeAndLeave(QLineEdit* field, const QString& keys) {
    // Home puts the caret at the first place of the mask, so digits alone fill it: "2130" becomes
    // 21:30. The final Tab matters, because the dialog recomputes its other fields when a field is
    // left. Empty keys leave the content as it was.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Runs the action on the modal dialog as soon as one is open.
void WhenModal(std::function<void(QWidget*)> action) {
    // A zero timer runs in whatever event loop is active, including that of a dialog's exec(). The
    // call can therefore be made before the blocking exec() and still act inside it. Until a modal
    // dialog is there, each round arms the next.
    QTimer::singleShot(0, qApp, [action] {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else
            WhenModal(action);
    });
}

// Any kind but "Add" gives the Change dialog. "Delete" must be handled by the caller, and no
// preset is made here, so the caller decides whether the fields are filled.
std::unique_ptr<TEntryDialog> MakeEntryDialog(const QString& kind) {
    if (kind == u"Add"_s)
        return std::make_unique<TDlgAdd>();
    return std::make_unique<TDlgChange>();
}

} // namespace

class TestEntryDialogs final : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ClearMessageAnswers(); }

    void dialogsHaveTheirCaptionsLabelsAndBuddies_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("add") << u"Add"_s;
        QTest::newRow("change") << u"Change"_s;
        QTest::newRow("delete") << u"Delete"_s;
    }
    void dialogsHaveTheirCaptionsLabelsAndBuddies() {
        QFETCH(QString, kind);
        std::unique_ptr<QDialog> dialog;
        // TDlgDelete is created here because MakeEntryDialog returns only the two editing dialogs.
        // QDialog is the base all three share.
        if (kind == u"Delete"_s)
            dialog = std::make_unique<TDlgDelete>();
        else
            dialog = MakeEntryDialog(kind);
        QCOMPARE(dialog->windowTitle(), kind);
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog->minimumSize(), QSize(594, 213));
        QCOMPARE(dialog->maximumSize(), QSize(594, 213));

        QStringList labels;
        QList<QWidget*> buddies;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // isHidden() is true only for a label hidden on its own account. The dialog has not
            // been shown, so isVisible() would be false for every label and could not tell them
            // apart.
            if (label->isHidden())
                continue; // the line that shows clashes, only while there are any
            labels << label->text();
            if (label->buddy() != nullptr)
                buddies << label->buddy();
        }
        // Both lists are sorted, so only the texts count and not the order in which the labels
        // were created. "(hh:mm)" stands in the list twice, so a missing one is still noticed.
        labels.sort();
        QStringList expected{u"Date:"_s,   u"(yyyy-mm-dd)"_s,  u"From:"_s,     u"(hh:mm)"_s,  u"To:"_s,
                             u"(hh:mm)"_s, u"/   Duration:"_s, u"(minutes)"_s, u"Channel:"_s, u"Title:"_s};
        expected.sort();
        QCOMPARE(labels, expected);
        // Every input field is announced by its label.
        for (QWidget* field : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field))
                QVERIFY2(buddies.contains(field), qPrintable(field->objectName()));
        }
        QStringList radios;
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            radios << radio->text();
        // Not sorted, unlike the labels: the choices must be found in the order Yes, No, Neutral.
        QCOMPARE(radios, (QStringList{u"Yes"_s, u"No"_s, u"Neutral"_s}));
    }

    void tabGoesRowByRow() {
        TDlgAdd dialog;
        dialog.Preset(ShortText(), ChannelTable());
        ShowActive(dialog);
        // The record group is one stop, on its checked choice; the arrow keys move within it.
        const QList<QWidget*> expected{dialog.GrpRecord->BtnRecNeutral,
                                       dialog.TxtTimeFrom,
                                       dialog.TxtTimeTo,
                                       dialog.TxtDuration,
                                       dialog.TxtChannel,
                                       dialog.TxtTitle,
                                       dialog.BtnOK(),
                                       dialog.BtnCancel(),
                                       dialog.TxtDate};
        QList<QWidget*> visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
    }

    void tabIntoTheRecordGroupLandsOnTheCheckedChoice_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("checked"); // 0 Yes, 1 No, 2 Neutral
        QTest::newRow("record") << u"+"_s << 0;
        QTest::newRow("do not record") << u"-"_s << 1;
        QTest::newRow("undecided") << u"?"_s << 2;
    }
    void tabIntoTheRecordGroupLandsOnTheCheckedChoice() {
        QFETCH(QString, mark);
        QFETCH(int, checked);
        TDlgChange dialog;
        const QString line = u"2026-12-24 20:15-21:45 K12  "_s + mark + u" Concert"_s;
        dialog.Preset(ToWindows1252(line), Channels({"K12 Twelve"}));
        ShowActive(dialog);
        QRadioButton* const choices[] = {dialog.GrpRecord->BtnRecYes, dialog.GrpRecord->BtnRecNo,
                                         dialog.GrpRecord->BtnRecNeutral};
        QVERIFY(choices[checked]->isChecked());
        QCOMPARE(QApplication::focusWidget(), dialog.TxtDate);
        QTest::keyClick(dialog.TxtDate, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), choices[checked]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.TxtTimeFrom);
        QTest::keyClick(dialog.TxtTimeFrom, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), choices[checked]);

        // A choice made with the mouse, then back to the date and in again: the new choice.
        QRadioButton* other = choices[(checked + 1) % 3];
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(other->isChecked());
        dialog.TxtDate->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(dialog.TxtDate, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), other);
    }

    void addPresetsTheYearAndKeepsTheDuration_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("dateShown");
        QTest::addColumn<QString>("dateAfterTyping");
        QTest::newRow("year of today") << u"2000-03-14"_s << u"2000-  -  "_s << u"2000-03-14"_s;
        QTest::newRow("no today") << QString() << u"    -  -  "_s << u"0314-  -  "_s;
    }
    void addPresetsTheYearAndKeepsTheDuration() {
        QFETCH(QString, today);
        QFETCH(QString, dateShown);
        QFETCH(QString, dateAfterTyping);
        TDlgAdd dialog;
        dialog.TxtDuration->SetMaskedText(u" 90"_s);
        dialog.TxtTimeFrom->SetMaskedText(u"10:00"_s);
        dialog.TxtTitle->setText(u"Old"_s);
        dialog.GrpRecord->BtnRecYes->setChecked(true);
        dialog.Preset(ToWindows1252(today), Channels({"K12 Twelve", "ARD One"}));
        ShowActive(dialog);

        QCOMPARE(dialog.TxtDate->MaskedText(), dateShown);
        QCOMPARE(QApplication::focusWidget(), dialog.TxtDate);
        QCOMPARE(dialog.TxtTimeFrom->MaskedText(), u"  :  "_s);
        QCOMPARE(dialog.TxtTimeTo->MaskedText(), u"  :  "_s);
        QCOMPARE(dialog.TxtDuration->MaskedText(), u" 90"_s);
        QCOMPARE(dialog.TxtTitle->text(), QString());
        QVERIFY(dialog.GrpRecord->BtnRecNeutral->isChecked());
        QCOMPARE(dialog.TxtChannel->currentIndex(), -1);
        QCOMPARE(dialog.TxtChannel->count(), 2);
        QCOMPARE(dialog.TxtChannel->itemText(0), u"ARD One"_s);

        // The caret waits behind the year.
        QTest::keyClicks(dialog.TxtDate, u"0314"_s);
        QCOMPARE(dialog.TxtDate->MaskedText(), dateAfterTyping);
    }

    void endTimeAndDurationFollowEachOther_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("inDuration"); // else typed into the end-time field
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toAfter");
        QTest::addColumn<QString>("durationAfter");
        // 20:00 plus 90 minutes gives 21:30. The duration is shown right-aligned in three places,
        // hence the leading blank.
        QTest::newRow("start and duration")
            << u"20:00"_s << QString() << QString() << true << u"90"_s << u"21:30"_s << u" 90"_s;
        // 23:30 plus 90 minutes would be 25:00, and the end time wraps to 01:00 of the next day.
        QTest::newRow("past midnight")
            << u"23:30"_s << QString() << QString() << true << u"90"_s << u"01:00"_s << u" 90"_s;
        // An end before the start counts as the next day, so 20:00 to 19:00 is 23 hours or 1380
        // minutes. The field has three places and shows 999 instead.
        QTest::newRow("end before start")
            << u"20:00"_s << QString() << QString() << false << u"1900"_s << u"19:00"_s << u"999"_s;
        // Leaving the duration blank is not a duration of zero: the end time stays and no duration
        // is filled in.
        QTest::newRow("blank duration")
            << u"20:00"_s << u"21:00"_s << QString() << true << QString() << u"21:00"_s << u"   "_s;
        // Without a start there is nothing to count from, so the typed duration must not change
        // the end time. The next row checks the same for a typed end time.
        QTest::newRow("no start, duration")
            << QString() << u"21:00"_s << QString() << true << u"30"_s << u"21:00"_s << u" 30"_s;
        QTest::newRow("no start, end")
            << QString() << QString() << u" 30"_s << false << u"2100"_s << u"21:00"_s << u" 30"_s;
    }
    void endTimeAndDurationFollowEachOther() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, duration);
        QFETCH(bool, inDuration);
        QFETCH(QString, typed);
        QFETCH(QString, toAfter);
        QFETCH(QString, durationAfter);
        TDlgAdd dialog;
        dialog.Preset(ShortText(), ChannelTable());
        // Set after Preset, because Preset clears the times. The duration is set here as well, so
        // that each row fixes all three fields itself.
        dialog.TxtTimeFrom->SetMaskedText(from);
        dialog.TxtTimeTo->SetMaskedText(to);
        dialog.TxtDuration->SetMaskedText(duration);
        ShowActive(dialog);
        TypeAndLeave(inDuration ? dialog.TxtDuration : dialog.TxtTimeTo, typed);
        QCOMPARE(dialog.TxtTimeTo->MaskedText(), toAfter);
        QCOMPARE(dialog.TxtDuration->MaskedText(), durationAfter);
    }

    void leavingTheStartRecomputesOnlyInChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("duration");
        // Moving the start from 20:00 to 21:00 with the end at 21:30 leaves Add at the 90 minutes
        // entered before.
        QTest::newRow("add keeps") << u"Add"_s << u" 90"_s;
        // The Change dialog recounts from the new start: 21:00 to 21:30 is 30 minutes.
        QTest::newRow("change recomputes") << u"Change"_s << u" 30"_s;
    }
    void leavingTheStartRecomputesOnlyInChange() {
        QFETCH(QString, kind);
        QFETCH(QString, duration);
        std::unique_ptr<TEntryDialog> dialog = MakeEntryDialog(kind);
        ShowActive(*dialog);
        TypeAndLeave(dialog->TxtTimeFrom, u"2000"_s);
        TypeAndLeave(dialog->TxtTimeTo, u"2130"_s);
        QCOMPARE(dialog->TxtDuration->MaskedText(), u" 90"_s);
        TypeAndLeave(dialog->TxtTimeFrom, u"2100"_s);
        QCOMPARE(dialog->TxtDuration->MaskedText(), duration);
    }

    void emptyDateOrTitleIsRefusedWithTheInputKept_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both") << u"20000314"_s << u"News"_s << true;
        QTest::newRow("no title") << u"20000314"_s << QString() << false;
        // Blanks alone count as an empty title, yet the check below expects them back in the field
        // as typed.
        QTest::newRow("blank title") << u"20000314"_s << u"   "_s << false;
        QTest::newRow("no date") << QString() << u"News"_s << false;
    }
    void emptyDateOrTitleIsRefusedWithTheInputKept() {
        QFETCH(QString, date);
        QFETCH(QString, title);
        QFETCH(bool, accepted);
        TDlgAdd dialog;
        // An empty date for today leaves the year blank too. Otherwise the row without a date
        // would begin with a year already filled in.
        dialog.Preset(ShortText(), ChannelTable());
        // Queued before the dialog runs, since the error comes up while RunEntryDialog is still at
        // work. Accepted rows queue nothing, so no answer is left over for a later test.
        if (!accepted)
            QueueMessageAnswer(MsgAnswer::Ok);
        QString dateAgain;
        QString titleAgain;
        WhenModal([&](QWidget*) {
            QTest::keyClick(dialog.TxtDate, Qt::Key_Home);
            QTest::keyClicks(dialog.TxtDate, date);
            QTest::keyClicks(dialog.TxtTitle, title);
            QTest::mouseClick(dialog.BtnOK(), Qt::LeftButton);
            // Armed after the click on OK, so this inner action meets the dialog when it comes
            // back after the error. It reads the fields there and then cancels, which is why
            // RunEntryDialog returns false.
            if (!accepted)
                WhenModal([&](QWidget*) {
                    dateAgain = dialog.TxtDate->MaskedText();
                    titleAgain = dialog.TxtTitle->text();
                    QTest::mouseClick(dialog.BtnCancel(), Qt::LeftButton);
                });
        });
        QCOMPARE(RunEntryDialog(dialog), accepted);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(shown.front().Title, u"Error"_s);
            QCOMPARE(shown.front().Text, u"Need non-empty Date and Title fields"_s);
            // The refusal must not fill, clear or reformat the date: a blank mask comes back blank
            // and a typed date comes back whole.
            QCOMPARE(dateAgain, date.isEmpty() ? u"    -  -  "_s : u"2000-03-14"_s);
            QCOMPARE(titleAgain, title);
        }
    }

    void addComposesTheLineWithAnUpperCasedChannel() {
        TDlgAdd dialog;
        dialog.Preset(ShortText(), Channels({"k12 lower case", "ZDF Second"}));
        ShowActive(dialog);
        TypeAndLeave(dialog.TxtDate, u"20000314"_s);
        TypeAndLeave(dialog.TxtTimeFrom, u"2015"_s);
        TypeAndLeave(dialog.TxtTimeTo, u"2145"_s);
        dialog.TxtChannel->setFocus();
        // From no choice, Down takes the first item. "k12 lower case" is sorted before "ZDF
        // Second".
        QTest::keyClick(dialog.TxtChannel, Qt::Key_Down);
        QCOMPARE(dialog.TxtChannel->currentText(), u"k12 lower case"_s);
        QTest::keyClicks(dialog.TxtTitle, u"  Evening concert  "_s);
        // The identifier of a channel from the table is upper-cased and padded, the blanks around
        // the title are dropped, and the untouched record choice gives "?".
        QCOMPARE(Text(ComposeEntryFromDialog(dialog)), u"2000-03-14 20:15-21:45 K12  ? Evening concert"_s);
    }

    // Without channels the box says so; F4 there opens the channel list and offers its channels.
    void anEmptyChannelBoxOffersTheChannelList() {
        TDlgAdd dialog;
        dialog.Preset(ShortText("2026-12-25"), ChannelTable());
        // No channel list to offer: the box is just empty, and F4 does nothing.
        QCOMPARE(dialog.TxtChannel->placeholderText(), QString());
        ShowActive(dialog);
        // No channel list command is set yet, so the key must neither close the dialog nor move
        // the focus.
        QTest::keyClick(dialog.TxtDate, Qt::Key_F4);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.TxtDate);

        // The command returns a pointer to this table, so the table must live as long as the
        // dialog may use it.
        const ChannelTable made = Channels({"K12  Concert channel"});
        int opened = 0;
        dialog.SetChannelListCommand([&] {
            ++opened;
            return &made;
        });
        // Preset is called again now that a command exists, and from here on the empty box is
        // expected to show its hint.
        dialog.Preset(ShortText("2026-12-25"), ChannelTable());
        QCOMPARE(dialog.TxtChannel->count(), 0);
        QCOMPARE(dialog.TxtChannel->placeholderText(), NoChannelsText);
        QCOMPARE(dialog.TxtChannel->accessibleDescription(), NoChannelsText);
        QVERIFY(NoChannelsText.contains(u"F4"_s));
        QTest::keyClick(dialog.TxtDate, Qt::Key_F4);
        QCOMPARE(opened, 1);
        // The dialog takes the channels from the returned table but leaves the choice open. The
        // hint goes away with the first item, and the focus moves from the date to the box, so
        // that an arrow key can choose at once.
        QCOMPARE(dialog.TxtChannel->count(), 1);
        QCOMPARE(dialog.TxtChannel->currentIndex(), -1);
        QCOMPARE(dialog.TxtChannel->placeholderText(), QString());
        QCOMPARE(dialog.TxtChannel->accessibleDescription(), QString());
        QCOMPARE(QApplication::focusWidget(), dialog.TxtChannel);
        QTest::keyClick(dialog.TxtChannel, Qt::Key_Down);
        QCOMPARE(dialog.TxtChannel->currentText(), u"K12  Concert channel"_s);

        // A channel list closed without a change keeps the choice.
        dialog.SetChannelListCommand([] { return nullptr; });
        // Here the command returns null, which stands for no change. The box must not be refilled,
        // as that would lose the chosen item.
        QTest::keyClick(dialog.TxtChannel, Qt::Key_F4);
        QCOMPARE(dialog.TxtChannel->currentText(), u"K12  Concert channel"_s);
        dialog.reject();
    }

    void changeReadsTheLineBack_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("checked"); // 0 Yes, 1 No, 2 Neutral
        QTest::addColumn<int>("channelIndex");
        QTest::addColumn<QString>("composed");
        QTest::newRow("yes, known channel") << u"2000-03-14 20:15-21:45 K12  + Evening concert"_s << 0 << 1
                                            << u"2000-03-14 20:15-21:45 K12  + Evening concert"_s;
        QTest::newRow("no") << u"2000-03-14 20:15-21:45 ARD  - News"_s << 1 << 0
                            << u"2000-03-14 20:15-21:45 ARD  - News"_s;
        QTest::newRow("blank mark") << u"2000-03-14 20:15-21:45 K12    News"_s << 2 << 1
                                    << u"2000-03-14 20:15-21:45 K12  ? News"_s;
        // An identifier the table lacks is a choice of its own, at its sorted place, and comes back as it
        // was.
        QTest::newRow("unknown channel")
            << u"2000-03-14 20:15-21:45 XYZ9 ? News"_s << 2 << 2 << u"2000-03-14 20:15-21:45 XYZ9 ? News"_s;
        QTest::newRow("lower-case identifier is not found")
            << u"2000-03-14 20:15-21:45 k12  ? News"_s << 2 << 1 << u"2000-03-14 20:15-21:45 k12  ? News"_s;
        QTest::newRow("unknown identifier before the others")
            << u"2000-03-14 20:15-21:45 AB   + News"_s << 0 << 0 << u"2000-03-14 20:15-21:45 AB   + News"_s;
        QTest::newRow("no channel stays none")
            << u"2000-03-14 20:15-21:45      ? News"_s << 2 << -1 << u"2000-03-14 20:15-21:45      ? News"_s;
    }
    void changeReadsTheLineBack() {
        QFETCH(QString, line);
        QFETCH(int, checked);
        QFETCH(int, channelIndex);
        QFETCH(QString, composed);
        TDlgChange dialog;
        dialog.Preset(ToWindows1252(line), Channels({"K12 Twelve", "ARD One"}));
        ShowActive(dialog);
        QCOMPARE(QApplication::focusWidget(), dialog.TxtDate);
        QCOMPARE(dialog.TxtDate->MaskedText(), u"2000-03-14"_s);
        QCOMPARE(dialog.TxtDuration->MaskedText(), u" 90"_s);
        const QRadioButton* buttons[] = {dialog.GrpRecord->BtnRecYes, dialog.GrpRecord->BtnRecNo,
                                         dialog.GrpRecord->BtnRecNeutral};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(buttons[i]->isChecked(), i == checked);
        QCOMPARE(dialog.TxtChannel->currentIndex(), channelIndex);
        QCOMPARE(Text(ComposeEntryFromDialog(dialog)), composed);
        // The table's two lines stay choices; an identifier it lacks is one more, shown as it stands.
        const bool ownItem = channelIndex >= 0 && !composed.mid(23, 4).startsWith(u"K12"_s) &&
                             !composed.mid(23, 4).startsWith(u"ARD"_s);
        QCOMPARE(dialog.TxtChannel->count(), ownItem ? 3 : 2);
        if (ownItem)
            QCOMPARE(dialog.TxtChannel->currentText(), line.mid(23, 4));
    }

    // Choosing a channel of the table instead of the entry's unknown identifier takes that channel.
    void changeFromAnUnknownChannelToAKnownOne() {
        TDlgChange dialog;
        dialog.Preset(ShortText("2000-03-14 20:15-21:45 XYZ9 ? News"), Channels({"K12 Twelve", "ARD One"}));
        ShowActive(dialog);
        dialog.TxtChannel->setFocus();
        // XYZ9 is the last of three items, at index 2, so one step up reaches K12 at index 1.
        QTest::keyClick(dialog.TxtChannel, Qt::Key_Up);
        QCOMPARE(dialog.TxtChannel->currentText(), u"K12 Twelve"_s);
        QCOMPARE(Text(ComposeEntryFromDialog(dialog)), u"2000-03-14 20:15-21:45 K12  ? News"_s);
        // The next entry shown starts from the table alone.
        dialog.Preset(ShortText("2000-03-14 20:15-21:45 ARD  ? News"), Channels({"K12 Twelve", "ARD One"}));
        // The item added for XYZ9 must not survive into the next entry, or identifiers from
        // earlier entries would pile up in the box.
        QCOMPARE(dialog.TxtChannel->count(), 2);
    }

    // After the empty-field check, a date or time that cannot exist is named in an error box and the
    // dialog comes back with the input; blank month, day and times stay allowed.
    void impossibleDateOrTimeIsRefusedWithTheInputKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("atFault"); // the field the dialog comes back at
        QTest::newRow("30 February") << u"Add"_s << u"20260230"_s << QString() << QString()
                                     << u"2026-02-30 is not a date."_s << u"date"_s;
        QTest::newRow("month 13") << u"Change"_s << u"20261345"_s << QString() << QString()
                                  << u"2026-13-45 is not a date."_s << u"date"_s;
        // A typed 00 is a day that does not exist and is refused, while a day left blank is
        // allowed.
        QTest::newRow("day 0") << u"Add"_s << u"20260500"_s << QString() << QString()
                               << u"2026-05-00 is not a date."_s << u"date"_s;
        QTest::newRow("hour 25") << u"Add"_s << u"20260228"_s << u"2500"_s << QString()
                                 << u"25:00 is not a time of day."_s << u"from"_s;
        QTest::newRow("minute 61") << u"Change"_s << u"20260228"_s << u"1200"_s << u"1261"_s
                                   << u"12:61 is not a time of day."_s << u"to"_s;
        // Covers the edges that must pass: 2028 is a leap year, 24:00 is taken as a time of day,
        // and an end of 00:30 may come before the start.
        QTest::newRow("29 February of a leap year")
            << u"Add"_s << u"20280229"_s << u"2400"_s << u"0030"_s << QString() << QString();
        QTest::newRow("blank month and day")
            << u"Add"_s << u"2026"_s << QString() << QString() << QString() << QString();
        QTest::newRow("blank day") << u"Change"_s << u"202604"_s << QString() << QString() << QString()
                                   << QString();
    }
    void impossibleDateOrTimeIsRefusedWithTheInputKept() {
        QFETCH(QString, kind);
        QFETCH(QString, date);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, atFault);
        const std::unique_ptr<TEntryDialog> dialog = MakeEntryDialog(kind);
        // Preset takes different arguments in the two dialogs, so the base type has to be cast
        // down. The casts are valid because MakeEntryDialog chooses the type by the same test on
        // kind.
        if (kind == u"Add"_s)
            static_cast<TDlgAdd&>(*dialog).Preset(ShortText(), ChannelTable());
        else
            static_cast<TDlgChange&>(*dialog).Preset(ShortText("2026-01-01      -      ? Old"),
                                                     ChannelTable());
        // Maps the names in the atFault column to the fields of this dialog, since the data rows
        // are made before any dialog exists.
        const std::map<QString, QLineEdit*> fields{
            {u"date"_s, dialog->TxtDate}, {u"from"_s, dialog->TxtTimeFrom}, {u"to"_s, dialog->TxtTimeTo}};
        const bool accepted = message.isEmpty();
        if (!accepted)
            QueueMessageAnswer(MsgAnswer::Ok);
        QString dateAgain;
        QString toAgain;
        QWidget* focusAgain = nullptr;
        QString selectedAgain;
        WhenModal([&](QWidget*) {
            for (auto [field, keys] : {std::pair{dialog->TxtDate, date}, std::pair{dialog->TxtTimeFrom, from},
                                       std::pair{dialog->TxtTimeTo, to}}) {
                // Each field is focused and typed into from its start, so digits overwrite what
                // Preset put there. Empty keys leave a field as it was.
                field->setFocus();
                QTest::keyClick(field, Qt::Key_Home);
                QTest::keyClicks(field, keys);
            }
            // The title must not be empty, or the check for empty fields would refuse the input
            // first and the date or time would never be judged.
            dialog->TxtTitle->setText(u"News"_s);
            dialog->TxtTitle->setFocus();
            QTest::keyClick(dialog->TxtTitle, Qt::Key_Return);
            if (!accepted)
                WhenModal([&](QWidget* again) {
                    // The dialog that comes back has to be active before its focus is read,
                    // otherwise focusWidget() could be null or belong to another window.
                    QApplication::setActiveWindow(again);
                    QVERIFY(QTest::qWaitForWindowActive(again));
                    dateAgain = dialog->TxtDate->MaskedText();
                    toAgain = dialog->TxtTimeTo->MaskedText();
                    focusAgain = QApplication::focusWidget();
                    if (auto* field = qobject_cast<QLineEdit*>(focusAgain))
                        selectedAgain = field->selectedText();
                    // Escape ends the second round, so a refused row makes RunEntryDialog return
                    // false and does not bring up a second error.
                    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
                });
        });
        QCOMPARE(RunEntryDialog(*dialog), accepted);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(shown.front().Title, u"Error"_s);
            QCOMPARE(shown.front().Text, message);
            // The separators belong to the mask and not to the typed keys: 2026-02-30 is compared
            // as 20260230. A blank end time is reduced to an empty string in the same way.
            QCOMPARE(dateAgain.remove(u'-').trimmed(), date);
            QCOMPARE(toAgain.remove(u':').trimmed(), to);
            // The dialog returns to the field at fault with its whole content selected, so that
            // typing replaces the wrong value.
            QCOMPARE(focusAgain, fields.at(atFault));
            QCOMPARE(selectedAgain, fields.at(atFault)->text());
        }
    }

    void titleHoldsOnlyWhatTheDataFileCan_data() {
        QTest::addColumn<QString>("pasted"); // empty: typed instead
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Omega has no place in Windows-1252 and becomes "?", while the accented e and the euro
        // sign are part of it and stay.
        QTest::newRow("typed outside Windows-1252")
            << QString() << u"\u03A9 caf\u00E9 \u20AC"_s << u"? caf\u00E9 \u20AC"_s;
        // An entry is one line of text, so control characters become blanks one for one: the line
        // break gives two, the tab one and the character 1A one at the end.
        QTest::newRow("pasted line break and tab")
            << u"One\r\nTwo\tThree\u001A"_s << QString() << u"One  Two Three "_s;
        // The emoji takes two UTF-16 units in a QString but must give one question mark, not two.
        QTest::newRow("pasted emoji") << u"Fun \U0001F600!"_s << QString() << u"Fun ?!"_s;
        // A title holds at most 225 characters, and a longer paste is cut to that length instead
        // of being refused.
        QTest::newRow("pasted too long") << QString(300, u'x') << QString() << QString(225, u'x');
    }
    void titleHoldsOnlyWhatTheDataFileCan() {
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TDlgAdd dialog;
        ShowActive(dialog);
        dialog.TxtTitle->setFocus();
        if (pasted.isEmpty()) {
            // The characters go out with their text and an unknown key code, because Omega and the
            // euro sign have no plain ASCII key that keyClicks could press.
            for (QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, dialog.TxtTitle, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        } else {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(dialog.TxtTitle, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(dialog.TxtTitle->text(), shown);
        // Composes the entry and reads the title back out of it, which shows that what the field
        // displays is what the line keeps, apart from the blanks trimmed at both ends.
        QCOMPARE(Text(EntryTitleOf(ComposeEntryFromDialog(dialog))), shown.trimmed());
    }

    void deleteShowsTheEntryReadOnly_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("checked");
        QTest::newRow("known channel")
            << u"2000-03-14 23:00-01:00 K12  + Late film"_s << u"K12 Twelve"_s << 0;
        QTest::newRow("bare identifier") << u"2000-03-14 23:00-01:00 XYZ9 x Late film"_s << u"XYZ9"_s << 2;
    }
    void deleteShowsTheEntryReadOnly() {
        QFETCH(QString, line);
        QFETCH(QString, channel);
        QFETCH(int, checked);
        TDlgDelete dialog;
        dialog.Preset(ToWindows1252(line), Channels({"K12 Twelve", "ARD One"}));
        ShowActive(dialog);
        QCOMPARE(QApplication::focusWidget(), dialog.OKBtn);
        QCOMPARE(dialog.TxtDate->text(), u"2000-03-14"_s);
        QCOMPARE(dialog.TxtTimeFrom->text(), u"23:00"_s);
        QCOMPARE(dialog.TxtTimeTo->text(), u"01:00"_s);
        QCOMPARE(dialog.TxtDuration->text(), u"120"_s);
        QCOMPARE(dialog.TxtChannel->text(), channel);
        QCOMPARE(dialog.TxtTitle->text(), u"Late film"_s);
        for (QLineEdit* field : {dialog.TxtDate, dialog.TxtTimeFrom, dialog.TxtTimeTo, dialog.TxtDuration,
                                 dialog.TxtChannel, dialog.TxtTitle}) {
            QVERIFY(field->isReadOnly());
            // Reached by Tab, for a screen reader to read it; a click leaves the focus on OK.
            QCOMPARE(field->focusPolicy(), Qt::TabFocus);
        }
        const QRadioButton* buttons[] = {dialog.GrpRecord->BtnRecYes, dialog.GrpRecord->BtnRecNo,
                                         dialog.GrpRecord->BtnRecNeutral};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->isChecked(), i == checked);
            QVERIFY(!buttons[i]->isEnabled());
        }
        // Enter confirms, Esc does not.
        dialog.hide();
        WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        WhenModal([&](QWidget*) { QTest::keyClick(dialog.OKBtn, Qt::Key_Return); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestEntryDialogs)
#include "test_entrydialogs.moc"
