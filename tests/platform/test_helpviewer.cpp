// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer on the program's own help file and on a help file that is missing.

#include "platform/helpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Drives the viewer through its free functions and checks the outcome from outside. The window is
// looked up among the application's top-level widgets by object name, and its browser and buttons
// among the window's children. A topic is recognised by the fragment of the browser's source URL,
// which is also the name of an anchor in the document. The tests share the viewer's global state,
// so init() names the help file before a test runs and cleanup() ends with QuitHelp().
QWidget* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"ZorvHelp"_s) {
            return widget;
        }
    }
    return nullptr;
}

QTextBrowser* Browser() {
    return HelpWindow() != nullptr ? HelpWindow()->findChild<QTextBrowser*>() : nullptr;
}

// The block of the shown document that carries an anchor of this name.
QTextBlock AnchorBlock(const QTextDocument& document, const QString& anchor) {
    // An anchor name belongs to the character format of a fragment, not to the block, so the
    // fragments have to be walked. The first block with a match wins.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                return block;
            }
        }
    }
    // An invalid block means the anchor was not found; callers check isValid().
    return {};
}

// True when the block stands inside the browser's visible area.
bool IsVisible(QTextBrowser& browser, const QTextBlock& block) {
    // The layout gives document coordinates, so the scroll offset comes off: a block at 500 with
    // the bar at 480 lies at 20 in the viewport. Only the top left corner is tested, so a tall
    // block may run past the lower edge.
    const QRectF place = browser.document()->documentLayout()->blockBoundingRect(block);
    const QPointF top = place.topLeft() - QPointF(0, browser.verticalScrollBar()->value());
    return browser.viewport()->rect().contains(top.toPoint());
}

// The text has to match with its mnemonic ampersand, as in "&Back". The window must exist already.
QPushButton* Button(const QString& text) {
    for (auto* button : HelpWindow()->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row too, which undoes the file name set by the test of the missing
    // file.
    void init() {
        // The built help file, as it lies beside the program.
        SetHelpFile(qEnvironmentVariable("ZORV_SOURCE_DIR") + u"/help/ZORV.HLP"_s);
    }

    void cleanup() { QuitHelp(); }

    void eachContextShowsItsTopic_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("heading");
        QTest::newRow("20") << 20 << u"General information"_s;
        QTest::newRow("30") << 30 << u"The data file"_s;
        QTest::newRow("40") << 40 << u"The channel file and the channel list"_s;
        QTest::newRow("41") << 41 << u"The File menu"_s;
        QTest::newRow("42") << 42 << u"The Edit menu"_s;
        QTest::newRow("43") << 43 << u"The Search menu"_s;
        QTest::newRow("44") << 44 << u"The Options menu"_s;
        QTest::newRow("45") << 45 << u"The Help menu"_s;
        QTest::newRow("46") << 46 << u"The View menu"_s;
    }

    void eachContextShowsItsTopic() {
        QFETCH(int, context);
        QFETCH(QString, heading);
        ShowHelpContext(context, nullptr);
        QVERIFY(HelpWindow() != nullptr);
        // The place of the heading is checked below, and layout and scrolling settle only with the
        // window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(HelpWindow()));
        QTextBrowser& browser = *Browser();
        QCOMPARE(browser.source().fragment(), u"context-%1"_s.arg(context));
        const QTextBlock block = AnchorBlock(*browser.document(), browser.source().fragment());
        QVERIFY(block.isValid());
        QCOMPARE(block.text().trimmed(), heading);
        QVERIFY(IsVisible(browser, block));
    }

    void theIndexLeadsToEveryTopicAndBack() {
        ShowHelpIndex(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(HelpWindow()));
        QTextBrowser& browser = *Browser();
        QCOMPARE(browser.source().fragment(), u"index"_s);
        QVERIFY(AnchorBlock(*browser.document(), u"index"_s).isValid());
        for (const QString& topic :
             {u"context-20"_s, u"context-30"_s, u"context-40"_s, u"context-41"_s, u"context-42"_s,
              u"context-43"_s, u"context-44"_s, u"context-45"_s, u"context-46"_s, u"guide-grid"_s}) {
            QVERIFY2(browser.toHtml().contains(u"href=\"#%1\""_s.arg(topic)), qPrintable(topic));
            QVERIFY2(AnchorBlock(*browser.document(), topic).isValid(), qPrintable(topic));
        }
        ShowHelpContext(30, nullptr);
        Button(u"&Back"_s)->click();
        QCOMPARE(browser.source().fragment(), u"index"_s);
        Button(u"&Forward"_s)->click();
        QCOMPARE(browser.source().fragment(), u"context-30"_s);
        Button(u"&Index"_s)->click();
        QCOMPARE(browser.source().fragment(), u"index"_s);
    }

    void linksOutsideTheHelpFileOpenNothing() {
        ShowHelpContext(20, nullptr);
        QTextBrowser& browser = *Browser();
        const QUrl shown = browser.source();
        // Emitting the signal stands in for a click on a link. Neither a web address nor a local
        // file may change the page.
        emit browser.anchorClicked(QUrl(u"https://zorv.example.org/"_s));
        emit browser.anchorClicked(QUrl::fromLocalFile(u"/etc/passwd"_s));
        QCOMPARE(browser.source(), shown);
        // A link within the help file is still followed, so the handler is connected and the two
        // before were turned down by choice.
        emit browser.anchorClicked(QUrl(u"#context-43"_s));
        QCOMPARE(browser.source().fragment(), u"context-43"_s);
    }

    void aMissingHelpFileIsReportedInTheViewer() {
        SetHelpFile(u"NOSUCH.HLP"_s);
        ShowHelpContext(20, nullptr);
        QVERIFY(HelpWindow() != nullptr && HelpWindow()->isVisible());
        const QString text = Browser()->toPlainText();
        QVERIFY2(text.contains(u"NOSUCH.HLP"_s), qPrintable(text));
        // The text has to name the full paths, not just the bare file name.
        QVERIFY(text.contains(QCoreApplication::applicationDirPath() + u"/NOSUCH.HLP"_s));
        QVERIFY(text.contains(u"/share/zorv/NOSUCH.HLP"_s));
        QVERIFY(QApplication::activeModalWidget() == nullptr); // no message box
    }

    void aRequestFromAModalDialogCanBeRead() {
        QDialog dialog;
        bool letThrough = false;
        // The zero timer fires inside the event loop of exec(), so the request comes while the
        // dialog is modal.
        QTimer::singleShot(0, &dialog, [&] {
            ShowHelpContext(40, &dialog);
            // A modal dialog does not block a window whose transient parent it is. The result goes
            // into a flag because a QVERIFY in here would leave just the lambda.
            letThrough = HelpWindow()->windowHandle()->transientParent() == dialog.windowHandle();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(letThrough);
        // A request without a parent has to undo the tie to the dialog.
        ShowHelpIndex(nullptr);
        QVERIFY(HelpWindow()->windowHandle()->transientParent() == nullptr);
    }

    // Tab goes from link to link and Return follows one; the topic reached names the document, which
    // a screen reader reads as a document with the caret at the topic's heading.
    void keysFollowALinkAndTheTopicNamesTheDocument() {
        ShowHelpIndex(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(HelpWindow()));
        QTextBrowser& browser = *Browser();
        browser.setFocus();
        QCOMPARE(browser.accessibleName(), u"Zorv Help: Index"_s);
        QTest::keyClick(&browser, Qt::Key_Tab);
        QCOMPARE(browser.textCursor().selectedText(), u"General information"_s);
        QTest::keyClick(&browser, Qt::Key_Tab);
        QCOMPARE(browser.textCursor().selectedText(), u"The data file"_s);
        QTest::keyClick(&browser, Qt::Key_Return);
        QCOMPARE(browser.source().fragment(), u"context-30"_s);
        QCOMPARE(browser.accessibleName(), u"The data file"_s);

        QAccessibleInterface* document = QAccessible::queryAccessibleInterface(&browser);
        QCOMPARE(document->role(), QAccessible::Document);
        QAccessibleTextInterface* text = document->textInterface();
        QVERIFY(text != nullptr);
        const auto lineAtCaret = [text] {
            int start = 0;
            int end = 0;
            return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                .trimmed();
        };
        const int heading = text->cursorPosition();
        QCOMPARE(lineAtCaret(), u"The data file"_s);
        QTest::keyClick(&browser, Qt::Key_Down); // the caret moves by line
        QVERIFY(text->cursorPosition() > heading);
        QVERIFY2(!lineAtCaret().isEmpty() && lineAtCaret() != u"The data file"_s, qPrintable(lineAtCaret()));
        QVERIFY(IsVisible(browser, browser.textCursor().block()));

        QTest::keyClick(&browser, Qt::Key_Left, Qt::AltModifier); // back
        QCOMPARE(browser.source().fragment(), u"index"_s);
        QCOMPARE(browser.accessibleName(), u"Zorv Help: Index"_s);
    }

    void quitClosesTheWindow() {
        ShowHelpIndex(nullptr);
        QVERIFY(HelpWindow()->isVisible());
        QuitHelp();
        // The window object outlives QuitHelp(), so it can still be found and asked.
        QVERIFY(!HelpWindow()->isVisible());
        QuitHelp(); // again, with the window closed
        ShowHelpIndex(nullptr);
        QVERIFY(HelpWindow()->isVisible());
    }
};

QTEST_MAIN(TestHelpViewer)
#include "test_helpviewer.moc"
