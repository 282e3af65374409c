// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs name a file's type from its name alone: a file whose contents say otherwise is not read.
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QTemporaryDir>
#include <QTest>

#include "platform/filetypesbyname.h"

class TestFileTypesByName final : public QObject {
    Q_OBJECT

private slots:
    void typesComeFromTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("a list that holds a picture's bytes")
            << QStringLiteral("week.zvd") << QStringLiteral("ZVD File");
        QTest::newRow("a guide") << QStringLiteral("tonight.xml") << QStringLiteral("XML File");
        QTest::newRow("no suffix") << QStringLiteral("README") << QStringLiteral("File");
        QTest::newRow("a folder") << QStringLiteral("guides") << QStringLiteral("Folder");
    }
    void typesComeFromTheName() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(name);
        if (name == QStringLiteral("guides")) {
            QVERIFY(QDir(folder.path()).mkdir(name));
        } else {
            // A PNG header: read, the file would be taken for a picture.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
        }
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        TellFileTypesByName(dialog);
        QVERIFY(dialog.iconProvider() != nullptr);
        QCOMPARE(dialog.iconProvider()->type(QFileInfo(path)), type);
    }
};

QTEST_MAIN(TestFileTypesByName)
#include "test_filetypesbyname.moc"
