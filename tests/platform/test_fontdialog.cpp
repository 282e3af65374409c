// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog driven by keys and clicks: what Apply, OK and Cancel hand on, and what it offers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/fontdialog.h"

namespace {

// Operates FontDialog through its own widgets, found by object name, and compares what it hands
// out through ChosenFont, ChosenColor and the Applied signal. Tests that need the open dialog
// queue their keys and clicks with OnDialog before exec(), which returns only once the dialog is
// closed; the others work on a dialog that is not shown. FixedFamily supplies the starting font,
// and without an installed fixed-pitch family initTestCase skips the tests.
QString FixedFamily() {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isFixedPitch(family)) {
            return family;
        }
    }
    return {};
}

// The starting point for most tests. The size of 11 differs from the 14 typed later, and the
// underline is left alone by ChooseBold14Red, so it shows whether untouched attributes survive.
QFont ListFont() {
    QFont font(FixedFamily(), 11);
    font.setUnderline(true);
    return font;
}

// A missing field ends the run through qFatal, so callers use the result without a null check.
// Renaming a widget in the dialog therefore means changing the name here.
template <class Widget> Widget* Field(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no field %s", name);
    }
    return widget;
}

void ClickButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

// Set before the dialog opens: acts on it as a person would.
void OnDialog(const std::function<void(QWidget*)>& action) {
    // A zero timer fires when an event loop next runs, which is the one inside exec(). The action
    // is copied into the lambda because the caller's function object may be gone by then;
    // variables it captured by reference must still exist.
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<FontDialog*>(dialog) != nullptr);
        action(dialog);
    });
}

// Types a new size and switches bold on, the way the user does it.
void ChooseBold14Red(QWidget* dialog) {
    auto* size = Field<QSpinBox>(dialog, "TxtSize");
    // Selects the old digits so that typing replaces them; otherwise 14 would be added to the 11
    // already there.
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, QStringLiteral("14"));
    // Space toggles the box, so this switches bold on only because ListFont() starts without it.
    QTest::keyClick(Field<QCheckBox>(dialog, "ChkBold"), Qt::Key_Space);
    // Typing a letter in the combo box jumps to an entry that begins with it. The tests expect
    // that entry to give Qt::red.
    QTest::keyClicks(Field<QComboBox>(dialog, "CmbColor"), QStringLiteral("R"));
}

} // namespace

class TestFontDialog final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void applyHandsOnTheChosenFontAndStaysOpen();
    void okAppliesBeforeClosing();
    void cancelAppliesNothing();
    void chosenFontComesBackUnchanged();
    void offersFixedPitchFamiliesAndTheCurrentOne();
    void sizeHasNoPracticalLimit();
    void fieldsHaveTheirLabels();
    void sampleShowsWhatTheListWillShow_data();
    void sampleShowsWhatTheListWillShow();
};

// A skip in initTestCase applies to all the test functions, not just to this one.
void TestFontDialog::initTestCase() {
    if (FixedFamily().isEmpty()) {
        QSKIP("no fixed-pitch font installed");
    }
}

void TestFontDialog::applyHandsOnTheChosenFontAndStaysOpen() {
    FontDialog dialog;
    dialog.SetChosen(ListFont(), QColor(Qt::darkBlue));
    QList<QFont> applied;
    QList<QColor> appliedColors;
    // Reads the dialog inside the signal, so the new values must already be in place when Applied
    // is sent.
    connect(&dialog, &FontDialog::Applied, &dialog, [&] {
        applied.append(dialog.ChosenFont());
        appliedColors.append(dialog.ChosenColor());
    });
    bool openAfterApply = false;
    OnDialog([&openAfterApply](QWidget* w) {
        ChooseBold14Red(w);
        ClickButton(w, QDialogButtonBox::Apply);
        openAfterApply = w->isVisible();
        // Ends the event loop, without which exec() would not return. The single entry in applied
        // afterwards shows that Cancel sends nothing more.
        ClickButton(w, QDialogButtonBox::Cancel);
    });
    QCOMPARE(dialog.exec(), QDialog::Rejected);
    QVERIFY(openAfterApply);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied[0].pointSize(), 14);
    QVERIFY(applied[0].bold());
    // Not among the changes typed, so it must have been carried over from ListFont().
    QVERIFY(applied[0].underline());
    QCOMPARE(applied[0].family(), FixedFamily());
    QCOMPARE(appliedColors[0], QColor(Qt::red));
}

void TestFontDialog::okAppliesBeforeClosing() {
    FontDialog dialog;
    dialog.SetChosen(ListFont(), QColor(Qt::darkBlue));
    QList<bool> openWhenApplied;
    QList<int> sizes;
    // Records visibility at the moment of the signal: true means that Applied came before the
    // dialog was hidden. Using lists rather than single values also catches a second signal.
    connect(&dialog, &FontDialog::Applied, &dialog, [&] {
        openWhenApplied.append(dialog.isVisible());
        sizes.append(dialog.ChosenFont().pointSize());
    });
    OnDialog([](QWidget* w) {
        ChooseBold14Red(w);
        // Return in the size field must act as OK and take the number just typed with it.
        QTest::keyClick(Field<QSpinBox>(w, "TxtSize"), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), QDialog::Accepted);
    QCOMPARE(openWhenApplied, QList<bool>{true});
    QCOMPARE(sizes, QList<int>{14});
}

void TestFontDialog::cancelAppliesNothing() {
    FontDialog dialog;
    dialog.SetChosen(ListFont(), QColor(Qt::darkBlue));
    const QSignalSpy applied(&dialog, &FontDialog::Applied);
    OnDialog([](QWidget* w) {
        ChooseBold14Red(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), QDialog::Rejected);
    QCOMPARE(applied.count(), 0);
}

void TestFontDialog::chosenFontComesBackUnchanged() {
    FontDialog dialog;
    QFont font = ListFont();
    font.setItalic(true);
    font.setStrikeOut(true);
    // QFont's comparison includes letter spacing, so the whole font has to survive the round trip.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    // The list runs from a named colour to two that are shown by their hex value. The last step
    // must push #123456 out and leave #654321 as the current entry.
    for (const QColor& color : {QColor(Qt::darkBlue), QColor(0x12, 0x34, 0x56), QColor(0x65, 0x43, 0x21)}) {
        dialog.SetChosen(font, color);
        QCOMPARE(dialog.ChosenFont(), font);
        QCOMPARE(dialog.ChosenColor(), color);
    }
    // Only the last colour without a name stays in the list.
    const auto* colors = Field<QComboBox>(&dialog, "CmbColor");
    QCOMPARE(colors->findText(QStringLiteral("#123456")), -1);
    QCOMPARE(colors->currentText(), QStringLiteral("#654321"));
}

void TestFontDialog::offersFixedPitchFamiliesAndTheCurrentOne() {
    FontDialog dialog;
    const auto* families = Field<QListWidget>(&dialog, "LstFont");
    QStringList offered;
    for (int row = 0; row < families->count(); ++row) {
        offered.append(families->item(row)->text());
    }
    QVERIFY(offered.contains(FixedFamily()));
    const QStringList all = QFontDatabase::families();
    for (const QString& family : all) {
        // Compares both ways: a fixed-pitch family must be offered, and any other installed family
        // must not.
        QCOMPARE(offered.contains(family), QFontDatabase::isFixedPitch(family));
    }

    // The desktop's general font serves as a family outside the fixed-pitch list. It is offered
    // while it is the current one, and has to go when another font is set, which brings the count
    // back to where it began.
    const QString proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    dialog.SetChosen(QFont(proportional, 12), QColor(Qt::black));
    QCOMPARE(families->currentItem()->text(), proportional);
    QCOMPARE(dialog.ChosenFont().family(), proportional);
    dialog.SetChosen(ListFont(), QColor(Qt::black));
    QCOMPARE(families->findItems(proportional, Qt::MatchFixedString).size(), 0);
    QCOMPARE(families->count(), offered.size());
}

void TestFontDialog::sizeHasNoPracticalLimit() {
    FontDialog dialog;
    QFont font = ListFont();
    // A size far beyond usual lists must come back as 400 and not be cut to a smaller maximum.
    font.setPointSize(400);
    dialog.SetChosen(font, QColor(Qt::black));
    QCOMPARE(dialog.ChosenFont().pointSize(), 400);
    auto* size = Field<QSpinBox>(&dialog, "TxtSize");
    QCOMPARE(size->minimum(), 1);
    QCOMPARE(size->maximum(), 999);
}

void TestFontDialog::fieldsHaveTheirLabels() {
    FontDialog dialog;
    QStringList buddies;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            buddies.append(label->buddy()->objectName());
        }
    }
    // Sorted so that the comparison does not depend on the order in which the labels were created.
    // A fourth buddy would fail the test as well as a missing one.
    buddies.sort();
    QCOMPARE(buddies,
             (QStringList{QStringLiteral("CmbColor"), QStringLiteral("LstFont"), QStringLiteral("TxtSize")}));
}

void TestFontDialog::sampleShowsWhatTheListWillShow_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("shown");
    const QColor navy(0, 0, 128);
    const QColor light(0xee, 0xee, 0xec);
    QTest::newRow("navy on a light base") << QColor(Qt::white) << QColor(Qt::black) << navy;
    // On the dark base the navy gives way to the palette's text colour, so the expected sample is
    // light and not the colour that was chosen.
    QTest::newRow("navy on a dark base") << QColor(0x2d, 0x2d, 0x2d) << light << light;
}

void TestFontDialog::sampleShowsWhatTheListWillShow() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, shown);
    FontDialog dialog;
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    // The palette is in place before SetChosen, so the sample is worked out against the base
    // colour under test.
    dialog.setPalette(palette);
    const QColor navy(0, 0, 128);
    dialog.SetChosen(ListFont(), navy);
    const auto* sample = Field<QLabel>(&dialog, "LblSample");
    QCOMPARE(sample->palette().color(QPalette::Base), base);
    // A QLabel draws its text in WindowText, so that role, and not Text, holds the colour the user
    // sees.
    QCOMPARE(sample->palette().color(QPalette::WindowText), shown);
    QCOMPARE(dialog.ChosenColor(), navy); // what the settings will keep
}

QTEST_MAIN(TestFontDialog)
#include "test_fontdialog.moc"
