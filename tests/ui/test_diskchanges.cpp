// SPDX-License-Identifier: GPL-3.0-or-later
// Another program changes the data file or the channel file while the window has them open: Save
// asks before it replaces them, and the window reads them again when it becomes active.

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QToolButton>
#include <QWidget>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/session/diskchangewatch.h"

namespace {

const QByteArray LineD = "2000-05-09 12:00-12:30 ARD  ? News";

QString Text(const QByteArray& line) {
    return QString::fromLatin1(line);
}

} // namespace

class TestDiskChanges : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;
    QWidget m_other; // another program's window, to take the activation away and give it back

    // Another program saves a file as a careful editor does: a new file renamed over the old one.
    void WriteAsOtherProgram(const QString& name, const QByteArray& bytes) {
        m_f.WriteFile(name + QStringLiteral(".other"), bytes);
        QVERIFY(QFile::remove(m_f.Path(name)) || !QFile::exists(m_f.Path(name)));
        QVERIFY(QFile::rename(m_f.Path(name + QStringLiteral(".other")), m_f.Path(name)));
    }
    // The user goes to another window and comes back to Zorv; what the window does then is done.
    void SwitchAwayAndBack() {
        m_other.show();
        m_other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_other));
        m_f.Reactivate();
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }
    void Edit() {
        m_f.Wnd->Session().SelectRow(0);
        m_f.Wnd->EntryEdits().RepeatEntry();
        QVERIFY(m_f.Wnd->Session().Modified());
    }
    QString Replace(const QString& name) const {
        return QLatin1Char('"') + m_f.Path(name) +
               QStringLiteral(
                   "\"\rwas changed by another program since Zorv read it.\rReplace it with this list?");
    }
    QString ReadAgain(const QString& name) const {
        return QLatin1Char('"') + m_f.Path(name) +
               QStringLiteral("\"\rwas changed by another program.\rRead it again and lose your changes?");
    }
    static QStringList Texts(const QList<ShownMessage>& shown) {
        QStringList texts;
        for (const ShownMessage& message : shown) {
            texts.append(message.Title + QLatin1Char(':') + message.Text);
        }
        return texts;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("Zorv"));
        m_other.resize(200, 100);
    }

    void cleanup() {
        m_f.Discard();
        m_other.hide();
        ClearMessageAnswers();
    }

    void anUnchangedListIsReadAgainKeepingTheSelectedLine() {
        m_f.OpenWith(LineA + "\r\n" + LineC + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString fileShown = w.Status().FilePanel()->text();
        w.Session().SelectRow(1);
        // A line before the selected one moves it down a row.
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineA + "\r\n" + LineB + "\r\n" + LineC + "\r\n");
        SwitchAwayAndBack();
        QCOMPARE(m_f.Lines(), (QStringList{Text(LineA), Text(LineB), Text(LineC)}));
        QCOMPARE(w.Session().SelectedIndex(), 2);
        QVERIFY(!w.Session().Modified());
        QCOMPARE(w.Status().FilePanel()->text(), QStringLiteral("Read again: changed by another program"));
        QVERIFY(TakeShownMessages().isEmpty());
        // For a moment: then the file name again.
        QTRY_COMPARE_WITH_TIMEOUT(w.Status().FilePanel()->text(), fileShown,
                                  DiskChangeWatch::NoticeMilliseconds + 2000);

        // The selected line is gone: nothing is selected, as after opening a file.
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineA + "\r\n" + LineB + "\r\n");
        SwitchAwayAndBack();
        QCOMPARE(m_f.Lines(), (QStringList{Text(LineA), Text(LineB)}));
        QCOMPARE(w.Session().SelectedIndex(), -1);

        // Nothing changed on disk: coming back reads nothing.
        w.Session().SelectRow(0);
        SwitchAwayAndBack();
        QCOMPARE(w.Session().SelectedIndex(), 0);
        QVERIFY(TakeShownMessages().isEmpty());
    }

    void theSecondOfEqualLinesStaysSelected() {
        m_f.OpenWith(LineA + "\r\n" + LineA + "\r\n" + LineC + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(1);
        WriteAsOtherProgram(QStringLiteral("week.zvd"),
                            LineA + "\r\n" + LineA + "\r\n" + LineA + "\r\n" + LineD + "\r\n");
        SwitchAwayAndBack();
        QCOMPARE(m_f.Lines().size(), 4);
        QCOMPARE(w.Session().SelectedIndex(), 1);
    }

    void aChangedListAsksBeforeItIsReadAgain() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineB + "\r\n");
        // No: the list stays, and coming back again does not ask again about the same file.
        QueueMessageAnswer(MsgAnswer::No);
        SwitchAwayAndBack();
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Confirm:") + ReadAgain(QStringLiteral("week.zvd"))});
        QCOMPARE(m_f.Lines(), (QStringList{Text(LineA), Text(LineA)}));
        QVERIFY(w.Session().Modified());
        SwitchAwayAndBack();
        QVERIFY(TakeShownMessages().isEmpty());

        // The other program saves again: asked again; Yes reads the file and drops the changes.
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineC + "\r\n" + LineD + "\r\n");
        QueueMessageAnswer(MsgAnswer::Yes);
        SwitchAwayAndBack();
        QCOMPARE(TakeShownMessages().size(), 1);
        QCOMPARE(m_f.Lines(), (QStringList{Text(LineC), Text(LineD)}));
        QVERIFY(!w.Session().Modified());
        // The edit history went with the list it was made on.
        QVERIFY(!w.Session().History().canUndo());
        QVERIFY(!w.Session().History().UndoAction->isEnabled());
    }

    // Every way of saving asks; No saves nothing and keeps the changes, Yes replaces the file.
    void saveAsksBeforeItReplacesAChangedFile_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("F2") << 0;
        QTest::newRow("toolbar") << 1;
        QTest::newRow("menu") << 2;
    }
    void saveAsksBeforeItReplacesAChangedFile() {
        QFETCH(int, way);
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        // Written in place, as a plain editor does: same file, other size and time.
        m_f.WriteFile(QStringLiteral("week.zvd"), LineB + "\r\n" + LineC + "\r\n");
        const auto save = [&] {
            switch (way) {
            case 0:
                QTest::keyClick(w.ListView(), Qt::Key_F2);
                break;
            case 1:
                QTest::mouseClick(ToolButton(w, "Save"), Qt::LeftButton);
                break;
            default:
                w.Files().SaveAction()->trigger();
            }
        };
        QueueMessageAnswer(MsgAnswer::No);
        save();
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Confirm:") + Replace(QStringLiteral("week.zvd"))});
        QVERIFY(w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineB + "\r\n" + LineC + "\r\n");

        // The next Save asks again.
        QueueMessageAnswer(MsgAnswer::Yes);
        save();
        QCOMPARE(TakeShownMessages().size(), 1);
        QVERIFY(!w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
        // What was written is the document's own now: no question.
        Edit();
        save();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(!w.Session().Modified());
    }

    void aRemovedFileIsSimplyWrittenAgain() {
        m_f.WriteFile(QStringLiteral("week.ZVC"), "ARD  Das Erste\r\n");
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        QVERIFY(QFile::remove(m_f.Path(QStringLiteral("week.zvd"))));
        QVERIFY(QFile::remove(m_f.Path(QStringLiteral("week.ZVC"))));
        // Coming back to the window reads nothing: the list is all there is of the file.
        SwitchAwayAndBack();
        QCOMPARE(m_f.Lines().size(), 2);
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(!w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.ZVC")), QByteArray("ARD  Das Erste\r\n"));
    }

    void theChannelFileChangedAlone() {
        m_f.WriteFile(QStringLiteral("week.ZVC"), "ARD  Das Erste\r\n");
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        // An unchanged list takes the new channels at once.
        WriteAsOtherProgram(QStringLiteral("week.ZVC"), "ARD  Das Erste\r\nZDF  Zweites\r\n");
        SwitchAwayAndBack();
        QCOMPARE(w.Session().Channels().Count(), 2);
        QVERIFY(TakeShownMessages().isEmpty());

        // With changes of its own, Save names the channel file.
        Edit();
        WriteAsOtherProgram(QStringLiteral("week.ZVC"), "BR3  Bayern\r\n");
        QueueMessageAnswer(MsgAnswer::No);
        SwitchAwayAndBack();
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Confirm:") + ReadAgain(QStringLiteral("week.ZVC"))});
        QueueMessageAnswer(MsgAnswer::No);
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Confirm:") + Replace(QStringLiteral("week.ZVC"))});
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.ZVC")), QByteArray("BR3  Bayern\r\n"));
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n");
        QVERIFY(w.Session().Modified());
    }

    void closingStaysOpenWhenTheReplaceIsRefused() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineB + "\r\n");
        QFile::remove(m_f.Path(QStringLiteral("zorv.INI")));
        // "Save changes?" Yes, then the replace question No: the window stays, nothing is written.
        QueueMessageAnswer(MsgAnswer::Yes);
        QueueMessageAnswer(MsgAnswer::No);
        QTest::keyClick(w.ListView(), Qt::Key_X, Qt::AltModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(Texts(TakeShownMessages()),
                 (QStringList{QStringLiteral("Confirm:Save changes?"),
                              QStringLiteral("Confirm:") + Replace(QStringLiteral("week.zvd"))}));
        QVERIFY(w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineB + "\r\n");
        QVERIFY(!QFile::exists(m_f.Path(QStringLiteral("zorv.INI"))));
        // Yes to both: the list replaces the file and the window closes.
        QueueMessageAnswer(MsgAnswer::Yes);
        QueueMessageAnswer(MsgAnswer::Yes);
        QVERIFY(w.close());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
    }

    void saveAsOntoAnotherFileAsksNothing() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineB + "\r\n");
        m_f.WriteFile(QStringLiteral("other.zvd"), LineC + "\r\n");
        OnNextModal(
            [&](QWidget* dialog) { ChooseInFileDialog(dialog, m_f.Path(QStringLiteral("other.zvd"))); });
        w.Files().SaveAsClick();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(!w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("other.zvd")), LineA + "\r\n" + LineA + "\r\n");
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineB + "\r\n");
    }

    void theReplaceQuestionIsAnsweredNoByDefault() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        Edit();
        WriteAsOtherProgram(QStringLiteral("week.zvd"), LineB + "\r\n");
        QString shownText;
        OnNextModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            QVERIFY(message != nullptr);
            shownText = message->text();
            QCOMPARE(message->buttons().size(), 2);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(w.ListView(), Qt::Key_F2);
        QCOMPARE(shownText,
                 Replace(QStringLiteral("week.zvd")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        QVERIFY(w.Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineB + "\r\n");
    }
};

QTEST_MAIN(TestDiskChanges)
#include "test_diskchanges.moc"
