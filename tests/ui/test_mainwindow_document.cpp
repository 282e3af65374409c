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
    // One fixture serves all the tests, its temporary folder included, so a test must not count on
    // files that an earlier one wrote.
    MainWindowFixture m_f;

    // Changes the document: the Repeat of the first row.
    void Edit() {
        m_f.Wnd->Session().SelectRow(0);
        m_f.Wnd->EntryEdits().RepeatEntry();
        QVERIFY(m_f.Wnd->Session().Modified());
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void loadSortsAndSaveWritesCrLf() {
        m_f.OpenWith(LineC + "\n" + LineA + "\r" + LineB + "\r\n" + LineA + "\r\n");
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(LineA),
                                           QString::fromLatin1(LineB), QString::fromLatin1(LineC)}));
        QVERIFY(!m_f.Wnd->Session().Modified());
        // No channel file: an empty table, and the save writes one of 0 bytes.
        QCOMPARE(m_f.Wnd->Session().Channels().Count(), 0);
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_F2);
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")),
                 LineA + "\r\n" + LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
        QVERIFY(QFile::exists(m_f.Path(QStringLiteral("week.ZVC"))));
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.ZVC")), QByteArray());
        // The two equal recordings clash; the status line is back to counting them.
        QCOMPARE(m_f.Wnd->Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void saveOfAnUnnamedDocumentAsksForAName() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineB));
        w.EntryEdits().PasteEntry();
        QVERIFY(w.Session().Modified());
        // Cancelled: nothing changes.
        OnNextModal([](QWidget* dialog) { dialog->close(); });
        w.Files().SaveClick();
        QVERIFY(w.Session().Modified());
        QCOMPARE(w.Settings().DataFile.Length(), 0);
        QVERIFY(TakeShownMessages().isEmpty());

        // A name typed without extension gets ".zvd"; the file is written, its channel file beside it.
        OnNextModal([&](QWidget* dialog) {
            QVERIFY(dialog == &w.Files().SaveAsDialog());
            ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("new")));
        });
        w.Files().SaveClick();
        QVERIFY(!w.Session().Modified());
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
        w.Files().SaveAsClick();
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(
            shown.first().Text.startsWith(QStringLiteral("The path is too long (more than 255 bytes): ")));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("week.zvd")));
        QVERIFY(QDir(folder).isEmpty());
    }

    void querySaveAnswers() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(w.Files().QuerySave());
        QVERIFY(TakeShownMessages().isEmpty());

        Edit();
        QueueMessageAnswer(MsgAnswer::Cancel);
        QVERIFY(!w.Files().QuerySave());
        QueueMessageAnswer(MsgAnswer::No);
        QVERIFY(w.Files().QuerySave());
        QVERIFY(w.Session().Modified());
        const QList<ShownMessage> asked = TakeShownMessages();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().Title, QStringLiteral("Confirm"));
        QCOMPARE(asked.first().Text, QStringLiteral("Save changes?"));
        QueueMessageAnswer(MsgAnswer::Yes);
        QVERIFY(w.Files().QuerySave());
        QVERIFY(!w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
    }

    void closingWithUnsavedChanges() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        QFile::remove(m_f.Path(QStringLiteral("zorv.INI")));
        QueueMessageAnswer(MsgAnswer::Cancel);
        QTest::keyClick(w.ListView(), Qt::Key_X, Qt::AltModifier);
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
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QVERIFY(w.Session().Modified());
        // The repeated recording clashes with its original; the status line is back to counting them.
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("2 recordings overlap"));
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
        QCOMPARE(w.Status().FilePanel()->text(), path);
        QVERIFY(w.ToolBar()->isVisible());
        QCOMPARE(w.Session().Entries().Count(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineA));
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Session().Entries().Count(), 1);
    }

    // What the next save would drop or cut is said when the file is opened, before anything is
    // written; the list loads as it always did.
    void openingSaysWhatASaveWouldLose() {
        QueueMessageAnswer(MsgAnswer::Ok);
        const QByteArray longLine = LineB + QByteArray(250, 'x');
        m_f.WriteFile(QStringLiteral("week.ZVC"), "BR3  Bayern\r\n\x1A"
                                                  "BR4  Klassik\r\n");
        m_f.OpenWith(longLine + "\r\n" + LineA + "\r\n\x1A" + LineC + "\r\n" + LineC + "\r\n");
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Information"));
        QCOMPARE(shown.first().Text,
                 m_f.Path(QStringLiteral("week.zvd")) +
                     QStringLiteral(": 2 lines after an end-of-text mark (byte 26) will be dropped, 1 line "
                                    "longer than 255 characters will be cut when the file is saved\n") +
                     m_f.Path(QStringLiteral("week.ZVC")) +
                     QStringLiteral(": 1 line after an end-of-text mark (byte 26) will be dropped when the "
                                    "file is saved"));
        QCOMPARE(m_f.Lines(),
                 (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(longLine.left(255))}));
        QCOMPARE(m_f.Wnd->Session().Channels().Count(), 1);
    }

    void newAndOpen() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("other.zvd"), LineC + "\r\n" + LineB + "\r\n");
        m_f.WriteFile(QStringLiteral("other.ZVC"), "BR3  Bayern\r\n");
        Edit();
        // Open asks first; Cancel keeps everything.
        QueueMessageAnswer(MsgAnswer::Cancel);
        w.Files().OpenClick();
        QCOMPARE(w.Session().Entries().Count(), 2);
        QueueMessageAnswer(MsgAnswer::No);
        QString title;
        OnNextModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("other.zvd")));
        });
        w.Files().OpenClick();
        QCOMPARE(title, QStringLiteral("Open"));
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineB), QString::fromLatin1(LineC)}));
        QCOMPARE(w.Session().Channels().Count(), 1);
        QVERIFY(!w.Session().Modified());
        QVERIFY(ToolButton(w, "Print")->isEnabled());

        w.Files().NewClick();
        QCOMPARE(w.Session().Entries().Count(), 0);
        QCOMPARE(w.Session().Channels().Count(), 0);
        QCOMPARE(w.Settings().DataFile.Length(), 0);
        QCOMPARE(w.Status().FilePanel()->text(), QString());
        QVERIFY(!ToolButton(w, "Print")->isEnabled());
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
        w.Files().OpenAction()->trigger();
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QVERIFY(!QFile::exists(path));
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().Text, QStringLiteral("Cannot open file ") + path + QLatin1Char('.'));
        QCOMPARE(w.Status().FilePanel()->text(), path);
    }
};

// The generated main creates the QApplication and runs the private slots. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestMainWindowDocument)
#include "test_mainwindow_document.moc"
