// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list dialog and its Add, Change and Delete dialogs, worked with keys and clicks.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "channels/Zorvcadd.h"
#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "channels/Zorvechn.h"
#include "core/cp1252.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"

using namespace Qt::StringLiterals;

namespace {

using Act = std::function<void(QWidget*)>;

// Innermost first: closing the active modal dialog makes the one beneath it the active one, so a
// nested Add or Change dialog goes before the list that opened it. The loop ends when no modal
// dialog is left, and so it needs each dialog to accept close().
void CloseEveryDialog() {
    while (QWidget* dialog = QApplication::activeModalWidget())
        dialog->close();
}

// Runs act on the modal dialog about to open; act ends by closing it. A failed act, or one that leaves
// the dialog open, closes every dialog, so that the test reports instead of waiting.
void OnNextDialog(Act act) {
    // The zero timer fires only when an event loop runs, and the next one to run is that of the
    // modal dialog about to open. So the call must come before the key or click that opens the
    // dialog, which then blocks until act has closed it. The lambda holds a copy of act because
    // this function has returned by then; what the caller's act captures by reference is still
    // alive, since the caller is waiting in the opening call.
    QTimer::singleShot(0, qApp, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Without this check a dialog that failed to open would go unnoticed, as none of the
        // checks inside act would run.
        if (dialog == nullptr) {
            QTest::qFail("no dialog opened", __FILE__, __LINE__);
            return;
        }
        act(dialog);
        // A failed QCOMPARE or QVERIFY inside act returns from act alone, so the failure has to be
        // read from Qt Test's own state here. The first failure is kept: "stayed open" is reported
        // only when nothing has failed before.
        if (!QTest::currentTestFailed() && dialog->isVisible())
            QTest::qFail(qPrintable(dialog->windowTitle() + u" stayed open"_s), __FILE__, __LINE__);
        if (QTest::currentTestFailed())
            CloseEveryDialog();
    });
}

// The counterpart of OnNextDialog for menus, with one difference: act only looks at the popup and
// leaves it open, and the timer closes it afterwards, also when a check in act has failed. An open
// popup grabs the mouse and keyboard, so later keys would go to it instead of the dialog.
void OnNextPopup(Act act) {
    QTimer::singleShot(0, qApp, [act] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr)
            act(popup);
        else
            QTest::qFail("no popup opened", __FILE__, __LINE__);
        if (QApplication::activePopupWidget() != nullptr)
            QApplication::activePopupWidget()->close();
    });
}

// Until the application takes the window for its active one, a key may still reach the shortcuts of
// the window before it.
void Activate(QWidget* window) {
    // Activation is a request to the window system and may take effect later, hence the wait.
    // window->window() lets a child widget be passed too. A timeout marks the test as failed but
    // returns only from this helper, so the caller's next lines still run.
    window->activateWindow();
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); }));
}

// Keys go where the focus is, as a person's would.
void Key(Qt::Key key) {
    // There is no focus widget while none of the application's windows is active, so Activate
    // comes first. The check returns before a null pointer could reach keyClick.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key);
}

// Sends one key click per character, so that input masks and validators see the text as it grows,
// which setText would not show.
void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClicks(focus, text);
}

// Lines are given in the stored form: four identifier positions, a blank, then the description, as
// in "A01 " + " " + "first". They are added in the order given, which need not be the order the
// dialog shows.
ChannelTable MakeTable(const QStringList& lines) {
    ChannelTable table;
    for (const QString& line : lines)
        table.Add(ToWindows1252(line));
    return table;
}

// The inverse of MakeTable, used on the caller's table after EditChannels has returned, whereas
// Rows reads the dialog's copy while it is being edited.
QStringList LinesOf(const ChannelTable& table) {
    QStringList lines;
    for (int i = 0; i < table.Count(); ++i)
        lines << FromWindows1252(table.Line(i));
    return lines;
}

} // namespace

class TestChannelList : public QObject {
    Q_OBJECT

    TDlgChnAdd m_add;
    TDlgChnChg m_change;
    TDlgChnDel m_remove;
    // Built from the three dialogs above, so it must stay declared after them: members are
    // constructed in the order of declaration and destroyed in reverse.
    TDlgChnList m_list{m_add, m_change, m_remove};

    // Shows the edits before they are confirmed, so a test can tell a change in the dialog from
    // one that has reached the caller's table.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < m_list.WorkingLines().Count(); ++i)
            rows << FromWindows1252(m_list.WorkingLines().Line(i));
        return rows;
    }

    void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
        // visualRect is in the coordinates of the viewport, and the viewport is the widget that
        // takes the mouse events of an item view, so the click goes there and not to ChnList
        // itself.
        const QRect rect = m_list.ChnList->visualRect(m_list.ChnList->model()->index(row, 0));
        QWidget* viewport = m_list.ChnList->viewport();
        QTest::mouseClick(viewport, button, Qt::NoModifier, rect.center());
        // The window system follows a right click with a context menu request; a click sent to the
        // widget alone does not.
        if (button == Qt::RightButton) {
            QContextMenuEvent context(QContextMenuEvent::Mouse, rect.center(),
                                      viewport->mapToGlobal(rect.center()));
            QApplication::sendEvent(viewport, &context);
        }
    }

    // From the list, as a person would: Enter there could open the change dialog instead.
    void ConfirmList() {
        // A nested dialog may have been active just before, so the list is activated again before
        // any key is sent. The two focus checks fix the tab order from the list to OK; without
        // them a changed order would make Space press some other button.
        Activate(&m_list);
        QCOMPARE(QApplication::focusWidget(), m_list.ChnList);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_list.OKBtn);
        Key(Qt::Key_Space);
    }

    // Ins, then the identifier and the description typed into the Add dialog, then Enter.
    void AddChannel(const QString& ident, const QString& descr) {
        // The act is queued before Insert is pressed, because Key(Qt::Key_Insert) returns only
        // once the Add dialog has closed. This also keeps ident and descr, captured by reference,
        // valid while the act runs. The list must be active when this is called, since Insert goes
        // to the focus widget.
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            QCOMPARE(dialog, &m_add);
            QCOMPARE(QApplication::focusWidget(), m_add.TxtIdent);
            Type(ident);
            Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_add.TxtDescr);
            Type(descr);
            Key(Qt::Key_Return);
        });
        Key(Qt::Key_Insert);
        QVERIFY(!m_add.isVisible());
    }

    // Enter on the selected row, then the identifier typed into the Change dialog, then Enter.
    void ChangeIdentifier(int row, const QString& ident) {
        Activate(&m_list);
        ClickRow(row);
        OnNextDialog([&](QWidget* change) {
            Activate(change);
            Key(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), m_change.TxtIdent);
            Type(ident);
            Key(Qt::Key_Return);
        });
        Key(Qt::Key_Return);
    }

    // Del on the row, then OK in the Delete dialog.
    void DeleteRow(int row) {
        Activate(&m_list);
        ClickRow(row);
        OnNextDialog([&](QWidget* remove) {
            Activate(remove);
            Key(Qt::Key_Return);
        });
        Key(Qt::Key_Delete);
    }

    // The entries of a list, by identifier.
    void CountEntries(const QHash<QString, int>& entries) {
        m_list.SetEntryCounter([entries](ShortText ident) { return entries.value(FromWindows1252(ident)); });
    }

    static QStringList Renames(const std::vector<ChannelRename>& renames) {
        QStringList texts;
        for (const ChannelRename& rename : renames)
            texts << FromWindows1252(rename.From) + u'>' + FromWindows1252(rename.To);
        return texts;
    }

private slots:
    void cleanup() {
        ClearMessageAnswers();
        QVERIFY(!m_list.isVisible());
        m_list.SetEntryCounter({});
    }

    void openingShowsTheTableWithNothingSelected_data() {
        QTest::addColumn<bool>("hints");
        QTest::newRow("hints on") << true;
        QTest::newRow("hints off") << false;
    }
    void openingShowsTheTableWithNothingSelected() {
        QFETCH(bool, hints);
        // Given in the wrong order on purpose: B02 before A01, while both the rows and the table
        // are expected with A01 first.
        ChannelTable channels = MakeTable({u"B02  second"_s, u"A01  first"_s});
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            QCOMPARE(dialog->windowTitle(), u"Zorv: Channel list"_s);
            QCOMPARE(Rows(), QStringList({u"A01  first"_s, u"B02  second"_s}));
            QCOMPARE(QApplication::focusWidget(), m_list.ChnList);
            QCOMPARE(m_list.SelectedIndex(), -1);
            QVERIFY(m_list.BtnEditAdd->isEnabled());
            QVERIFY(!m_list.BtnEditChange->isEnabled());
            QVERIFY(!m_list.BtnEditDelete->isEnabled());
            // With hints off the tooltip must be empty, which is what a default QString compares
            // equal to. Both rows use the same dialog object, so the second one also shows that
            // tooltips set by the first opening are cleared again.
            QCOMPARE(m_list.BtnEditChange->toolTip(), hints ? u"Change"_s : QString());
            QCOMPARE(m_list.BtnEditAdd->toolTip().isEmpty(), !hints);
            QCOMPARE(m_list.BtnEditDelete->toolTip().isEmpty(), !hints);
            Key(Qt::Key_Return); // no channel selected: Enter confirms
        });
        // False although the dialog was confirmed: the result tells whether the list was changed,
        // not which button closed it. Sorting the lines does not count as a change.
        QVERIFY(!m_list.EditChannels(channels, hints));
        QCOMPARE(LinesOf(channels), QStringList({u"A01  first"_s, u"B02  second"_s}));
    }

    void addComposesTheLineFromTheFields_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QStringList>("channels");
        // Typing "k05" gives "K05 ", upper case and filled with a blank to four positions. The
        // line is these four, a blank and the description: "K05 " + " " + "News", hence two blanks
        // in "K05  News".
        QTest::newRow("three positions")
            << u"k05"_s << u"K05 "_s << u"News"_s << QStringList({u"K05  News"_s});
        // A fourth position leaves only the separating blank, as in "A12B Sport ". The blank typed
        // after "Sport" is kept here, whereas the Change dialog drops trailing blanks.
        QTest::newRow("four positions")
            << u"a12b"_s << u"A12B"_s << u"Sport "_s << QStringList({u"A12B Sport "_s});
        // With nothing typed the field holds four blanks. Enter then closes the dialog without a
        // refusal but adds no channel, so the expected list is empty.
        QTest::newRow("untouched identifier") << QString() << u"    "_s << u"News"_s << QStringList();
    }
    void addComposesTheLineFromTheFields() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, descr);
        QFETCH(QStringList, channels);
        ChannelTable table;
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            // Queued from within the outer act, just before Insert opens the Add dialog. The zero
            // timer then fires in that dialog's event loop, so activeModalWidget finds Add and not
            // the list.
            OnNextDialog([&](QWidget* add) {
                Activate(add);
                Type(typed);
                QCOMPARE(m_add.TxtIdent->MaskedText(), shown);
                Key(Qt::Key_Tab);
                Type(descr);
                Key(Qt::Key_Return);
            });
            Key(Qt::Key_Insert);
            QCOMPARE(Rows(), channels);
            // The new channel becomes the selected one; when nothing was added there is still no
            // selection.
            QCOMPARE(m_list.SelectedIndex(), channels.isEmpty() ? -1 : 0);
            ConfirmList();
        });
        // The list is closed with OK in all three rows, so the flag depends only on whether a
        // channel was added.
        QCOMPARE(m_list.EditChannels(table, true), !channels.isEmpty());
        QCOMPARE(LinesOf(table), channels);
    }

    // Leaving the field and confirming with Enter are both refused inside the dialog.
    void incompleteIdentifierIsRefused() {
        ChannelTable table;
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            OnNextDialog([&](QWidget* add) {
                Activate(add);
                // Two positions filled, while the shortest identifier accepted above has three.
                Type(u"K5"_s);
                for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
                    // The answer has to be waiting before the key is sent, because the message
                    // appears as a result of the key, while the test is in no position to click
                    // it.
                    QueueMessageAnswer(MsgAnswer::Ok);
                    Key(key);
                    QList<ShownMessage> shown;
                    // The message may come after the key has been handled, so the macro repeats
                    // the expression until one has arrived. Each try appends what it took with +=,
                    // so nothing taken in an earlier try is lost and the size check below sees
                    // them all.
                    QTRY_VERIFY((shown += TakeShownMessages(), !shown.isEmpty()));
                    // Exactly one: Return must not be refused once for leaving the field and again
                    // for confirming.
                    QCOMPARE(shown.size(), 1);
                    // The refusal says what an identifier is.
                    QCOMPARE(shown.first().Text, InvalidInputMessage + u"\n\n"_s + ChannelIdentForm);
                    QVERIFY(m_add.isVisible());
                    QCOMPARE(QApplication::focusWidget(), m_add.TxtIdent);
                }
                // Cancel must work although the identifier is still incomplete; if leaving the
                // field for this button were refused, the dialog would stay open and OnNextDialog
                // would report it.
                QTest::mouseClick(m_add.CancelBtn, Qt::LeftButton);
            });
            Key(Qt::Key_Insert);
            QCOMPARE(Rows(), QStringList());
            Activate(dialog);
            Key(Qt::Key_Return);
        });
        QVERIFY(!m_list.EditChannels(table, true));
    }

    // Duplicates are allowed while editing and settled on confirming. Starting from "K05  News",
    // adding "K05  Sport" and a second "K05  News" gives three rows; the table then receives two,
    // since only wholly equal lines merge and the same identifier may stand with different
    // descriptions.
    void equalIdentifiersStayAndEqualLinesMerge() {
        ChannelTable table = MakeTable({u"K05  News"_s});
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            AddChannel(u"k05"_s, u"Sport"_s);
            // Closing the Add dialog does not make the list the active window at once, and the
            // next Insert must reach the list.
            Activate(dialog);
            AddChannel(u"K05"_s, u"News"_s);
            QCOMPARE(Rows(), QStringList({u"K05  News"_s, u"K05  News"_s, u"K05  Sport"_s}));
            // The line just added is selected. It was placed after the equal one already there, at
            // index 1 and not 0.
            QCOMPARE(m_list.SelectedIndex(), 1);
            ConfirmList();
        });
        QVERIFY(m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), QStringList({u"K05  News"_s, u"K05  Sport"_s}));
        // Two lines share this identifier, and the lookup gives the first in the table's order.
        // The key is the full four positions, with its trailing blank.
        QCOMPARE(FromWindows1252(LookupChannel("K05 ", table)), u"K05  News"_s);
    }

    void deleteThenCancelKeepsTheTable() {
        const QStringList lines({u"A01  first  "_s, u"B02  second"_s});
        ChannelTable table = MakeTable(lines);
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            ClickRow(0);
            OnNextDialog([&](QWidget* remove) {
                Activate(remove);
                QCOMPARE(remove, &m_remove);
                QCOMPARE(m_remove.TxtIdent->text(), u"A01 "_s);
                // Shown with its trailing blanks, as stored; the Change dialog shows the
                // description without them.
                QCOMPARE(m_remove.TxtDescr->text(), u"first  "_s);
                QCOMPARE(QApplication::focusWidget(), m_remove.OKBtn);
                Key(Qt::Key_Return);
            });
            Key(Qt::Key_Delete);
            QCOMPARE(Rows(), QStringList({u"B02  second"_s}));
            // No neighbour takes over the selection after a delete, so Change and Delete are
            // disabled until another row is chosen. A second press of Delete therefore cannot
            // remove the next channel unasked.
            QCOMPARE(m_list.SelectedIndex(), -1);
            QVERIFY(!m_list.BtnEditChange->isEnabled());
            QVERIFY(!m_list.BtnEditDelete->isEnabled());
            Activate(dialog);
            Key(Qt::Key_Escape);
        });
        // Escape drops the working lines: the deletion seen in Rows never reaches the table, which
        // still has both lines with the trailing blanks of the first.
        QVERIFY(!m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), lines);
    }

    void changeWithoutEditsCountsAsAChange_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QString>("changed");
        // The line differs after all: "K05  News  " is shown as "News" and stored as "K05  News",
        // since Change strips trailing blanks.
        QTest::newRow("trailing blanks") << u"K05  News  "_s << u"News"_s << u"K05  News"_s;
        // The first four positions are "ab  ", lower case and only two long, which typing could
        // not produce. As long as the identifier is not edited it is neither refused nor
        // rewritten, so the line comes back unchanged.
        QTest::newRow("identifier edited outside the program") << u"ab   Odd"_s << u"Odd"_s << u"ab   Odd"_s;
    }
    void changeWithoutEditsCountsAsAChange() {
        QFETCH(QString, line);
        QFETCH(QString, descr);
        QFETCH(QString, changed);
        ChannelTable table = MakeTable({line});
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            ClickRow(0);
            OnNextDialog([&](QWidget* change) {
                Activate(change);
                QCOMPARE(change, &m_change);
                QCOMPARE(m_change.TxtIdent->MaskedText(), line.left(4));
                QCOMPARE(m_change.TxtDescr->text(), descr);
                // The focus starts in the description, so Enter confirms without the identifier
                // field having been entered or left.
                QCOMPARE(QApplication::focusWidget(), m_change.TxtDescr);
                Key(Qt::Key_Return);
            });
            Key(Qt::Key_Return); // a channel is selected: Enter opens Change
            // Confirming the Change dialog is enough to set this, even in the second row where the
            // new line equals the old one. EditChannels returns true for the same reason.
            QVERIFY(m_list.ListChanged);
            QCOMPARE(Rows(), QStringList({changed}));
            QCOMPARE(m_list.SelectedIndex(), 0);
            ConfirmList();
        });
        QVERIFY(m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), QStringList({changed}));
    }

    void changedIdentifierMovesItsRow() {
        ChannelTable table = MakeTable({u"A01  first"_s, u"B02  second"_s, u"C03  third"_s});
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            ClickRow(0);
            OnNextDialog([&](QWidget* change) {
                Activate(change);
                // Change opens with the focus in the description; the identifier is one step back
                // in the tab order.
                Key(Qt::Key_Backtab);
                QCOMPARE(QApplication::focusWidget(), m_change.TxtIdent);
                // The typed text replaces the old identifier without clearing it first: over "A01
                // " it gives "D04 ", in upper case and with the fourth position blank.
                Type(u"d04"_s);
                QCOMPARE(m_change.TxtIdent->MaskedText(), u"D04 "_s);
                Key(Qt::Key_Return);
            });
            // The double click opens Change and returns only after that dialog has closed, which
            // is why its act is queued above.
            QTest::mouseDClick(m_list.ChnList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               m_list.ChnList->visualRect(m_list.ChnList->model()->index(0, 0)).center());
            QCOMPARE(Rows(), QStringList({u"B02  second"_s, u"C03  third"_s, u"D04  first"_s}));
            // The selection follows the channel, not the row number: "first" moves from row 0 to
            // row 2 because D04 sorts after C03, and it stays selected there.
            QCOMPARE(m_list.SelectedIndex(), 2);
            QVERIFY(m_list.BtnEditChange->isEnabled());
            ConfirmList();
        });
        QVERIFY(m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), QStringList({u"B02  second"_s, u"C03  third"_s, u"D04  first"_s}));
    }

    // Changing an identifier that entries use asks whether they change too; the answers so far count
    // for the next question, and the dialog hands back each identifier's way from first to last.
    void changingAnIdentifierAsksAboutItsEntries_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void changingAnIdentifierAsksAboutItsEntries() {
        QFETCH(bool, yes);
        CountEntries({{u"K01 "_s, 12}, {u"K02 "_s, 1}});
        ChannelTable table = MakeTable({u"K01  Kanal 1"_s, u"K02  Kanal 2"_s, u"K03  Kanal 3"_s});
        QList<ShownMessage> shown;
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            QueueMessageAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
            ChangeIdentifier(0, u"k20"_s);
            QCOMPARE(Rows(), QStringList({u"K02  Kanal 2"_s, u"K03  Kanal 3"_s, u"K20  Kanal 1"_s}));
            // On: K20 holds K01's entries only after a yes; K03 has none, so nothing is asked.
            QueueMessageAnswer(MsgAnswer::Yes);
            ChangeIdentifier(2, u"k30"_s);
            ChangeIdentifier(1, u"k01"_s);
            shown = TakeShownMessages();
            ConfirmList();
        });
        QVERIFY(m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), QStringList({u"K01  Kanal 3"_s, u"K02  Kanal 2"_s, u"K30  Kanal 1"_s}));
        QStringList texts;
        for (const ShownMessage& message : shown)
            texts << message.Text;
        if (yes) {
            QCOMPARE(texts, QStringList({u"Change K01 to K20 in the 12 entries too?"_s,
                                         u"Change K20 to K30 in the 12 entries too?"_s}));
            // And whatever entries were on K20 before (none here) went to K30 with K01's.
            QCOMPARE(Renames(m_list.EntryRenames()), QStringList({u"K01 >K30 "_s, u"K20 >K30 "_s}));
        } else {
            QCOMPARE(texts, QStringList({u"Change K01 to K20 in the 12 entries too?"_s}));
            QCOMPARE(Renames(m_list.EntryRenames()), QStringList());
            // The yes queued for a question that did not come is used up.
            ShowInformationBox(nullptr, QString());
            TakeShownMessages();
        }
    }

    // Deleting the last line of an identifier that entries use says how many and asks; No keeps it.
    void deletingAUsedChannelAsks() {
        CountEntries({{u"K01 "_s, 12}, {u"K02 "_s, 1}, {u"K05 "_s, 4}});
        ChannelTable table =
            MakeTable({u"K01  Kanal 1"_s, u"K02  Kanal 2"_s, u"K05  News"_s, u"K05  Sport"_s});
        QList<ShownMessage> shown;
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            QueueMessageAnswer(MsgAnswer::No);
            DeleteRow(0);
            QCOMPARE(Rows().size(), 4);
            QueueMessageAnswer(MsgAnswer::Yes);
            DeleteRow(1);
            // K05 Sport still names the channel of K05's entries: nothing to ask.
            DeleteRow(1);
            shown = TakeShownMessages();
            ConfirmList();
        });
        QVERIFY(m_list.EditChannels(table, true));
        QCOMPARE(LinesOf(table), QStringList({u"K01  Kanal 1"_s, u"K05  Sport"_s}));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].Text, u"12 entries use K01. Delete it anyway?"_s);
        QCOMPARE(shown[1].Text, u"1 entry uses K02. Delete it anyway?"_s);
        QVERIFY(m_list.EntryRenames().empty());
    }

    // What the channel file cannot hold never reaches it: a pasted line break would split the line.
    void descriptionKeepsToOneStorableLine_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Windows-1252 letters") << u"Caf\u00e9 \u20ac"_s << u"Caf\u00e9 \u20ac"_s;
        // One question mark per character: the second one lies beyond 16 bits and takes two
        // QChars, yet gives a single mark. The full stop passes unchanged.
        QTest::newRow("other scripts") << u"\u4e2d\U0001F4FA."_s << u"??."_s;
        // Each control character becomes one blank, so CR and LF give two: "one" + two blanks +
        // "two" + one for 0x1A.
        QTest::newRow("control characters") << u"one\r\ntwo\x1a"_s << u"one  two "_s;
    }
    void descriptionKeepsToOneStorableLine() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QApplication::clipboard()->setText(pasted);
        // The field is shared with the tests that add channels and with the other rows, so
        // leftovers would be joined to the pasted text. The paste is sent to the field directly,
        // and no dialog needs to be open for it.
        m_add.TxtDescr->clear();
        QTest::keyClick(m_add.TxtDescr, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_add.TxtDescr->text(), kept);
    }

    void rightClickKeepsTheSelection() {
        ChannelTable table = MakeTable({u"A01  first"_s, u"B02  second"_s});
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            ClickRow(0);
            OnNextPopup([&](QWidget* popup) {
                QCOMPARE(popup, m_list.PopupMenu);
                QVERIFY(m_list.PopEditChange->isEnabled());
                QVERIFY(m_list.PopEditDelete->isEnabled());
            });
            // The right click lands on row 1 while row 0 is selected. The menu acts on the
            // selection and not on the row under the mouse, so its entries are enabled and the
            // index is still 0 afterwards.
            ClickRow(1, Qt::RightButton);
            QCOMPARE(m_list.SelectedIndex(), 0);
            Activate(dialog);
            Key(Qt::Key_Escape);
        });
        QVERIFY(!m_list.EditChannels(table, true));
    }

    // Under a dark scheme the list is drawn in the scheme's colours, not black on white.
    void listFollowsTheColourScheme() {
        if (!QStyleFactory::keys().contains(u"Adwaita-Dark"_s, Qt::CaseInsensitive))
            QSKIP("the Adwaita styles (adwaita-qt6) are not installed");
        // The style belongs to the whole application and would affect the tests that follow, so
        // its name is kept for restoring it.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(u"Adwaita-Dark"_s);
        const QColor base = QApplication::palette().color(QPalette::Base);
        const QColor text = QApplication::palette().color(QPalette::Text);
        // Lightness runs from 0 to 255. This makes sure the style really gives a dark base; with a
        // light one the comparisons below would prove nothing about dark schemes.
        QVERIFY(base.lightness() < 128);
        ChannelTable table = MakeTable({u"A01  first"_s});
        QPalette shown;
        QImage drawn;
        OnNextDialog([&](QWidget* dialog) {
            Activate(dialog);
            // Palette and picture are taken while the dialog is open and the dark style is set,
            // then compared later. The picture is needed as well, because a widget can have the
            // right palette and still be painted in fixed colours.
            shown = m_list.ChnList->palette();
            drawn = m_list.ChnList->viewport()->grab().toImage();
            Key(Qt::Key_Escape);
        });
        QVERIFY(!m_list.EditChannels(table, true));
        // Restored before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would skip it.
        QApplication::setStyle(before);
        QCOMPARE(shown.color(QPalette::Base), base);
        QCOMPARE(shown.color(QPalette::Text), text);
        // Below the one row: the list's background.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() - 4).rgb(), base.rgb());
    }
};

// Creates a full QApplication, which widgets, styles and the clipboard need.
QTEST_MAIN(TestChannelList)
#include "test_channellist.moc"
