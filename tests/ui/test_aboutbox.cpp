// SPDX-License-Identifier: GPL-3.0-or-later
// The About box, opened and closed as a user would.

#include "ui/dialogs/ZORVabou.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "zorvversion.h"

using namespace Qt::StringLiterals;

namespace {

struct Seen {
    QString caption;
    QStringList lines;
    bool addressShown = false; // the project has no mail address or web site to give
    bool iconShown = false;
    bool okHasFocus = false;
    bool okIsDefault = false;
    bool fixedSize = false;
    bool centred = false;
};

// Reads the box while it is open, then closes it the way given.
void ReadAndClose(Seen& seen, bool withEscape) {
    QTimer::singleShot(0, [&seen, withEscape] {
        auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen.caption = box->windowTitle();
        for (QLabel* label : {box->LblProgName, box->LblProgTitle, box->LblCopyright}) {
            seen.lines << label->text();
        }
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            seen.addressShown =
                seen.addressShown || label->text().contains(u'@') || label->text().contains(u"://"_s);
        }
        seen.iconShown = !box->ProgramIcon->pixmap().isNull() && box->ProgramIcon->pixmap().width() >= 32;
        seen.okHasFocus = box->focusWidget() == box->OKButton;
        seen.okIsDefault = box->OKButton->isDefault();
        seen.fixedSize = box->minimumSize() == box->maximumSize();
        const QPoint offset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        seen.centred = offset.manhattanLength() <= 4; // the window frame may not be known before it shows
        if (withEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QTest::mouseClick(box->OKButton, Qt::LeftButton);
        }
    });
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void showsTheSameTextsEachTime() {
        TAboutBox box;
        const QStringList expected = {QStringLiteral("ZORV v" ZORV_VERSION), u"Zorv reminder"_s,
                                      u"Copyright \u00a9 2026 The Zorv developers\n"
                                      u"Free software under the GNU General Public License,\n"
                                      u"version 3 or later (GPL-3.0-or-later)"_s};
        for (bool withEscape : {false, true}) {
            Seen seen;
            ReadAndClose(seen, withEscape);
            box.ShowAbout();
            QVERIFY(!box.isVisible());
            QCOMPARE(seen.caption, u"About this program"_s);
            QCOMPARE(seen.lines, expected);
            QVERIFY(!seen.addressShown);
            QVERIFY(seen.iconShown);
            QVERIFY(seen.okHasFocus);
            QVERIFY(seen.okIsDefault);
            QVERIFY(seen.fixedSize);
            QVERIFY(seen.centred);
        }
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
