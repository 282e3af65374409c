// SPDX-License-Identifier: GPL-3.0-or-later
// Watch rules in the guide window beside a real main window: the programmes a rule takes show its
// name, "Apply rules" adds them as one step of the history while the window stays usable, a rule that
// gives up is named, and a rule made from a programme.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "core/watchrules.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/guide/declineddialog.h"
#include "ui/guide/guidewindow.h"
#include "ui/guide/ruleeditdialog.h"
#include "ui/guide/rulesdialog.h"
#include "ui/session/edithistory.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the guide window against a small fixed guide and a rules file, and checks what the rules
// do to the programme table, the list of entries, the undo history and the rules file itself. Most
// tests start from OpenGuide, which lays out the files, reads the guide and leaves the window
// active for key presses. The fixture owns the main window and the guide window refers to it, so
// cleanup takes them down in that order. Dialogs and message boxes block their caller, so their
// handlers or answers are set up before the click that opens them.
const QByteArray GuideText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tv>\n"
    "  <channel id=\"bbc4.uk\"><display-name>BBC Four</display-name></channel>\n"
    "  <channel id=\"r3.uk\"><display-name>BBC Radio 3</display-name></channel>\n"
    "  <programme start=\"20260314210000 +0000\" stop=\"20260314220000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>Great Railway Journeys</title></programme>\n"
    "  <programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Mars</sub-title></programme>\n"
    "  <programme start=\"20260315201500 +0000\" stop=\"20260315210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Venus</sub-title></programme>\n"
    "  <programme start=\"20260314193000 +0000\" stop=\"20260314210000 +0000\" channel=\"r3.uk\">\n"
    "    <title>Evening Concert</title></programme>\n"
    "</tv>\n";

// Covers three cases: a title matched in part and without regard to case, an exact title limited
// to a channel whose id differs from the guide's in case only, and a rule that is switched off
// although its title would match.
const QByteArray Rules = "[Concerts]\nTitle=concert\nMark=+\n"
                         "[Sky]\nTitle=the sky at night\nMatch=exact\nChannels=BBC4.uk\nMark=+\n"
                         "[Off]\nTitle=railway\nEnabled=0\n";

QStringList Column(const QTableView* view, int column) {
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        rows.append(view->model()->index(row, column).data().toString());
    }
    return rows;
}

// So many programmes on which "(a+)+$" backtracks without end, from 2026-03-20 on, a quarter of an hour
// each: searching them with it takes a while.
QByteArray CostlyGuide(int count) {
    QByteArray guide = "<tv><channel id=\"r3.uk\"><display-name>BBC Radio 3</display-name></channel>\n";
    for (int i = 0; i < count; ++i) {
        guide += QString::asprintf("<programme start=\"202603%02d%02d%02d00 +0000\" channel=\"r3.uk\">"
                                   "<title>%s: part %d</title></programme>\n",
                                   20 + i / 96, i % 96 / 4, i % 4 * 15, QByteArray(30, 'a').constData(), i)
                     .toLatin1();
    }
    return guide + "</tv>\n";
}

const QByteArray CostlyRules = "[Bomb]\nTitle=(a+)+$\nMatch=regex\nMark=+\n[Parts]\nTitle=part\nMark=-\n";

// The key goes to whatever has the focus, so the window must be active and the right widget
// focused beforehand.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

class TestGuideRules : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;
    std::unique_ptr<TDlgGuide> m_window;

    void OpenGuide(const QByteArray& guide = GuideText, const QByteArray& rules = Rules) {
        m_f.WriteFile(u"week.ZVC"_s, "R3   BBC Radio 3\r\n");
        m_f.OpenWith("2026-03-14 18:00-19:00 R3   - Earlier\r\n");
        m_f.WriteFile(u"week.zvr"_s, rules);
        m_f.WriteFile(u"guide.xml"_s, guide);
        m_window =
            std::make_unique<TDlgGuide>(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps(), m_f.Settings());
        QSignalSpy done(m_window.get(), &TDlgGuide::ReadingDone);
        m_window->ReadGuide(m_f.Path(u"guide.xml"_s));
        QVERIFY(done.wait(10000));
        QVERIFY(ActivateAndWait(m_window.get()));
    }

    // Opens the rules dialog and the editor of its first rule, and hands both to check, which closes them.
    void WithFirstRuleEditor(const std::function<void(TDlgRules&, TDlgRuleEdit&)>& check) {
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgRules*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->LstRules->setCurrentItem(dialog->LstRules->topLevelItem(0));
            OnNextModal([&, dialog](QWidget* next) {
                auto* editor = qobject_cast<TDlgRuleEdit*>(next);
                QVERIFY(editor != nullptr);
                check(*dialog, *editor);
            });
            dialog->BtnChange->click();
        });
        m_window->BtnRules->click();
    }

private slots:
    void initTestCase() { qputenv("TZ", "Europe/London"); }
    void cleanup() {
        m_window.reset();
        m_f.Discard();
        ClearMessageAnswers();
    }

    void programmesShowTheirRuleAndApplyAddsInOneStep() {
        OpenGuide();
        // The first day of the guide, in the order the programmes start.
        QCOMPARE(Column(m_window->LstProgrammes, 3),
                 (QStringList{u"Evening Concert"_s, u"The Sky at Night"_s, u"Great Railway Journeys"_s}));
        QCOMPARE(Column(m_window->LstProgrammes, 6), (QStringList{u"Concerts"_s, u"Sky"_s, QString()}));

        m_window->LstProgrammes->setFocus();
        Press(Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(m_window->LblStatus->text(),
                     u"3 added by 2 rules, 0 already in the list; 2 of them clash"_s);
        QCOMPARE(m_f.Lines(), (QStringList{u"2026-03-14 18:00-19:00 R3   - Earlier"_s,
                                           u"2026-03-14 19:30-21:00 R3   + Evening Concert"_s,
                                           u"2026-03-14 20:15-21:00 B01  + The Sky at Night - Mars"_s,
                                           u"2026-03-15 20:15-21:00 B01  + The Sky at Night - Venus"_s}));
        QCOMPARE(m_f.Wnd->Session().History().undoText(), u"Apply watch rules"_s);

        // Again: nothing twice.
        m_window->BtnApplyRules->click();
        QTRY_COMPARE(m_window->LblStatus->text(), u"0 added by 0 rules, 3 already in the list"_s);
        QVERIFY(TakeShownMessages().isEmpty()); // a few are added without a question
        // One Undo takes the whole addition back.
        m_f.Wnd->Session().History().undo();
        QCOMPARE(m_f.Lines(), QStringList{u"2026-03-14 18:00-19:00 R3   - Earlier"_s});
    }

    // Undo of what the rules took takes back what the history noted of it: run again, the rules take
    // the same programmes, rather than declining them as deleted. Redo notes them again.
    void undoTakesBackWhatTheHistoryNoted() {
        OpenGuide();
        const QString took = u"3 added by 2 rules, 0 already in the list; 2 of them clash"_s;
        m_window->BtnApplyRules->click();
        QTRY_COMPARE(m_window->LblStatus->text(), took);
        QCOMPARE(m_f.Wnd->Session().Document().History.Count(), 3);
        QVERIFY(ActivateAndWait(m_f.Wnd.get()));
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_f.Lines().size(), 1);
        QCOMPARE(m_f.Wnd->Session().Document().History.Count(), 0);
        QVERIFY(m_f.Wnd->Session().Document().Links.Empty());
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_f.Lines().size(), 4);
        QCOMPARE(m_f.Wnd->Session().Document().History.Count(), 3);
        QCOMPARE(m_f.Wnd->Session().Document().Links.IdentOf("bbc4.uk"), std::string("B01"));
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_Z, Qt::ControlModifier);

        QVERIFY(ActivateAndWait(m_window.get()));
        m_window->BtnApplyRules->click();
        QTRY_COMPARE(m_window->LblStatus->text(), took);
        QCOMPARE(m_f.Lines().size(), 4);
    }

    // The rules dialog counts the programmes whose entries were deleted since the rules took them;
    // restored, an entry is back as one step and its programme is declined no more.
    void declinedProgrammesAreCountedAndRestored() {
        OpenGuide();
        m_window->BtnApplyRules->click();
        QTRY_VERIFY(!m_window->IsApplyingRules());
        // Evening Concert and The Sky at Night - Mars deleted.
        m_f.Wnd->Session().RemoveRows(u"Delete 2 entries"_s, {RowRun{1, 2}});
        QCOMPARE(m_f.Lines().size(), 2);

        QString counted;
        QString recounted;
        QString restored;
        OnNextModal([&](QWidget* modal) {
            auto* rules = qobject_cast<TDlgRules*>(modal);
            QVERIFY(rules != nullptr);
            counted = rules->LblDeclined->text();
            OnNextModal([&](QWidget* next) {
                auto* declined = qobject_cast<TDlgDeclined*>(next);
                QVERIFY(declined != nullptr);
                QCOMPARE(declined->LstDeclined->count(), 2);
                QCOMPARE(QApplication::focusWidget(), declined->LstDeclined);
                Press(Qt::Key_Down);
                Press(Qt::Key_Up);
                restored = declined->LstDeclined->item(0)->text();
                Press(Qt::Key_R, Qt::AltModifier);
                QTRY_COMPARE(declined->LstDeclined->count(), 1);
                Press(Qt::Key_Escape);
            });
            rules->BtnDeclined->setFocus();
            Press(Qt::Key_Space);
            QVERIFY(ActivateAndWait(rules));
            recounted = rules->LblDeclined->text();
            Press(Qt::Key_Escape);
        });
        m_window->BtnRules->click();
        QCOMPARE(counted, u"Declined: 2"_s);
        QCOMPARE(recounted, u"Declined: 1"_s);
        QVERIFY(m_f.Lines().contains(restored));
        QCOMPARE(m_f.Lines().size(), 3);
        QCOMPARE(m_f.Wnd->Session().History().undoText(), u"Restore entry"_s);

        QVERIFY(ActivateAndWait(m_window.get()));
        m_window->BtnApplyRules->click();
        QTRY_COMPARE(m_window->LblStatus->text(), u"0 added by 0 rules, 2 already in the list, 1 declined"_s);
    }

    void aRuleThatCannotBeUsedIsNamed() {
        OpenGuide();
        m_f.WriteFile(u"week.zvr"_s, "[Broken]\nTitle=(x\nMatch=regex\n");
        m_window->BtnApplyRules->click();
        QCOMPARE(m_window->LblStatus->text(),
                 u"Rule 'Broken': the regular expression is not valid: missing closing parenthesis at 2"_s);
        QCOMPARE(m_f.Lines().size(), 1);
        QCOMPARE(Column(m_window->LstProgrammes, 6), (QStringList{QString(), QString(), QString()}));
    }

    void newRuleFromProgramme() {
        OpenGuide();
        m_window->LstProgrammes->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        const QModelIndex current = m_window->LstProgrammes->currentIndex();
        QCOMPARE(current.siblingAtColumn(3).data().toString(), u"Great Railway Journeys"_s);
        m_window->GrpRecord->BtnRecNo->setChecked(true);
        bool confirmed = false;
        OnNextModal([&](QWidget* modal) {
            auto* editor = qobject_cast<TDlgRuleEdit*>(modal);
            QVERIFY(editor != nullptr);
            QCOMPARE(editor->TxtName->text(), u"Great Railway Journeys"_s);
            QCOMPARE(editor->TxtTitle->text(), u"Great Railway Journeys"_s);
            QCOMPARE(editor->CmbMatch->currentIndex(), static_cast<int>(RuleMatch::Exact));
            QCOMPARE(editor->TxtChannels->text(), u"bbc4.uk"_s);
            QCOMPARE(editor->TxtFrom->text(), u"21:00"_s);
            QCOMPARE(editor->TxtTo->text(), u"22:00"_s);
            QVERIFY(editor->GrpRecord->BtnRecNo->isChecked());
            QTRY_VERIFY(editor->PreviewDone());
            QCOMPARE(editor->PreviewCount(), 1);
            OnNextModal([&](QWidget* next) {
                auto* dialog = qobject_cast<TDlgRules*>(next);
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->LstRules->topLevelItemCount(), 4);
                // First, chosen, and free to be moved down.
                QCOMPARE(dialog->LstRules->topLevelItem(0)->text(0), u"Great Railway Journeys"_s);
                QCOMPARE(dialog->LstRules->currentItem(), dialog->LstRules->topLevelItem(0));
                QVERIFY(dialog->BtnDown->isEnabled());
                QVERIFY(!dialog->BtnUp->isEnabled());
                confirmed = true;
                dialog->BtnOK->click();
            });
            Press(Qt::Key_Return);
        });
        m_window->BtnNewRule->click();
        QTRY_VERIFY(confirmed);
        const std::vector<WatchRule> rules = ReadWatchRules(m_f.PathBytes(u"week.zvr"_s));
        QCOMPARE(rules.size(), std::size_t(4));
        QCOMPARE(rules[0].Name, u"Great Railway Journeys"_s);
        QCOMPARE(rules[0].Mark, '-');
        QCOMPARE(rules[1].Name, u"Concerts"_s);
        QCOMPARE(Column(m_window->LstProgrammes, 6),
                 (QStringList{u"Concerts"_s, u"Sky"_s, u"Great Railway Journeys"_s}));
    }

    // A programme an earlier rule takes already: the new rule, first, takes it from now on.
    void aNewRuleWinsOverTheRulesBeforeIt() {
        OpenGuide();
        QCOMPARE(Column(m_window->LstProgrammes, 6).at(0), u"Concerts"_s);
        m_window->LstProgrammes->setFocus();
        Press(Qt::Key_Home, Qt::ControlModifier);
        bool confirmed = false;
        OnNextModal([&](QWidget* modal) {
            QCOMPARE(qobject_cast<TDlgRuleEdit*>(modal)->TxtName->text(), u"Evening Concert"_s);
            OnNextModal([&](QWidget* next) {
                auto* dialog = qobject_cast<TDlgRules*>(next);
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->LstRules->currentItem()->text(0), u"Evening Concert"_s);
                confirmed = true;
                dialog->BtnOK->click();
            });
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(confirmed);
        QCOMPARE(Column(m_window->LstProgrammes, 6),
                 (QStringList{u"Evening Concert"_s, u"Sky"_s, QString()}));
    }

    // Many entries at one click are asked about first, No the default; a few are added at once.
    void applyingManyAsksFirst() {
        // 1,000 hours on one channel and the first 200 of them on another: 400 of them clash.
        QByteArray guide = "<tv><channel id=\"a.tv\"><display-name>Alpha</display-name></channel>"
                           "<channel id=\"b.tv\"><display-name>Beta</display-name></channel>";
        const QDateTime first(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
        for (int hour = 0; hour < 1000; ++hour) {
            const QByteArray start = first.addSecs(hour * 3600).toString(u"yyyyMMddHHmmss"_s).toLatin1();
            const QByteArray stop =
                first.addSecs(hour * 3600 + 3000).toString(u"yyyyMMddHHmmss"_s).toLatin1();
            for (const char* channel : {"a", "b"}) {
                if (channel[0] == 'a' || hour < 200) {
                    guide += "<programme start=\"" + start + " +0000\" stop=\"" + stop +
                             " +0000\" channel=\"" + channel + ".tv\"><title>Show " + channel +
                             QByteArray::number(hour) + "</title></programme>";
                }
            }
        }
        guide += "</tv>";
        m_f.OpenWith(QByteArray());
        m_f.WriteFile(u"week.zvr"_s, "[A]\nTitle=show a\nMark=+\n[B]\nTitle=show b\nMark=+\n");
        m_f.WriteFile(u"many.xml"_s, guide);
        m_window =
            std::make_unique<TDlgGuide>(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps(), m_f.Settings());
        QSignalSpy done(m_window.get(), &TDlgGuide::ReadingDone);
        m_window->ReadGuide(m_f.Path(u"many.xml"_s));
        QVERIFY(done.wait(10000));
        QVERIFY(ActivateAndWait(m_window.get()));

        const auto answer = [&](Qt::Key key) {
            bool asked = false;
            OnNextModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box != nullptr);
                QCOMPARE(box->text(), u"Add 1,200 entries taken by 2 rules? 400 of them clash."_s);
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                asked = true;
                QTest::keyClick(box, key);
            });
            QVERIFY(ActivateAndWait(m_window.get()));
            QTest::keyClick(m_window.get(), Qt::Key_U, Qt::AltModifier);
            QTRY_VERIFY(asked);
        };
        // Enter takes the default: nothing is added.
        answer(Qt::Key_Return);
        QTRY_COMPARE(m_window->LblStatus->text(), u"Nothing added"_s);
        QCOMPARE(m_f.Wnd->Session().Entries().Count(), 0);
        answer(Qt::Key_Y);
        QTRY_COMPARE(m_window->LblStatus->text(),
                     u"1200 added by 2 rules, 0 already in the list; 400 of them clash"_s);
        QCOMPARE(m_f.Wnd->Session().Entries().Count(), 1200);
        QCOMPARE(TakeShownMessages().size(), 2);
    }

    void theRuleColumnShowsOnlyWithRules() {
        OpenGuide();
        QVERIFY(!m_window->LstProgrammes->isColumnHidden(6));
        m_f.WriteFile(u"week.zvr"_s, "[Off]\nTitle=railway\nEnabled=0\n");
        m_window->BtnApplyRules->click();
        QTRY_VERIFY(m_window->LstProgrammes->isColumnHidden(6));
    }

    void aRuleThatGivesUpIsNamedAndTheOthersTakeTheirs() {
        OpenGuide(CostlyGuide(300), CostlyRules);
        QueueMessageAnswer(MsgAnswer::Yes); // more than a few: asked first
        m_window->BtnApplyRules->click();
        QTRY_COMPARE(
            m_window->LblStatus->text(),
            u"300 added by 1 rule, 0 already in the list; Rule 'Bomb' gave up on 300 programmes (too complex)"_s);
        QCOMPARE(m_f.Lines().size(), 301);
        QCOMPARE(TakeShownMessages().size(), 1);
        // The editor's preview names it alike.
        bool previewed = false;
        WithFirstRuleEditor([&](TDlgRules& dialog, TDlgRuleEdit& editor) {
            QTRY_VERIFY(editor.PreviewDone());
            QCOMPARE(editor.LblCount->text(),
                     u"0 programmes; Rule 'Bomb' gave up on 300 programmes (too complex)"_s);
            previewed = true;
            editor.BtnCancel->click();
            dialog.BtnCancel->click();
        });
        QTRY_VERIFY(previewed);
    }

    void applyRulesWorksInTheBackgroundAndCanBeCancelled() {
        // Long enough for the work to be under way while the window answers.
        OpenGuide(CostlyGuide(20000), CostlyRules);
        const QString undo = m_f.Wnd->Session().History().undoText();
        m_window->LstProgrammes->setFocus();
        m_window->BtnApplyRules->click();
        QVERIFY(m_window->IsApplyingRules());
        QCOMPARE(m_window->LblStatus->text(), u"Applying the rules..."_s);
        QCOMPARE(m_window->cursor().shape(), Qt::BusyCursor);
        QVERIFY(m_window->BtnCancel->isVisible());
        QVERIFY(!m_window->BtnApplyRules->isEnabled());
        // An event of the window's own loop is handled while the rules are searched.
        bool answeredWhileApplying = false;
        QTimer::singleShot(0, m_window.get(), [&] { answeredWhileApplying = m_window->IsApplyingRules(); });
        QTRY_VERIFY(answeredWhileApplying);

        Press(Qt::Key_Escape);
        QTRY_COMPARE(m_window->LblStatus->text(), u"Applying the rules cancelled"_s);
        QVERIFY(!m_window->IsApplyingRules());
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!m_window->BtnCancel->isVisible());
        QCOMPARE(m_f.Lines(), QStringList{u"2026-03-14 18:00-19:00 R3   - Earlier"_s});
        QCOMPARE(m_f.Wnd->Session().History().undoText(), undo);

        // The Cancel button alike.
        m_window->BtnApplyRules->click();
        m_window->BtnCancel->click();
        QTRY_COMPARE(m_window->LblStatus->text(), u"Applying the rules cancelled"_s);
        QCOMPARE(m_f.Lines().size(), 1);
    }

    void thePreviewNamesARuleThatGivesUpAndEscCancelsIt() {
        OpenGuide(CostlyGuide(20000), CostlyRules);
        bool checked = false;
        WithFirstRuleEditor([&](TDlgRules& dialog, TDlgRuleEdit& editor) {
            QTRY_VERIFY(editor.PreviewSearching());
            QCOMPARE(editor.cursor().shape(), Qt::BusyCursor);
            QVERIFY(editor.BtnStopPreview->isVisible());
            // Typing goes on while it searches.
            editor.TxtTitle->setFocus();
            QTest::keyClick(editor.TxtTitle, Qt::Key_End);
            QTest::keyClicks(editor.TxtTitle, u"x"_s);
            QCOMPARE(editor.TxtTitle->text(), u"(a+)+$x"_s);
            QTest::keyClick(editor.TxtTitle, Qt::Key_Backspace);
            QTRY_VERIFY(editor.PreviewSearching());
            Press(Qt::Key_Escape);
            QTRY_COMPARE(editor.LblCount->text(), u"Search cancelled"_s);
            QVERIFY(editor.isVisible());
            QVERIFY(!editor.PreviewDone());
            QCOMPARE(editor.cursor().shape(), Qt::ArrowCursor);
            QVERIFY(!editor.BtnStopPreview->isVisible());
            // Then Esc closes it.
            Press(Qt::Key_Escape);
            QTRY_VERIFY(!editor.isVisible());
            checked = true;
            dialog.BtnCancel->click();
        });
        QTRY_VERIFY(checked);
    }

    void aNewListHasNoRulesFile() {
        m_f.Open();
        TDlgGuide window(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps(), m_f.Settings());
        QueueMessageAnswer(MsgAnswer::Ok);
        window.BtnRules->click();
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].Text, QString::fromLatin1(RulesNeedADataFile));
    }
};

QTEST_MAIN(TestGuideRules)
#include "test_guiderules.moc"
