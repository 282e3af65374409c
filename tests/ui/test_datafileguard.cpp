// SPDX-License-Identifier: GPL-3.0-or-later
// A file that is not a list of entries, opened by mistake with File > Open or named on the command
// line: the window asks before showing it (No the default), and once it was opened anyway a save over
// it asks once more, so that a guide or a note is never replaced by garbled entries unasked.

#include <QMessageBox>
#include <QPushButton>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/commands/datafileguard.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray Line = "2026-12-24 20:15-21:45 ARD  + Christmas concert";
const QByteArray GuideText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
                             "<programme start=\"20261224201500 +0100\" channel=\"ard.de\">\n"
                             "<title>Christmas concert</title>\n</programme>\n</tv>\n";

QStringList Texts(const QList<ShownMessage>& shown) {
    QStringList texts;
    for (const ShownMessage& message : shown) {
        texts << message.Title + u": "_s + message.Text;
    }
    return texts;
}

} // namespace

class TestDataFileGuard : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    QString OpenQuestion(const QString& name) const {
        return u"Confirm: "_s + m_f.Path(name) + u" does not look like a Zorv data file.\rOpen it anyway?"_s;
    }
    QString SaveQuestion(const QString& name) const {
        return u"Confirm: "_s + m_f.Path(name) +
               u" does not look like a Zorv data file.\rReplace it with this list?"_s;
    }

    void OpenWithMenu(const QString& name) {
        OnNextModal([this, name](QWidget* dialog) { ChooseInFileDialog(dialog, m_f.Path(name)); });
        m_f.Wnd->Files().OpenClick();
        m_f.Reactivate();
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(u"Zorv"_s); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void theQuestionHasNoAsItsDefault() {
        m_f.OpenWith(Line + "\r\n");
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        QString text;
        QString defaultButton;
        OnNextModal([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box != nullptr);
            text = box->text();
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const DataFileGuard guard{};
        QVERIFY(!guard.MayOpen(m_f.Wnd.get(), m_f.Path(u"guide.xml"_s)));
        QCOMPARE(text,
                 m_f.Path(u"guide.xml"_s) + u" does not look like a Zorv data file.\nOpen it anyway?"_s);
        QCOMPARE(defaultButton, u"&No"_s);
    }

    void fileOpenAsksAndASaveAsksOnceMore() {
        m_f.OpenWith(Line + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        // No: the list and its file stay.
        QueueMessageAnswer(MsgAnswer::No);
        OpenWithMenu(u"guide.xml"_s);
        QCOMPARE(Texts(TakeShownMessages()), QStringList{OpenQuestion(u"guide.xml"_s)});
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(Line)});
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(u"week.zvd"_s));

        // Yes: shown as it reads.
        QueueMessageAnswer(MsgAnswer::Yes);
        OpenWithMenu(u"guide.xml"_s);
        QCOMPARE(Texts(TakeShownMessages()), QStringList{OpenQuestion(u"guide.xml"_s)});
        QCOMPARE(w.Session().Entries().Count(), 6);
        // A save asks once more; No writes nothing, not even a channel file, and says nothing else.
        QueueMessageAnswer(MsgAnswer::No);
        w.Files().SaveClick();
        QCOMPARE(Texts(TakeShownMessages()), QStringList{SaveQuestion(u"guide.xml"_s)});
        QCOMPARE(m_f.ReadFile(u"guide.xml"_s), GuideText);
        QVERIFY(!QFile::exists(m_f.Path(u"guide.ZVC"_s)));
        // Yes replaces it; from then on it is a list and saves without a question.
        QueueMessageAnswer(MsgAnswer::Yes);
        w.Files().SaveClick();
        QCOMPARE(Texts(TakeShownMessages()), QStringList{SaveQuestion(u"guide.xml"_s)});
        QVERIFY(m_f.ReadFile(u"guide.xml"_s) != GuideText);
        w.Files().SaveClick();
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void aFileNamedOnTheCommandLineIsAskedAbout() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(u"notes.zvd"_s, "Buy a new recorder\nand a cable\n");
        QueueMessageAnswer(MsgAnswer::No);
        w.Files().OpenCommandLineFile(m_f.Path(u"notes.zvd"_s));
        QCOMPARE(Texts(TakeShownMessages()), QStringList{OpenQuestion(u"notes.zvd"_s)});
        QCOMPARE(w.Session().Entries().Count(), 0);
        QVERIFY(IsEmptyText(w.Settings().DataFile));
    }

    void theRememberedFileIsAskedAboutAndNotReplacedUnasked() {
        // Opened anyway in an earlier run: the start asks again, as File Open does, and after a Yes
        // a save still asks.
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        m_f.WriteIni("DataFile=" + QFile::encodeName(m_f.Path(u"guide.xml"_s)) + "\n");
        QueueMessageAnswer(MsgAnswer::Yes);
        m_f.Open();
        QCOMPARE(Texts(TakeShownMessages()), QStringList{OpenQuestion(u"guide.xml"_s)});
        QCOMPARE(m_f.Wnd->Session().Entries().Count(), 6);
        QueueMessageAnswer(MsgAnswer::No);
        m_f.Wnd->Files().SaveClick();
        QCOMPARE(Texts(TakeShownMessages()), QStringList{SaveQuestion(u"guide.xml"_s)});
        QCOMPARE(m_f.ReadFile(u"guide.xml"_s), GuideText);
    }

    void listsOpenAsBefore() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        // An empty file, and a list with a few lines of the user's own among its entries.
        m_f.WriteFile(u"empty.zvd"_s, "");
        m_f.WriteFile(u"edited.zvd"_s, "My recordings\r\n" + Line + "\r\n" + Line + "\r\n");
        for (const QString& name : {u"empty.zvd"_s, u"edited.zvd"_s}) {
            OpenWithMenu(name);
            QVERIFY(TakeShownMessages().isEmpty());
            QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(name));
            w.Files().SaveClick();
            QVERIFY(TakeShownMessages().isEmpty());
        }
        QCOMPARE(w.Session().Entries().Count(), 3);
    }
};

QTEST_MAIN(TestDataFileGuard)
#include "test_datafileguard.moc"
