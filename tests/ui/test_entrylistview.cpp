// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's list view: rows placed by arithmetic must sit, scroll, answer clicks and keys and
// paint exactly where the user sees them, on a list long enough that a slip shows.

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "model/entrylist.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/settings.h"
#include "ui/window/entrylistview.h"

namespace {

std::string EntryLine(int i) {
    char line[64];
    std::snprintf(line, sizeof line, "2026-12-%02d %02d:%02d-23:00 ARD  + Entry %06d", 1 + i / 1440,
                  i % 1440 / 60, i % 60, i);
    return line;
}

} // namespace

class TestEntryListView final : public QObject {
    Q_OBJECT

    EntryList m_entries;
    TListFont m_font = DefaultListFont();
    int m_rowHeight = 17;

private slots:
    void RowsSitScrollAndAnswerTheMouseAndKeys() {
        std::vector<std::string> lines;
        for (int i = 0; i < 5000; ++i) {
            lines.push_back(EntryLine(i));
        }
        m_entries.Assign(lines);
        EntryListModel model(m_entries);
        model.SetShowDuration(false);
        TEntryListView view;
        view.setModel(&model);
        EntryRowDelegate delegate(model, m_font, m_rowHeight);
        view.setItemDelegate(&delegate);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.resize(300, 10 * m_rowHeight + 2 * view.frameWidth() +
                             view.horizontalScrollBar()->sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.doItemsLayout();

        // Ten rows a page; the scroll bar ends where the last row is the bottom one.
        const int page = view.viewport()->height() / m_rowHeight;
        QVERIFY(page >= 9);
        QScrollBar* bar = view.verticalScrollBar();
        QCOMPARE(bar->maximum(), 5000 - page);
        QCOMPARE(view.visualRect(model.index(3)).top(), 3 * m_rowHeight);
        bar->setValue(bar->maximum());
        QCOMPARE(view.indexAt(QPoint(5, 0)).row(), 5000 - page);
        QCOMPARE(view.indexAt(QPoint(5, (page - 1) * m_rowHeight + 1)).row(), 4999);

        // A click selects the row under the pointer.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 2 * m_rowHeight + 3));
        QCOMPARE(view.currentIndex().row(), 5000 - page + 2);
        QVERIFY(view.selectionModel()->isSelected(model.index(5000 - page + 2)));

        // Keys move the current row and keep it in view.
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.currentIndex().row(), 0);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentIndex().row(), 1);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.currentIndex().row(), 1 + page);
        QCOMPARE(bar->value(), 2);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentIndex().row(), 4999);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentIndex().row(), 4998);

        // The text of a row is as wide as the longest line, so it scrolls sideways.
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
        QCOMPARE(view.visualRect(model.index(4998)).width(),
                 std::max(view.viewport()->width(), delegate.sizeHint({}, model.index(0)).width()));

        // A new row lengthens the list at once.
        model.AddLine(ShortText("2027-01-01 20:15-21:45 ZDF  - New"));
        QCoreApplication::processEvents();
        QCOMPARE(bar->maximum(), 5001 - page);
        bar->setValue(bar->maximum());
        QCOMPARE(view.indexAt(QPoint(5, (page - 1) * m_rowHeight + 1)).row(), 5000);
    }
};

QTEST_MAIN(TestEntryListView)
#include "test_entrylistview.moc"
