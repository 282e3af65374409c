// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on a session without a main window: their actions change the list as one step of the
// history each, follow the selection, the list and the clipboard in their enabled state, and the file
// commands keep the session's data file.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "model/entryline.h"
#include "platform/messagebox.h"
#include "ui/commands/deletepastcommand.h"
#include "ui/commands/entrycommands.h"
#include "ui/commands/filecommands.h"
#include "ui/commands/listprinting.h"
#include "ui/commands/searchcommands.h"
#include "ui/session/diskchangewatch.h"
#include "ui/session/edithistory.h"
#include "ui/session/listsession.h"
#include "ui/window/statusline.h"

namespace {

const ShortText Early("2026-12-24 18:00-19:00 ARD  + Early");
const ShortText Late("2026-12-24 20:15-21:45 ZDF  ? Late");

QString Text(ShortText line) {
    return QString::fromLatin1(line.Data(), line.Length());
}

// The entries' lines in list order.
QStringList Lines(const ListSession& session) {
    QStringList lines;
    for (int row = 0; row < session.Entries().Count(); ++row) {
        lines << Text(session.Entries().Line(row));
    }
    return lines;
}

// Puts an entry on the clipboard as Copy entry does, and pastes it through the action.
void Paste(EntryCommands& commands, ShortText line) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(MakeClipboardText(line).Str()));
    QTRY_VERIFY(commands.PasteAction()->isEnabled());
    commands.PasteAction()->trigger();
}

} // namespace

class TestListSession : public QObject {
    Q_OBJECT

private:
    // What the window would hold, without the window: the parent of the dialogs and the units.
    struct Units {
        QWidget Window;
        ListSession Session{Window};
        StatusLine Status{Session, &Window};
        DiskChangeWatch DiskWatch{Session, [this] { Files.LoadDocument(); }};
        EntryCommands Entries{Session, Window};
        SearchCommands Searches{Session, Status, Window};
        PrintCommands Printing{Session, Status, Window};
        DeletePastCommand DeletePast{Session, Window};
        FileCommands Files{Session, Status, DiskWatch, Window};
    };

    // The letters of the commands that follow the selection and the list, upper case when enabled.
    static QString States(const Units& units) {
        const QList<QPair<QAction*, char>> actions = {
            {units.Entries.ChangeAction(), 'c'},    {units.Entries.DeleteAction(), 'd'},
            {units.Entries.CutAction(), 'x'},       {units.Entries.CopyAction(), 'o'},
            {units.Entries.RepeatAction(), 'r'},    {units.Printing.PrintAction(), 'p'},
            {units.Searches.FindDateAction(), 'f'}, {units.Searches.FindAgainAction(), 'a'}};
        QString states;
        for (const auto& [action, letter] : actions) {
            states += action->isEnabled() ? QChar::fromLatin1(letter).toUpper() : QChar::fromLatin1(letter);
        }
        return states;
    }

private slots:
    void cleanup() {
        QGuiApplication::clipboard()->clear();
        TakeShownMessages();
    }

    void theEntryActionsChangeTheListOneStepEach() {
        Units units;
        ListSession& session = units.Session;
        QSignalSpy changed(&session, &ListSession::Changed);
        Paste(units.Entries, Late);
        Paste(units.Entries, Early);
        QCOMPARE(Lines(session), (QStringList{Text(Early), Text(Late)}));
        QVERIFY(changed.count() >= 2);
        // The pasted entry is the selected one; Repeat adds it once more beside it.
        QCOMPARE(session.SelectedIndex(), 0);
        units.Entries.RepeatAction()->trigger();
        QCOMPARE(Lines(session), (QStringList{Text(Early), Text(Early), Text(Late)}));
        QVERIFY(session.Modified());

        // Delete asks in its dialog; the row goes when it is confirmed.
        session.SelectRow(2);
        QTimer::singleShot(0, &units.Window, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->accept();
            }
        });
        units.Entries.DeleteAction()->trigger();
        QCOMPARE(Lines(session), (QStringList{Text(Early), Text(Early)}));

        // Undo takes the steps back one by one, down to the list as it was made.
        QAction* undo = session.History().UndoAction;
        QCOMPARE(undo->text().remove(u'&'), QStringLiteral("Undo Delete entry"));
        undo->trigger();
        QCOMPARE(Lines(session), (QStringList{Text(Early), Text(Early), Text(Late)}));
        QCOMPARE(session.SelectedIndex(), 2);
        for (int step = 0; step < 3; ++step) {
            undo->trigger();
        }
        QCOMPARE(session.Entries().Count(), 0);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!session.Modified());
    }

    void theActionsFollowTheSelectionTheListAndTheClipboard() {
        Units units;
        ListSession& session = units.Session;
        QCOMPARE(States(units), QStringLiteral("cdxorpfa"));
        Paste(units.Entries, Late);
        Paste(units.Entries, Early);
        QCOMPARE(States(units), QStringLiteral("CDXORPFa"));
        session.SelectRow(-1);
        QCOMPARE(States(units), QStringLiteral("cdxorPFa"));
        // Select all: the commands on the selected entries work on every row.
        units.Entries.SelectAllAction()->trigger();
        QCOMPARE(session.SelectedCount(), 2);
        QCOMPARE(States(units), QStringLiteral("CDXORPFa"));
        // Cut takes both; with the list empty nothing is left to print or to search.
        units.Entries.CutAction()->trigger();
        QCOMPARE(session.Entries().Count(), 0);
        QCOMPARE(States(units), QStringLiteral("cdxorpfa"));

        // Paste follows what other programs put on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("just some text"));
        QTRY_VERIFY(!units.Entries.PasteAction()->isEnabled());
        QGuiApplication::clipboard()->setText(QString::fromLatin1(MakeClipboardText(Early).Str()));
        QTRY_VERIFY(units.Entries.PasteAction()->isEnabled());
    }

    void theFileCommandsKeepTheSessionsDataFile() {
        QTemporaryDir folder;
        Units units;
        ListSession& session = units.Session;
        QSignalSpy dataFileChanged(&session, &ListSession::DataFileChanged);
        Paste(units.Entries, Late);
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("week.zvd")));
        session.SetDataFile(
            ShortText(std::string_view(path.constData(), static_cast<std::size_t>(path.size()))));
        units.Files.SaveAction()->trigger();
        QVERIFY(!session.Modified());
        QFile saved(QString::fromLocal8Bit(path));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), Text(Late).toLatin1() + "\r\n");

        // New empties the list and forgets the file; the history starts anew.
        units.Files.NewAction()->trigger();
        QCOMPARE(session.Entries().Count(), 0);
        QCOMPARE(session.DataFile().Length(), 0);
        QVERIFY(!session.History().UndoAction->isEnabled());
        QCOMPARE(dataFileChanged.count(), 2);

        // Reading the file again brings its entry back and tells the views.
        QSignalSpy loaded(&units.Files, &FileCommands::Loaded);
        session.SetDataFile(
            ShortText(std::string_view(path.constData(), static_cast<std::size_t>(path.size()))));
        QVERIFY(units.Files.LoadDocument());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(Lines(session), QStringList{Text(Late)});
        QVERIFY(TakeShownMessages().isEmpty());
    }
};

QTEST_MAIN(TestListSession)
#include "test_listsession.moc"
