// SPDX-License-Identifier: GPL-3.0-or-later
// The document's commands with real files: load, save, Save as, the "Save changes?" question, New and
// Open, and the start-up with a data file that has gone.

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstring>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/commands/filecommands.h"

class TestMainWindowDocument : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    // Changes the document: the Repeat of the first row.
    void Edit() {
        m_f.Wnd->SelectRow(0);
        m_f.Wnd->MnuEditRepeatClick();
        QVERIFY(m_f.Wnd->Modified());
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        TakeShownMessages();
    }

    void loadSortsAndSaveWritesCrLf() {
        m_f.OpenWith(LineC + "\n" + LineA + "\r" + LineB + "\r\n" + LineA + "\r\n");
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(LineA),
                                           QString::fromLatin1(LineB), QString::fromLatin1(LineC)}));
        QVERIFY(!m_f.Wnd->Modified());
        // No channel file: an empty table, and the save writes one of 0 bytes.
        QCOMPARE(m_f.Wnd->Channels().Count(), 0);
        QTest::keyClick(m_f.Wnd->ListBox, Qt::Key_F2);
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")),
                 LineA + "\r\n" + LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
        QVERIFY(QFile::exists(m_f.Path(QStringLiteral("week.ZVC"))));
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.ZVC")), QByteArray());
        // The two equal recordings clash; the status line is back to counting them.
        QCOMPARE(m_f.Wnd->StatusState->text(), QStringLiteral("2 recordings overlap"));
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void saveOfAnUnnamedDocumentAsksForAName() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineB));
        w.MnuEditPasteClick();
        QVERIFY(w.Modified());
        // Cancelled: nothing changes.
        OnNextModal([](QWidget* dialog) { dialog->close(); });
        w.MnuFileSaveClick();
        QVERIFY(w.Modified());
        QCOMPARE(w.Settings().DataFile.Length(), 0);
        QVERIFY(TakeShownMessages().isEmpty());

        // A name typed without extension gets ".zvd"; the file is written, its channel file beside it.
        OnNextModal([&](QWidget* dialog) {
            QVERIFY(dialog == &w.Files().SaveAsDialog());
            ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("new")));
        });
        w.MnuFileSaveClick();
        QVERIFY(!w.Modified());
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("new.zvd")));
        QCOMPARE(m_f.ReadFile(QStringLiteral("new.zvd")), LineB + "\r\n");
        QVERIFY(QFile::exists(m_f.Path(QStringLiteral("new.ZVC"))));
    }

    void aPathLongerThanTheProgramKeepsIsRefused() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString folder = m_f.Path(QString(200, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(folder));
        QueueMessageAnswer(MsgAnswer::Ok);
        OnNextModal([&](QWidget* dialog) {
            ChooseInFileDialog(dialog, folder + QLatin1Char('/') + QString(80, QLatin1Char('n')));
        });
        w.MnuFileSaveAsClick();
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().Text.startsWith(QStringLiteral("The path is too long (more than 255 bytes): ")));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("week.zvd")));
        QVERIFY(QDir(folder).isEmpty());
    }

    void querySaveAnswers() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(w.QuerySave());
        QVERIFY(TakeShownMessages().isEmpty());

        Edit();
        QueueMessageAnswer(MsgAnswer::Cancel);
        QVERIFY(!w.QuerySave());
        QueueMessageAnswer(MsgAnswer::No);
        QVERIFY(w.QuerySave());
        QVERIFY(w.Modified());
        const QList<ShownMessage> asked = TakeShownMessages();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().Title, QStringLiteral("Confirm"));
        QCOMPARE(asked.first().Text, QStringLiteral("Save changes?"));
        QueueMessageAnswer(MsgAnswer::Yes);
        QVERIFY(w.QuerySave());
        QVERIFY(!w.Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
    }

    void closingWithUnsavedChanges() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        QFile::remove(m_f.Path(QStringLiteral("zorv.INI")));
        QueueMessageAnswer(MsgAnswer::Cancel);
        QTest::keyClick(w.ListBox, Qt::Key_X, Qt::AltModifier);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(m_f.Path(QStringLiteral("zorv.INI"))));
        QueueMessageAnswer(MsgAnswer::No);
        QVERIFY(w.close());
        const QByteArray ini = m_f.ReadFile(QStringLiteral("zorv.INI"));
        QVERIFY(ini.startsWith(MainWindowFixture::SectionLine() +
                               "DataFile=" + QFile::encodeName(m_f.Path(QStringLiteral("week.zvd")))));
        QCOMPARE(ini.count('\n'), 14);
        // No was the answer: the data file is as it was.
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n");
    }

    void aFailedSaveKeepsModified() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        // A folder now stands where the data file was: it cannot be replaced.
        QVERIFY(QFile::remove(m_f.Path(QStringLiteral("week.zvd"))));
        QVERIFY(QDir().mkpath(m_f.Path(QStringLiteral("week.zvd"))));
        QueueMessageAnswer(MsgAnswer::Ok);
        QTest::keyClick(w.ListBox, Qt::Key_F2);
        QVERIFY(w.Modified());
        // The repeated recording clashes with its original; the status line is back to counting them.
        QCOMPARE(w.StatusState->text(), QStringLiteral("2 recordings overlap"));
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Error"));
        QCOMPARE(shown.first().Text, QStringLiteral("Unable to save file\r") +
                                         m_f.Path(QStringLiteral("week.zvd")) + QLatin1Char('\r') +
                                         QString::fromLocal8Bit(std::strerror(EISDIR)));
    }

    void startWithADeletedDataFile() {
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("gone.zvd"))) +
                     "\nShowToolBar=0\n");
        QueueMessageAnswer(MsgAnswer::Ok);
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        // The report waits until the window is on screen.
        QCoreApplication::processEvents();
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Zorv"));
        const QString path = m_f.Path(QStringLiteral("gone.zvd"));
        QCOMPARE(shown.first().Text, QStringLiteral("Cannot open file ") + path + QLatin1Char('.'));
        // The path stays the document's; the options of the settings were not applied.
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QCOMPARE(w.StatusFilename->text(), path);
        QVERIFY(w.Toolbar->isVisible());
        QCOMPARE(w.Entries().Count(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineA));
        QTest::keyClick(w.ListBox, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Entries().Count(), 1);
    }

    void newAndOpen() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("other.zvd"), LineC + "\r\n" + LineB + "\r\n");
        m_f.WriteFile(QStringLiteral("other.ZVC"), "BR3  Bayern\r\n");
        Edit();
        // Open asks first; Cancel keeps everything.
        QueueMessageAnswer(MsgAnswer::Cancel);
        w.MnuFileOpenClick();
        QCOMPARE(w.Entries().Count(), 2);
        QueueMessageAnswer(MsgAnswer::No);
        QString title;
        OnNextModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("other.zvd")));
        });
        w.MnuFileOpenClick();
        QCOMPARE(title, QStringLiteral("Open"));
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineB), QString::fromLatin1(LineC)}));
        QCOMPARE(w.Channels().Count(), 1);
        QVERIFY(!w.Modified());
        QVERIFY(w.BtnFilePrint->isEnabled());

        w.MnuFileNewClick();
        QCOMPARE(w.Entries().Count(), 0);
        QCOMPARE(w.Channels().Count(), 0);
        QCOMPARE(w.Settings().DataFile.Length(), 0);
        QCOMPARE(w.StatusFilename->text(), QString());
        QVERIFY(!w.BtnFilePrint->isEnabled());
    }

    void openingANameThatDoesNotExist() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        const QString path = m_f.Path(QStringLiteral("fresh.zvd"));
        // The dialog asks whether to create the file; Yes hands the name back, nothing is created.
        QueueMessageAnswer(MsgAnswer::Yes);
        QueueMessageAnswer(MsgAnswer::Ok);
        OnNextModal([&](QWidget* dialog) { ChooseInFileDialog(dialog, path); });
        // Through the menu entry, whose handler reports the failure.
        w.MnuFileOpen->trigger();
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QVERIFY(!QFile::exists(path));
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().Text, QStringLiteral("Cannot open file ") + path + QLatin1Char('.'));
        QCOMPARE(w.StatusFilename->text(), path);
    }
};

QTEST_MAIN(TestMainWindowDocument)
#include "test_mainwindow_document.moc"
