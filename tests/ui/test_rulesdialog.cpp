// SPDX-License-Identifier: GPL-3.0-or-later
// The watch rules dialog and its editor driven by keyboard, with the live preview over a real guide
// text and the rules file in a temporary folder.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/guide/ruleeditdialog.h"
#include "ui/guide/rulesdialog.h"

using namespace Qt::StringLiterals;

namespace {

void WriteBytes(const std::string& file, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file when the function returns and a dialog can read them at once. Binary mode keeps line
    // ends as given.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& file) {
    // Binary mode leaves "\r\n" visible to the comparison of the saved file. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Four programmes on one channel, chosen for their titles: "jaz" is in three of them when case is
// ignored, "jazz am" only in the two evening ones, and Tatort is in neither result. Both evening
// programmes start at 20:00, so a rule from 19:00 on keeps them.
Guide SmallGuide() {
    const std::string text =
        "<tv><channel id=\"one.example\"><display-name>One</display-name></channel>"
        "<programme start=\"20260322200000 +0100\" channel=\"one.example\"><title>Jazz am "
        "Abend</title></programme>"
        "<programme start=\"20260322210000 +0100\" channel=\"one.example\"><title>Tatort</title></programme>"
        "<programme start=\"20260323080000 +0100\" channel=\"one.example\"><title>Jazzfrühstück</title>"
        "</programme>"
        "<programme start=\"20260323200000 +0100\" channel=\"one.example\"><title>JAZZ AM ABEND</title>"
        "</programme></tv>";
    Guide guide;
    ReadGuideText(text, "guide.xml", GuideReadOptions(), guide);
    return guide;
}

// Types into whatever has the focus, as a person at the keyboard does.
void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// The focus is looked up at each call, so after a Tab the next key goes to the widget that Tab led
// to. Some widget must have the focus, which needs an active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

class TestRulesDialog final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void newRuleByKeyboardWithLivePreview();
    void fileChangedByAnotherProgramIsAskedAbout();
    void fileThatCannotBeReadIsNamed();
    void deleteAsksFirst();
    void newNamesAreUnused();
    void channelsByNameAndIdsTyped();
    void timesWithoutAColonAndFieldsNamedByLabel();
    void blanksAtTheEndOfTheText();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_file;
};

void TestRulesDialog::init() {
    qputenv("TZ", "Europe/Berlin");
    m_folder = std::make_unique<QTemporaryDir>();
    m_file = m_folder->filePath(u"week.zvr"_s).toStdString();
    WriteBytes(m_file, "[Tatort]\nTitle=Tatort\nMark=+\n");
    ClearMessageAnswers();
}

void TestRulesDialog::newRuleByKeyboardWithLivePreview() {
    const Guide guide = SmallGuide();
    TDlgRules dialog;
    bool edited = false;
    OnNextModal([&](QWidget* modal) {
        QCOMPARE(modal, &dialog);
        QCOMPARE(dialog.LstRules->topLevelItemCount(), 1);
        // The button pressed with Space opens the editor at once, before the waiting act looks.
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.BtnNew);
        OnNextModal([&](QWidget* next) {
            auto* editor = qobject_cast<TDlgRuleEdit*>(next);
            QVERIFY(editor != nullptr);
            QCOMPARE(QApplication::focusWidget(), editor->TxtName);
            Type(u"Jazz evenings"_s);
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), editor->TxtTitle);
            Type(u"jaz"_s);
            // The preview follows the typing once the search has gone through the guide.
            QVERIFY(!editor->PreviewDone());
            QTRY_VERIFY(editor->PreviewDone());
            QCOMPARE(editor->PreviewCount(), 3);
            Type(u"z am"_s);
            QTRY_VERIFY(editor->PreviewDone());
            QCOMPARE(editor->PreviewCount(), 2);
            QCOMPARE(editor->LblCount->text(), u"2 programmes"_s);
            // The match as a regular expression; a broken one is named as it is typed.
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), editor->CmbMatch);
            Press(Qt::Key_End);
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            Press(Qt::Key_End);
            Type(u"("_s);
            QCOMPARE(
                editor->LblProblem->text(),
                u"Rule 'Jazz evenings': the regular expression is not valid: missing closing parenthesis "
                u"at 8"_s);
            // Read with the field and told as a status text.
            QCOMPARE(editor->TxtTitle->accessibleDescription(), editor->LblProblem->text());
            QCOMPARE(QAccessible::queryAccessibleInterface(editor->LblProblem)->role(),
                     QAccessible::StatusBar);
            QVERIFY(!editor->BtnOK->isEnabled());
            Press(Qt::Key_Backspace);
            Type(u"\\b"_s);
            QVERIFY(editor->LblProblem->text().isEmpty());
            QVERIFY(editor->TxtTitle->accessibleDescription().isEmpty());
            QVERIFY(editor->BtnOK->isEnabled());
            QTRY_VERIFY(editor->PreviewDone());
            QCOMPARE(editor->PreviewCount(), 2);
            // A time that is no clock time holds OK back.
            editor->TxtFrom->setFocus();
            Type(u"19:0"_s);
            QVERIFY(!editor->BtnOK->isEnabled());
            Type(u"0"_s);
            QVERIFY(editor->BtnOK->isEnabled());
            QTRY_VERIFY(editor->PreviewDone());
            QCOMPARE(editor->PreviewCount(), 2);
            Press(Qt::Key_Return);
            QVERIFY(!editor->isVisible());
        });
        Press(Qt::Key_Space);
        QCOMPARE(dialog.LstRules->topLevelItemCount(), 2);
        QCOMPARE(dialog.LstRules->currentItem()->text(0), u"Jazz evenings"_s);
        QVERIFY(ActivateAndWait(&dialog));
        Press(Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(dialog.LstRules->topLevelItem(0)->text(0), u"Jazz evenings"_s);
        QCOMPARE(dialog.LstRules->topLevelItem(0)->text(1), u"jazz am\\b"_s);
        dialog.BtnOK->setFocus();
        edited = true;
        Press(Qt::Key_Space);
    });
    QVERIFY(dialog.EditRules(m_file, &guide));
    QVERIFY(edited);
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(2));
    QCOMPARE(rules[0].Name, u"Jazz evenings"_s);
    QCOMPARE(rules[0].Match, RuleMatch::Regex);
    QCOMPARE(rules[0].Title, u"jazz am\\b"_s);
    QCOMPARE(rules[0].From, u"19:00"_s);
    QCOMPARE(rules[1].Name, u"Tatort"_s);
    QCOMPARE(rules[1].Mark, '+');
}

// Pressing OK compares the file with what was read when the dialog opened. No keeps both the
// dialog and the other program's text; Yes replaces the file.
void TestRulesDialog::fileChangedByAnotherProgramIsAskedAbout() {
    TDlgRules dialog;
    OnNextModal([&](QWidget*) {
        // Written while the dialog is open, so after it has read the rules.
        WriteBytes(m_file, "[Tatort]\nTitle=Tatort\nMark=+\n[Written elsewhere]\nTitle=News\n");
        QueueMessageAnswer(MsgAnswer::No);
        dialog.BtnOK->click();
        QVERIFY(dialog.isVisible());
        const QList<ShownMessage> asked = TakeShownMessages();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].Text.contains(u"was changed by another program since Zorv read it"_s),
                 qPrintable(asked[0].Text));
        QVERIFY(ReadBytes(m_file).find("Written elsewhere") != std::string::npos);
        QueueMessageAnswer(MsgAnswer::Yes);
        dialog.BtnOK->click();
    });
    QVERIFY(dialog.EditRules(m_file, nullptr));
    // The rule written elsewhere is gone, since the dialog's own list replaces the whole file.
    // Each key is written even where it is empty or has its default, and lines end in "\r\n".
    QCOMPARE(ReadBytes(m_file), std::string("[Tatort]\r\nTitle=Tatort\r\nMatch=contains\r\nWhere=title\r\n"
                                            "Channels=\r\nDays=\r\nFrom=\r\nTo=\r\nNewOnly=0\r\nMark=+\r\n"
                                            "Enabled=1\r\n"));
}

void TestRulesDialog::fileThatCannotBeReadIsNamed() {
    const std::string folder = m_folder->filePath(u"folder.zvr"_s).toStdString();
    QVERIFY(QDir().mkdir(QString::fromStdString(folder)));
    TDlgRules dialog;
    QueueMessageAnswer(MsgAnswer::Ok);
    QVERIFY(!dialog.EditRules(folder, nullptr));
    const QList<ShownMessage> shown = TakeShownMessages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].Text, u"Cannot open file "_s + QString::fromStdString(folder) + u": Is a directory"_s);
}

void TestRulesDialog::deleteAsksFirst() {
    TDlgRules dialog;
    OnNextModal([&](QWidget*) {
        QueueMessageAnswer(MsgAnswer::No);
        Press(Qt::Key_D, Qt::AltModifier);
        qsizetype asked = 0;
        // TakeShownMessages empties the list, and QTRY_VERIFY may evaluate its condition more than
        // once. Adding up keeps a message that an earlier evaluation has already taken.
        QTRY_VERIFY((asked += TakeShownMessages().size()) > 0);
        QCOMPARE(asked, 1);
        QCOMPARE(dialog.LstRules->topLevelItemCount(), 1);
        QueueMessageAnswer(MsgAnswer::Yes);
        Press(Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(dialog.LstRules->topLevelItemCount(), 0);
        // With the last rule gone there is nothing to change, and the button is off.
        QVERIFY(!dialog.BtnChange->isEnabled());
        dialog.BtnOK->click();
    });
    QVERIFY(dialog.EditRules(m_file, nullptr));
    // Saving an empty list is allowed and gives a file without rules.
    QVERIFY(ReadWatchRules(m_file).empty());
}

void TestRulesDialog::newNamesAreUnused() {
    std::vector<WatchRule> rules(2);
    rules[0].Name = u"Tatort"_s;
    rules[1].Name = u"tatort (2)"_s;
    QCOMPARE(UnusedRuleName(u"News"_s, rules), u"News"_s);
    // Names are compared without regard to case: "Tatort" takes the name itself and "tatort (2)"
    // the first number, so 3 is the next one free. The spelling asked for is kept.
    QCOMPARE(UnusedRuleName(u"TATORT"_s, rules), u"TATORT (3)"_s);
    // Blanks at the ends go, two in a row become one, and "]" is dropped because it would end the
    // section line that holds the name in the file. "[" may stay.
    QCOMPARE(UnusedRuleName(u" [Live]  Jazz "_s, rules), u"[Live Jazz"_s);
    // Nothing is left after the "]" is dropped, so a fixed name stands in.
    QCOMPARE(UnusedRuleName(u"]"_s, rules), u"Rule"_s);
}

namespace {

Guide ThreeChannels() {
    QByteArray text = "<tv><channel id=\"one.example\"><display-name>One</display-name></channel>"
                      "<channel id=\"two.example\"><display-name>Two</display-name></channel>"
                      "<channel id=\"three.example\"><display-name>Three</display-name></channel>";
    for (const char* channel : {"one", "two", "three"}) {
        text += QByteArray("<programme start=\"20260322200000 +0100\" channel=\"") + channel +
                ".example\"><title>News</title></programme>";
    }
    Guide guide;
    ReadGuideText((text + "</tv>").toStdString(), "guide.xml", GuideReadOptions(), guide);
    return guide;
}

QStringList Checked(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked) {
            names.append(list->item(row)->text());
        }
    }
    return names;
}

} // namespace

// The open guide's channels are checked by name; ids typed by hand, with commas or blanks between,
// check them too, and one the guide lacks is named.
void TestRulesDialog::channelsByNameAndIdsTyped() {
    const Guide guide = ThreeChannels();
    TDlgRuleEdit editor(&guide);
    WatchRule rule;
    rule.Name = u"News"_s;
    rule.Title = u"News"_s;
    editor.SetRule(rule, {});
    editor.show();
    QVERIFY(ActivateAndWait(&editor));
    QCOMPARE(editor.LstChannels->count(), 3);
    QCOMPARE(editor.LstChannels->item(1)->text(), u"Two"_s);
    QTRY_VERIFY(editor.PreviewDone());
    QCOMPARE(editor.PreviewCount(), 3);

    QTest::keyClick(&editor, Qt::Key_H, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), editor.LstChannels);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    QCOMPARE(Checked(editor.LstChannels), QStringList{u"Two"_s});
    QCOMPARE(editor.TxtChannels->text(), u"two.example"_s);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    QCOMPARE(editor.TxtChannels->text(), u"two.example, three.example"_s);
    QTRY_VERIFY(editor.PreviewDone());
    QCOMPARE(editor.PreviewCount(), 2);
    QCOMPARE(editor.Rule().Channels, (QStringList{u"two.example"_s, u"three.example"_s}));
    QVERIFY(!editor.LblChannelsMissing->isVisible());

    // By hand, with a blank between, another letter case, and an id the guide has not.
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor.TxtChannels);
    editor.TxtChannels->selectAll();
    Type(u"ONE.example three.example,gone.example"_s);
    QCOMPARE(Checked(editor.LstChannels), (QStringList{u"One"_s, u"Three"_s}));
    QVERIFY(editor.LblChannelsMissing->isVisible());
    QCOMPARE(editor.LblChannelsMissing->text(), u"Not in the open guide: gone.example"_s);
    QCOMPARE(editor.Rule().Channels, (QStringList{u"ONE.example"_s, u"three.example"_s, u"gone.example"_s}));
    QVERIFY(editor.BtnOK->isEnabled());
    QTRY_VERIFY(editor.PreviewDone());
    QCOMPARE(editor.PreviewCount(), 2);
    // Unchecked by name: its id goes, whatever its letter case.
    editor.LstChannels->setFocus();
    Press(Qt::Key_Home);
    Press(Qt::Key_Space);
    QCOMPARE(editor.TxtChannels->text(), u"three.example, gone.example"_s);
}

void TestRulesDialog::timesWithoutAColonAndFieldsNamedByLabel() {
    TDlgRuleEdit editor(nullptr);
    WatchRule rule;
    rule.Name = u"Night"_s;
    editor.SetRule(rule, {});
    editor.show();
    QVERIFY(ActivateAndWait(&editor));
    QVERIFY(!editor.LstChannels->isVisible()); // no guide, no channels to check
    QCOMPARE(editor.LblProblem->text(), u"Rule 'Night': the Text is empty"_s);
    editor.TxtTitle->setFocus();
    Type(u"News"_s);
    QVERIFY(editor.LblProblem->text().isEmpty());
    editor.TxtFrom->setFocus();
    Type(u"2200"_s);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor.TxtTo);
    Type(u"2:00"_s);
    QVERIFY(editor.BtnOK->isEnabled());
    QCOMPARE(editor.Rule().From, u"22:00"_s);
    QCOMPARE(editor.Rule().To, u"02:00"_s);
    editor.TxtTo->clear();
    Type(u"2500"_s);
    QCOMPARE(editor.LblProblem->text(), u"Rule 'Night': To '25:00' is not a clock time (hh:mm)"_s);
    QVERIFY(!editor.BtnOK->isEnabled());
    editor.TxtTo->clear();
    Type(u"10pm"_s);
    QCOMPARE(editor.LblProblem->text(), u"Rule 'Night': To '10pm' is not a clock time (hh:mm)"_s);
}

// Blanks typed at the end of a text mean nothing and go; to a regular expression they would mean
// something that the rules file cannot keep, so such a rule is refused rather than saved changed.
void TestRulesDialog::blanksAtTheEndOfTheText() {
    TDlgRuleEdit editor(nullptr);
    WatchRule rule;
    rule.Name = u"Jazz"_s;
    editor.SetRule(rule, {});
    editor.show();
    QVERIFY(ActivateAndWait(&editor));
    editor.TxtTitle->setFocus();
    Type(u"Jazz  "_s);
    QVERIFY(editor.LblProblem->text().isEmpty());
    QVERIFY(editor.BtnOK->isEnabled());
    QCOMPARE(editor.Rule().Title, u"Jazz"_s);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor.CmbMatch);
    Press(Qt::Key_End);
    QCOMPARE(editor.Rule().Match, RuleMatch::Regex);
    QCOMPARE(editor.LblProblem->text(), u"Rule 'Jazz': the Text cannot end with a blank"_s);
    QVERIFY(!editor.BtnOK->isEnabled());
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), editor.TxtTitle);
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    QCOMPARE(editor.LblProblem->text(), QString());
    QCOMPARE(editor.Rule().Title, u"Jazz"_s);
}

QTEST_MAIN(TestRulesDialog)
#include "test_rulesdialog.moc"
