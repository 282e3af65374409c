// SPDX-License-Identifier: GPL-3.0-or-later
// The data file named on the command line, opened by the main window.

#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"

using namespace Qt::StringLiterals;

class TestStartFile : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    // A relative name is taken from the folder the program was started in, and kept absolute, so the
    // settings remember a path that works from anywhere.
    void aNamedFileIsOpenedWithItsAbsolutePath() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("week.zvd"), LineB + "\r\n" + LineA + "\r\n");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_f.Dir.path()));
        w.Files().OpenCommandLineFile(QStringLiteral("week.zvd"));
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(LineB)}));
        const QString path = m_f.Path(QStringLiteral("week.zvd"));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QCOMPARE(w.Status().FilePanel()->text(), path);
        QVERIFY(!w.Session().Modified());
        // The commands follow the loaded list.
        QVERIFY(ToolButton(w, "Print")->isEnabled());
    }

    // Unsaved changes are not dropped without a question; Cancel keeps them.
    void unsavedChangesAreAskedAboutFirst() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("week.zvd"), LineA + "\r\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineC));
        w.EntryEdits().PasteEntry();
        QVERIFY(w.Session().Modified());

        QueueMessageAnswer(MsgAnswer::Cancel);
        w.Files().OpenCommandLineFile(m_f.Path(QStringLiteral("week.zvd")));
        QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Text, QStringLiteral("Save changes?"));
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineC)});
        QCOMPARE(w.Settings().DataFile.Length(), 0);

        QueueMessageAnswer(MsgAnswer::No);
        w.Files().OpenCommandLineFile(m_f.Path(QStringLiteral("week.zvd")));
        shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineA)});
        QVERIFY(!w.Session().Modified());
    }

    void aMissingFileIsReportedAndTheWindowStaysUsable() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        const QString path = m_f.Path(QStringLiteral("gone.zvd"));
        QueueMessageAnswer(MsgAnswer::Ok);
        w.Files().OpenCommandLineFile(path);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Zorv"));
        QCOMPARE(shown.first().Text, QStringLiteral("Cannot open file ") + path + QLatin1Char('.'));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QCOMPARE(w.Session().Entries().Count(), 0);

        // Usable: a paste from the keyboard adds the entry, and a save creates the named file.
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineB));
        QTest::keyClick(w.ListView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineB)});
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(m_f.ReadFile(QStringLiteral("gone.zvd")), LineB + "\r\n");
    }

    // The same refusal as the Open dialog's: a path is never cut.
    void aPathLongerThanTheProgramKeepsIsRefused() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString longPath = m_f.Path(QString(256, QLatin1Char('n')) + QStringLiteral(".zvd"));
        QueueMessageAnswer(MsgAnswer::Ok);
        w.Files().OpenCommandLineFile(longPath);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Error"));
        QCOMPARE(shown.first().Text,
                 QStringLiteral("The path is too long (more than 255 bytes): ") + longPath);
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("week.zvd")));
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineA)});
    }
};

QTEST_MAIN(TestStartFile)
#include "test_startfile.moc"
