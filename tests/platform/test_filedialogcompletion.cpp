// SPDX-License-Identifier: GPL-3.0-or-later
// A file dialog's completion list does not outlive the dialog: one that the folder's late answer brings
// up after the dialog has closed is hidden again.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "platform/filedialogcompletion.h"

class TestFileDialogCompletion final : public QObject {
    Q_OBJECT

private slots:
    void aListComingUpAfterTheDialogIsHidden() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char* name : {"week.zvd", "weekend.zvd"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFileDialog dialog(nullptr, QStringLiteral("Save as"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EndCompletionWithDialog(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCompleter* completer = dialog.findChild<QCompleter*>();
        QVERIFY(completer != nullptr);
        QAbstractItemView* list = completer->popup();
        // Never what keeps the program running once its main window has closed.
        QVERIFY(!list->testAttribute(Qt::WA_QuitOnClose));
        // As typing does: the list comes up once the folder has been read.
        const auto complete = [&] {
            completer->setCompletionPrefix(folder.filePath(QStringLiteral("we")));
            completer->complete();
            return list->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(complete(), 10000);

        dialog.reject();
        QVERIFY(!list->isVisible());
        // The folder's answer after the dialog has closed brings the list up again, for a moment only.
        complete();
        QTRY_VERIFY(!list->isVisible());
        // Opened again, the dialog completes as before.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(complete(), 10000);
        QTest::qWait(0);
        QVERIFY(list->isVisible());
    }
};

QTEST_MAIN(TestFileDialogCompletion)
#include "test_filedialogcompletion.moc"
