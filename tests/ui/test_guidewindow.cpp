// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window driven from the keyboard: File > Import guide..., the channels, days, filter and
// description, a multiple choice added to the list, a broken guide, and a long read cancelled.

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <csignal>
#include <sys/stat.h>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/guide/guidewindow.h"
#include "ui/session/edithistory.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray GuideText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tv>\n"
    "  <channel id=\"bbc4.uk\"><display-name>BBC Four</display-name></channel>\n"
    "  <channel id=\"r3.uk\"><display-name>BBC Radio 3</display-name></channel>\n"
    "  <programme start=\"20260314210000 +0000\" stop=\"20260314220000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>Great Railway Journeys</title><desc>By train along the coast.</desc></programme>\n"
    "  <programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Mars</sub-title><desc>The red planet.</desc></programme>\n"
    "  <programme start=\"20260315201500 +0000\" stop=\"20260315210000 +0000\" channel=\"bbc4.uk\">\n"
    "    <title>The Sky at Night</title><sub-title>Venus</sub-title></programme>\n"
    "  <programme start=\"20260314193000 +0000\" stop=\"20260314210000 +0000\" channel=\"r3.uk\">\n"
    "    <title>Evening Concert</title></programme>\n"
    "</tv>\n";

QStringList Rows(const QTableView* view, int column) {
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        rows.append(view->model()->index(row, column).data().toString());
    }
    return rows;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items.append(list->item(i)->text());
    }
    return items;
}

} // namespace

class TestGuideWindow : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    TDlgGuide* ReadWithMenu(const QString& guide) {
        // The name is typed again while the dialog stays open: on a busy machine the dialog may
        // still be listing its folder when the first Return comes.
        QTimer chooser;
        chooser.setInterval(100);
        bool filterSeen = false;
        connect(&chooser, &QTimer::timeout, this, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (files != nullptr && files->isVisible()) {
                filterSeen = files->nameFilters().contains(u"XMLTV guide (*.xml *.xmltv *.xml.gz)"_s);
                ChooseInFileDialog(files, m_f.Path(guide));
            }
        });
        chooser.start();
        QTest::keyClick(m_f.Wnd.get(), Qt::Key_I, Qt::ControlModifier);
        chooser.stop();
        if (!filterSeen) {
            return nullptr;
        }
        TDlgGuide* window = m_f.Wnd->DlgGuide;
        if (window == nullptr) {
            return nullptr;
        }
        if (window->IsReading()) {
            QSignalSpy done(window, &TDlgGuide::ReadingDone);
            done.wait(10000);
        }
        return window;
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/London");
        QCoreApplication::setApplicationName(u"Zorv"_s);
    }
    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void choosingAndAddingByKeyboard() {
        m_f.WriteFile(u"week.ZVC"_s, "R3   BBC Radio 3\r\n");
        m_f.OpenWith("2026-03-14 19:30-21:00 R3   + Evening Concert\r\n");
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), u"Zorv: Guide"_s);
        QCOMPARE(Items(window->LstChannels),
                 (QStringList{u"All channels"_s, u"BBC Four"_s, u"BBC Radio 3"_s}));
        QCOMPARE(Items(window->LstDays).size(), 3);
        QVERIFY(Items(window->LstDays).at(1).startsWith(u"2026-03-14"_s));
        QVERIFY(Items(window->LstDays).at(2).startsWith(u"2026-03-15"_s));

        // All channels on the first day, in time order, in local time (London is on GMT in March).
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(Rows(window->LstProgrammes, 1),
                 (QStringList{u"19:30-21:00"_s, u"20:15-21:00"_s, u"21:00-22:00"_s}));

        // Alt+C, Down: BBC Four alone.
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window->LstChannels);
        QTest::keyClick(window->LstChannels, Qt::Key_Down);
        QCOMPARE(Rows(window->LstProgrammes, 3),
                 (QStringList{u"The Sky at Night"_s, u"Great Railway Journeys"_s}));
        QCOMPARE(Rows(window->LstProgrammes, 4), (QStringList{u"Mars"_s, QString()}));
        QCOMPARE(Rows(window->LstProgrammes, 2), (QStringList{u"BBC Four"_s, u"BBC Four"_s}));
        QCOMPARE(Rows(window->LstProgrammes, 0), (QStringList{u"2026-03-14"_s, u"2026-03-14"_s}));
        // Tab to the days: the second day.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->LstDays);
        QTest::keyClick(window->LstDays, Qt::Key_Down);
        QCOMPARE(Rows(window->LstProgrammes, 4), (QStringList{u"Venus"_s}));

        // The filter, case ignored, on all channels and days.
        QTest::keyClick(window->LstDays, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(window->LstChannels, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window->TxtFilter);
        QTest::keyClicks(window->TxtFilter, u"SKY"_s);
        QCOMPARE(Rows(window->LstProgrammes, 4), (QStringList{u"Mars"_s, u"Venus"_s}));
        window->TxtFilter->clear();
        QTest::keyClicks(window->TxtFilter, u"e"_s);
        QCOMPARE(Rows(window->LstProgrammes, 3),
                 (QStringList{u"Evening Concert"_s, u"The Sky at Night"_s, u"Great Railway Journeys"_s,
                              u"The Sky at Night"_s}));

        // Past the check box into the programmes: the first three, chosen with Shift+Down; the
        // description follows.
        QTest::keyClick(window->TxtFilter, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->ChkInDescriptions);
        QTest::keyClick(window->ChkInDescriptions, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->LstProgrammes);
        QTest::keyClick(window->LstProgrammes, Qt::Key_Home);
        QCOMPARE(window->TxtDesc->toPlainText(), QString());
        QTest::keyClick(window->LstProgrammes, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window->TxtDesc->toPlainText(), u"The red planet."_s);
        QTest::keyClick(window->LstProgrammes, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window->TxtDesc->toPlainText(), u"By train along the coast."_s);
        QCOMPARE(window->LstProgrammes->selectionModel()->selectedRows().size(), 3);

        // Neutral is the default mark; Yes chosen by keyboard, then Alt+A adds.
        QVERIFY(window->GrpRecord->BtnRecNeutral->isChecked());
        // Tab past the description lands on the checked choice.
        QTest::keyClick(window->LstProgrammes, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->TxtDesc);
        QTest::keyClick(window->TxtDesc, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->GrpRecord->BtnRecNeutral);
        QTest::keyClick(window->GrpRecord->BtnRecNeutral, Qt::Key_Left);
        QTest::keyClick(window->GrpRecord->BtnRecNo, Qt::Key_Left);
        QVERIFY(window->GrpRecord->BtnRecYes->isChecked());
        QVERIFY(!m_f.Wnd->Session().Modified());
        QVERIFY(window->BtnAdd->isEnabled());
        // Alt+A presses the button (it shows itself pressed for a moment, then acts).
        QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(window->LblStatus->text(), u"2 entries added, 1 already in the list"_s);
        QCOMPARE(m_f.Lines(), (QStringList{u"2026-03-14 19:30-21:00 R3   + Evening Concert"_s,
                                           u"2026-03-14 20:15-21:00 B01  + The Sky at Night - Mars"_s,
                                           u"2026-03-14 21:00-22:00 B01  + Great Railway Journeys"_s}));
        QVERIFY(m_f.Wnd->Session().Modified());
        QCOMPARE(m_f.Wnd->Session().SelectedIndex(), 1);
        QCOMPARE(m_f.Wnd->Session().Channels().Count(), 2);
        QCOMPARE(QString::fromLatin1(m_f.Wnd->Session().Channels().Line(0).Str()), u"B01  BBC Four"_s);

        // Again, from the button itself: nothing twice.
        QTest::keyClick(window->GrpRecord->BtnRecYes, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->BtnAdd);
        QTest::keyClick(window->BtnAdd, Qt::Key_Space);
        QCOMPARE(window->LblStatus->text(), u"0 entries added, 3 already in the list"_s);
        QCOMPARE(m_f.Lines().size(), 3);

        // One step of the main window's history takes the whole addition back, channel included; its
        // Undo and Redo keys work in the guide window too.
        QCOMPARE(m_f.Wnd->Session().History().count(), 1);
        QCOMPARE(m_f.Wnd->Session().History().undoText(), u"Import from guide"_s);
        QTest::keyClick(window->LstProgrammes, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), (QStringList{u"2026-03-14 19:30-21:00 R3   + Evening Concert"_s}));
        QCOMPARE(m_f.Wnd->Session().Channels().Count(), 1);
        QVERIFY(!m_f.Wnd->Session().Modified());
        QTest::keyClick(window->LstProgrammes, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_f.Lines().size(), 3);
        QCOMPARE(m_f.Wnd->Session().Channels().Count(), 2);
        QVERIFY(m_f.Wnd->Session().Modified());

        // Esc closes the window; the main window stays as it is.
        QTest::keyClick(window->LstProgrammes, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QVERIFY(m_f.Wnd->isVisible());
    }

    // The filter works together with the channel and the day chosen, in the titles or in the
    // descriptions too; the status line counts the matches, their channels, and names the day.
    void theFilterCombinesWithChannelAndDay() {
        m_f.Open();
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        QVERIFY(ActivateAndWait(window));
        QCOMPARE(window->LblStatus->text(), u"4 programmes, 2 channels"_s);
        QCOMPARE(window->LstDays->currentRow(), 1); // 2026-03-14, a Saturday
        QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window->TxtFilter);
        QTest::keyClicks(window->TxtFilter, u"n"_s);
        QCOMPARE(window->LblStatus->text(), u"3 programmes match on 2 channels, Sat"_s);
        QVERIFY(window->LstDays->isEnabled() && window->LstChannels->isEnabled());
        QCOMPARE(window->LstDays->currentRow(), 1);

        // BBC Four, on that day.
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(window->LstChannels, Qt::Key_Down);
        QCOMPARE(window->LblStatus->text(), u"2 programmes match on 1 channel, Sat"_s);
        QCOMPARE(Rows(window->LstProgrammes, 3),
                 (QStringList{u"The Sky at Night"_s, u"Great Railway Journeys"_s}));
        // Every day.
        QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(window->LstDays, Qt::Key_Home);
        QCOMPARE(window->LblStatus->text(), u"3 programmes match on 1 channel, all days"_s);

        // A word of a description: found only when the descriptions are searched too.
        window->TxtFilter->selectAll();
        QTest::keyClicks(window->TxtFilter, u"PLANET"_s);
        QCOMPARE(window->LblStatus->text(), u"0 programmes match on 0 channels, all days"_s);
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        // A mnemonic clicks its box a moment later, as a press of the mouse would.
        QTRY_VERIFY(window->ChkInDescriptions->isChecked());
        QCOMPARE(window->LblStatus->text(), u"1 programme matches on 1 channel, all days"_s);
        QCOMPARE(Rows(window->LstProgrammes, 4), QStringList{u"Mars"_s});
        // A sub-title too.
        window->TxtFilter->setText(u"venus"_s);
        QCOMPARE(window->LblStatus->text(), u"1 programme matches on 1 channel, all days"_s);

        // The filter emptied: the channel and day stay as chosen, and the guide's count.
        window->TxtFilter->clear();
        QCOMPARE(window->LstChannels->currentRow(), 1);
        QCOMPARE(window->LstDays->currentRow(), 0);
        QCOMPARE(window->LblStatus->text(), u"4 programmes, 2 channels"_s);
        // A guide read again keeps the filter, and applies it with the new lists' choices.
        window->TxtFilter->setText(u"Great"_s);
        QSignalSpy done(window, &TDlgGuide::ReadingDone);
        window->ReadGuide(m_f.Path(u"guide.xml"_s));
        QVERIFY(done.wait(10000));
        QCOMPARE(window->LstDays->currentRow(), 1);
        QCOMPARE(window->LblStatus->text(), u"1 programme matches on 1 channel, Sat"_s);
    }

    // Enter on the chosen programmes adds them, as a double click on one does.
    void enterAndDoubleClickAdd() {
        m_f.Open();
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->LstProgrammes->setFocus();
        QTest::keyClick(window->LstProgrammes, Qt::Key_Home);
        QTest::keyClick(window->LstProgrammes, Qt::Key_Return);
        QCOMPARE(m_f.Lines(), (QStringList{u"2026-03-14 19:30-21:00 B01  ? Evening Concert"_s}));
        QCOMPARE(window->LblStatus->text(), u"1 entry added, 0 already in the list"_s);
        const QRect third = window->LstProgrammes->visualRect(window->LstProgrammes->model()->index(2, 3));
        QTest::mouseClick(window->LstProgrammes->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(window->LstProgrammes->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(m_f.Lines().size(), 2);
        QCOMPARE(m_f.Lines().at(1), u"2026-03-14 21:00-22:00 B02  ? Great Railway Journeys"_s);
        QTest::keyClick(window->LstProgrammes, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window->LblStatus->text(), u"0 entries added, 1 already in the list"_s);
        QCOMPARE(m_f.Lines().size(), 2);
    }

    // The programmes the list has, and those that would clash with a recording: a column, and the
    // row's description for a screen reader; kept in step with the list.
    void programmesInTheListOrClashingAreMarked() {
        m_f.WriteFile(u"week.ZVC"_s, "R3   BBC Radio 3\r\n");
        m_f.OpenWith("2026-03-14 19:30-21:00 R3   - Evening Concert\r\n"
                     "2026-03-14 20:00-20:30 K12  + Quiz\r\n");
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        const QAbstractItemModel* model = window->LstProgrammes->model();
        constexpr int List = 7; // after the episode and the watch rules' columns
        QCOMPARE(model->headerData(List, Qt::Horizontal).toString(), u"List"_s);
        QCOMPARE(Rows(window->LstProgrammes, 3),
                 (QStringList{u"Evening Concert"_s, u"The Sky at Night"_s, u"Great Railway Journeys"_s}));
        QCOMPARE(Rows(window->LstProgrammes, List), (QStringList{u"in list"_s, u"clash"_s, QString()}));
        QCOMPARE(model->index(0, 1).data(Qt::AccessibleDescriptionRole).toString(), u"Already in the list"_s);
        QCOMPARE(model->index(1, 3).data(Qt::AccessibleDescriptionRole).toString(),
                 u"Overlaps with 20:00-20:30 K12 Quiz"_s);
        QCOMPARE(model->index(2, 0).data(Qt::AccessibleDescriptionRole).toString(), QString());
        // What a screen reader is given for the cell.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->LstProgrammes);
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 3);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Description), u"Overlaps with 20:00-20:30 K12 Quiz"_s);

        // The quiz deleted in the main window: the clash is gone; the railway journey added here is
        // in the list.
        m_f.Wnd->Session().SelectRow(1);
        m_f.Wnd->EntryEdits().DeleteSelectedEntry();
        QTRY_COMPARE(Rows(window->LstProgrammes, List), (QStringList{u"in list"_s, QString(), QString()}));
        window->LstProgrammes->selectRow(2);
        window->BtnAddClick();
        QTRY_COMPARE(Rows(window->LstProgrammes, List), (QStringList{u"in list"_s, QString(), u"in list"_s}));
    }

    // A second guide: the first one goes from the window as soon as the reading starts.
    // The episode has a column of its own after the sub-title; the row's description stays as it was.
    void theEpisodeHasItsOwnColumn() {
        m_f.WriteFile(u"week.ZVC"_s, "B4   BBC Four\r\n");
        m_f.OpenWith("2026-03-14 20:15-21:00 B4   + The Sky at Night - Mars S05E12\r\n");
        m_f.WriteFile(u"guide.xml"_s,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
                      "  <channel id=\"bbc4.uk\"><display-name>BBC Four</display-name></channel>\n"
                      "  <programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" "
                      "channel=\"bbc4.uk\"><title>The Sky at Night</title><sub-title>Mars</sub-title>"
                      "<episode-num system=\"xmltv_ns\">4.11.</episode-num></programme>\n"
                      "  <programme start=\"20260314210000 +0000\" stop=\"20260314220000 +0000\" "
                      "channel=\"bbc4.uk\"><title>Great Railway Journeys</title></programme>\n"
                      "</tv>\n");
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        const QAbstractItemModel* model = window->LstProgrammes->model();
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), u"Sub-title"_s);
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), u"Episode"_s);
        QCOMPARE(Rows(window->LstProgrammes, 4), (QStringList{u"Mars"_s, QString()}));
        QCOMPARE(Rows(window->LstProgrammes, 5), (QStringList{u"S05E12"_s, QString()}));
        QCOMPARE(model->index(0, 5).data(Qt::AccessibleDescriptionRole).toString(), u"Already in the list"_s);
        QCOMPARE(model->index(1, 5).data(Qt::AccessibleDescriptionRole).toString(), QString());
    }

    void aSecondGuideReplacesTheFirstAtOnce() {
        m_f.Open();
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        QCOMPARE(window->LstProgrammes->model()->rowCount(), 3);
        const QString fifo = m_f.Path(u"second.xml"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QSignalSpy done(window, &TDlgGuide::ReadingDone);
        window->ReadGuide(fifo);
        QVERIFY(window->IsReading());
        QCOMPARE(window->LstProgrammes->model()->rowCount(), 0);
        QCOMPARE(Items(window->LstChannels), QStringList{u"All channels"_s});
        QCOMPARE(Items(window->LstDays), QStringList{u"All days"_s});
        QCOMPARE(window->LblFile->text(), QString());
        QVERIFY(window->LblStatus->text().startsWith(u"Reading "_s));
        QFile writer(fifo);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write(GuideText);
        writer.close();
        QVERIFY(done.wait(10000));
        QCOMPARE(window->LblFile->text(), fifo);
        QCOMPARE(window->LstProgrammes->model()->rowCount(), 3);
    }

    // The window opens over the main window, not in a corner of the screen.
    void theWindowOpensCentredOnTheMainWindow() {
        m_f.Open();
        m_f.Wnd->setGeometry(100, 120, 600, 400);
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide window(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps());
        window.resize(400, 300);
        QSignalSpy done(&window, &TDlgGuide::ReadingDone);
        window.ReadGuide(m_f.Path(u"guide.xml"_s));
        QVERIFY(done.wait(10000));
        QVERIFY(window.isVisible());
        const QPoint offset = window.frameGeometry().center() - m_f.Wnd->frameGeometry().center();
        // Within the frame, whose size the window learns only once it is shown.
        QVERIFY2(offset.manhattanLength() <= 12, qPrintable(u"%1,%2"_s.arg(offset.x()).arg(offset.y())));
        // Where the user moves it, it stays while it is open.
        window.move(10, 10);
        window.ReadGuide(m_f.Path(u"guide.xml"_s));
        QCOMPARE(window.pos(), QPoint(10, 10));
        QVERIFY(done.wait(10000));
    }

    void cancellingTheFileDialogOpensNothing() {
        m_f.Open();
        QTimer* cancel = OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        Q_UNUSED(cancel);
        QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(m_f.Wnd->DlgGuide != nullptr);
        QVERIFY(!m_f.Wnd->DlgGuide->isVisible());
        QVERIFY(!m_f.Wnd->Session().Modified());
    }

    void everyFieldHasItsLabel() {
        m_f.Open();
        TDlgGuide window(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps());
        const QList<QWidget*> fields = {window.LstChannels, window.LstDays, window.TxtFilter,
                                        window.LstProgrammes, window.TxtDesc};
        for (QWidget* field : fields) {
            bool labelled = false;
            for (const QLabel* label : window.findChildren<QLabel*>()) {
                labelled = labelled || label->buddy() == field;
            }
            QVERIFY2(labelled, field->metaObject()->className());
        }
    }

    void aBrokenGuideAddsNothing() {
        m_f.OpenWith("2026-03-14 19:30-21:00 R3   + Evening Concert\r\n");
        m_f.WriteFile(u"guide.xml"_s, GuideText);
        TDlgGuide* window = ReadWithMenu(u"guide.xml"_s);
        QVERIFY(window != nullptr);
        m_f.WriteFile(u"broken.xml"_s, GuideText.left(GuideText.size() - 20));
        QueueMessageAnswer(MsgAnswer::Ok);
        QSignalSpy done(window, &TDlgGuide::ReadingDone);
        window->ReadGuide(m_f.Path(u"broken.xml"_s));
        QVERIFY(done.wait(10000));
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, u"Error"_s);
        QCOMPARE(shown.first().Text, u"Cannot read guide "_s + m_f.Path(u"broken.xml"_s) +
                                         u": the file ends before the guide does (cut short?) (line 12)"_s);
        QCOMPARE(window->LblStatus->text(), shown.first().Text);
        // The guide read before went when the second one was read, and nothing was added.
        QCOMPARE(window->LstChannels->count(), 1);
        QCOMPARE(window->LstProgrammes->model()->rowCount(), 0);
        QCOMPARE(m_f.Lines().size(), 1);
        QVERIFY(!m_f.Wnd->Session().Modified());
    }

    void aLongReadShowsProgressAndCanBeCancelled() {
        m_f.Open();
        const QString fifo = m_f.Path(u"slow.xml"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        TDlgGuide window(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps());
        QSignalSpy done(&window, &TDlgGuide::ReadingDone);
        window.ReadGuide(fifo);
        // The writing end, as a slow disk or network share would deliver it.
        QFile writer(fifo);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QByteArray chunk = "<tv>\n";
        while (chunk.size() < 300000) {
            chunk += "<programme start=\"20260314200000\" channel=\"c\"><title>Filler</title></programme>\n";
        }
        writer.write(chunk);
        writer.flush();
        QTest::qWait(50);
        QVERIFY(window.IsReading());
        QVERIFY(window.ProgressBar->isVisible());
        QVERIFY(window.BtnCancel->isVisible());
        QVERIFY(!window.BtnAdd->isEnabled());
        // The window answers while it reads.
        QTest::keyClicks(window.TxtFilter, u"abc"_s);
        QCOMPARE(window.TxtFilter->text(), u"abc"_s);
        QTest::mouseClick(window.BtnCancel, Qt::LeftButton);
        // The reader stops at its next block and closes its end, which may cut this write short.
        ::signal(SIGPIPE, SIG_IGN);
        writer.write(chunk);
        writer.close();
        QVERIFY(done.wait(10000));
        QVERIFY(!window.IsReading());
        QCOMPARE(window.LblStatus->text(), u"Reading cancelled"_s);
        QVERIFY(!window.ProgressBar->isVisible());
        QCOMPARE(window.LstChannels->count(), 1);
    }
};

QTEST_MAIN(TestGuideWindow)
#include "test_guidewindow.moc"
