// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers read of the program's drop-downs, status lines, labelled lists and toolbars, asked
// of real widgets the way the desktop's accessibility bridge asks.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

#include "platform/buddylabel.h"
#include "platform/comboboxaccessible.h"
#include "platform/itemviewaccessible.h"
#include "platform/statusaccessible.h"
#include "platform/toolbaraccessible.h"

using namespace Qt::Literals::StringLiterals;

class TestAccessibles final : public QObject {
    Q_OBJECT

private slots:
    void labelName_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("mnemonic and colon") << u"&Channels:"_s << u"Channels"_s;
        QTest::newRow("mnemonic inside") << u"D&escription:"_s << u"Description"_s;
        QTest::newRow("a doubled ampersand is one") << u"R&&D &list:"_s << u"R&D list"_s;
        QTest::newRow("no colon") << u"&Rules"_s << u"Rules"_s;
        QTest::newRow("an ampersand at the end stays") << u"A &"_s << u"A &"_s;
    }
    void labelName() {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(LabelName(label), name);
    }

    void aListIsNamedByItsLabelAFieldIsLeftToQt() {
        QWidget window;
        auto* list = new QListWidget(&window);
        auto* box = new QComboBox(&window);
        BuddyLabel(u"&Days:"_s, list, &window);
        BuddyLabel(u"&Colour:"_s, box, &window);
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), u"Days"_s);
        QVERIFY(box->accessibleName().isEmpty()); // a field reads its buddy label itself
    }

    void aDropDownReadsItsChoice() {
        InstallComboBoxAccessible();
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* box = new QComboBox(&window);
        box->addItems({u"ARD  Das Erste"_s, u"ZDF  Zweites"_s});
        box->setCurrentIndex(-1);
        layout->addWidget(BuddyLabel(u"C&hannel:"_s, box, &window));
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(read->role(), QAccessible::ComboBox);
        // Nothing chosen: the label names it.
        QCOMPARE(read->text(QAccessible::Name), u"Channel:"_s);
        QVERIFY(read->text(QAccessible::Value).isEmpty());
        QVERIFY(read->state().collapsed && !read->state().expanded);

        box->setCurrentIndex(1);
        QCOMPARE(read->text(QAccessible::Name), u"ZDF  Zweites"_s);
        QCOMPARE(read->text(QAccessible::Value), u"ZDF  Zweites"_s);
        QAccessibleInterface* list = read->child(0);
        QVERIFY(list != nullptr);
        QCOMPARE(read->indexOfChild(list), 0);
        const QModelIndexList selected = box->view()->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().row(), 1);

        read->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(read->state().expanded && !read->state().collapsed);
        box->hidePopup();
        QTRY_VERIFY(read->state().collapsed);
    }

    // Only the view the keys go to has a focused item, its current one, and the view itself then does
    // not report the focus; each item stays one object, a child of the view.
    void onlyTheViewWithTheFocusHasAFocusedItem() {
        InstallItemViewAccessible();
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        QListWidget* lists[] = {new QListWidget(&window), new QListWidget(&window)};
        layout->addWidget(field);
        for (QListWidget* list : lists) {
            list->addItems({u"One"_s, u"Two"_s});
            list->setCurrentRow(1);
            layout->addWidget(list);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto focused = [](QListWidget* list) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
            QStringList found;
            if (view->state().focused)
                found.append(u"list"_s);
            for (int i = 0; i < view->childCount(); ++i) {
                if (view->child(i)->state().focused)
                    found.append(view->child(i)->text(QAccessible::Name));
            }
            return found;
        };
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(focused(lists[0]), QStringList());
        QCOMPARE(focused(lists[1]), QStringList());
        lists[1]->setFocus();
        QTRY_VERIFY(lists[1]->hasFocus());
        QCOMPARE(focused(lists[0]), QStringList());
        QCOMPARE(focused(lists[1]), QStringList{u"Two"_s});

        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(lists[1]);
        QAccessibleInterface* two = view->child(1);
        QCOMPARE(view->child(1), two);
        QCOMPARE(view->indexOfChild(two), 1);
        QCOMPARE(two->parent(), view);
        QCOMPARE(view->tableInterface()->cellAt(1, 0), two);
    }

    void aStatusLineIsAStatusBarWithItsPanelsText() {
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        auto* state = new QLabel(u"2 overlaps"_s, &bar);
        auto* file = new QLabel(u"/home/me/week.zvd"_s, &bar);
        auto* empty = new QLabel(&bar);
        for (QLabel* panel : {state, empty, file})
            layout->addWidget(panel);
        MakeAccessibleStatus(bar, u"Status"_s);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&bar);
        QCOMPARE(read->role(), QAccessible::StatusBar);
        QCOMPARE(read->text(QAccessible::Name), u"Status"_s);
        QAccessibleTextInterface* text = read->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, -1), u"2 overlaps, /home/me/week.zvd"_s);
        QCOMPARE(text->characterCount(), 29);
        QCOMPARE(text->text(2, 10), u"overlaps"_s);
        state->setText(u"1 entry added"_s);
        QCOMPARE(StatusText(bar), u"1 entry added, /home/me/week.zvd"_s);

        QLabel single(u"Reading..."_s);
        MakeAccessibleStatus(single, u"Count"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(&single)->role(), QAccessible::StatusBar);
        QCOMPARE(StatusText(single), u"Reading..."_s);
    }

    void aToolBarHasANameAndSeparatorsBetweenItsGroups() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* bar = new QToolBar(&window);
        layout->addWidget(bar);
        MakeAccessibleToolBar(*bar, u"Toolbar"_s);
        bar->addAction(u"Save"_s);
        bar->addSeparator();
        bar->addAction(u"Add"_s);
        bar->addSeparator();
        bar->addAction(u"Help"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(read->role(), QAccessible::ToolBar);
        QCOMPARE(read->text(QAccessible::Name), u"Toolbar"_s);
        QStringList children;
        for (int i = 0; i < read->childCount(); ++i) {
            const QAccessibleInterface* child = read->child(i);
            if (!child->state().invisible) {
                children << (child->role() == QAccessible::Separator ? u"|"_s
                                                                     : child->text(QAccessible::Name));
            }
        }
        QCOMPARE(children, (QStringList{u"Save"_s, u"|"_s, u"Add"_s, u"|"_s, u"Help"_s}));
    }
};

QTEST_MAIN(TestAccessibles)
#include "test_accessibles.moc"
