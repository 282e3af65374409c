// SPDX-License-Identifier: GPL-3.0-or-later
// The Find date dialog: its date field, OK on Enter and Cancel on Esc.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/maskededit.h"
#include "ui/dialogs/Zorvsdat.h"

using namespace Qt::Literals::StringLiterals;

// Checks the dialog's fixed layout, then types into its masked date field while the dialog runs
// modally. Each typing row gives the keys, the closing key, the result code and the text expected
// in the field just before closing. The keystrokes are queued before the modal loop starts,
// because the test function itself is blocked until the dialog closes.
class TestFindDateDialog final : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        TDlgFindDate dialog;
        QCOMPARE(dialog.windowTitle(), u"Find date"_s);
        QCOMPARE(dialog.minimumSize(), QSize(314, 113));
        QCOMPARE(dialog.maximumSize(), QSize(314, 113));
        QVERIFY(dialog.OKBtn->isDefault());
        QCOMPARE(dialog.OKBtn->text(), u"OK"_s);
        QCOMPARE(dialog.CancelBtn->text(), u"Cancel"_s);
        const auto labels = dialog.findChildren<QLabel*>();
        // The count is checked first: a failing QCOMPARE leaves the function, so the indexed reads
        // below stay in range.
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0)->text(), u"Date:"_s);
        QCOMPARE(labels.at(0)->buddy(), dialog.TxtDate);
        QCOMPARE(labels.at(1)->text(), u"(yyyy-mm-dd)"_s);
    }

    void typedDateIsConfirmedOrAbandoned_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("date");
        QTest::newRow("full date, Enter")
            << u"20000310"_s << int(Qt::Key_Return) << int(QDialog::Accepted) << u"2000-03-10"_s;
        // Places not typed stay blank in the mask: 200003 fills year and month and leaves two
        // spaces for the day.
        QTest::newRow("year and month, Enter")
            << u"200003"_s << int(Qt::Key_Return) << int(QDialog::Accepted) << u"2000-03-  "_s;
        // The first Esc abandons the typing, the second closes the dialog.
        QTest::newRow("Esc") << u"20000310"_s << int(Qt::Key_Escape) << int(QDialog::Rejected)
                             << u"2000-  -  "_s;
    }
    void typedDateIsConfirmedOrAbandoned() {
        QFETCH(QString, keys);
        QFETCH(int, closeKey);
        QFETCH(int, result);
        QFETCH(QString, date);
        TDlgFindDate dialog;
        dialog.TxtDate->SetMaskedText(u"2000-"_s);
        dialog.TxtDate->setFocus();
        QString dateShown;
        // exec() blocks, so this runs from its event loop. The captured locals outlive the call
        // because exec() returns only after the closing key.
        QTimer::singleShot(0, qApp, [&] {
            QTest::keyClick(dialog.TxtDate, Qt::Key_Home);
            QTest::keyClicks(dialog.TxtDate, keys);
            if (closeKey == Qt::Key_Escape)
                QTest::keyClick(dialog.TxtDate, Qt::Key_Escape);
            // Read before the closing key, so the Esc row sees the preset 2000- back in place of
            // the typed date.
            dateShown = dialog.TxtDate->MaskedText();
            QTest::keyClick(dialog.TxtDate, Qt::Key(closeKey));
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dateShown, date);
    }
};

QTEST_MAIN(TestFindDateDialog)
#include "test_finddatedialog.moc"
