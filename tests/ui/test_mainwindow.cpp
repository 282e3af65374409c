// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: start-up, the status line, command availability, shortcuts, options, the
// pop-up menu and help from the menus.

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "channels/Zorvechn.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"

namespace {

// The nine toolbar buttons with a predicate, a letter each, upper case when enabled.
QString ButtonStates(const TMainWnd& w) {
    const QList<QPair<QToolButton*, char>> buttons = {
        {ToolButton(w, "Print"), 'p'},     {ToolButton(w, "Change"), 'c'},
        {ToolButton(w, "Delete"), 'd'},    {ToolButton(w, "Cut"), 'x'},
        {ToolButton(w, "Copy"), 'o'},      {ToolButton(w, "Paste"), 'v'},
        {ToolButton(w, "Repeat"), 'r'},    {ToolButton(w, "Find date"), 'f'},
        {ToolButton(w, "Find again"), 'a'}};
    QString states;
    for (const auto& [button, letter] : buttons) {
        states += button->isEnabled() ? QChar::fromLatin1(letter).toUpper() : QChar::fromLatin1(letter);
    }
    return states;
}

// The same letters for the menu entries, as the menus show them when they drop down.
QString MenuStates(TMainWnd& w) {
    QString states;
    const auto open = [&](QMenu* menu, const QList<QPair<QAction*, char>>& entries) {
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        for (const auto& [action, letter] : entries) {
            states += action->isEnabled() ? QChar::fromLatin1(letter).toUpper() : QChar::fromLatin1(letter);
        }
        menu->hide();
    };
    open(MenuOf(w, "&File"), {{w.Printing().PrintAction(), 'p'}});
    open(MenuOf(w, "&Edit"), {{w.EntryEdits().ChangeAction(), 'c'},
                              {w.EntryEdits().DeleteAction(), 'd'},
                              {w.EntryEdits().CutAction(), 'x'},
                              {w.EntryEdits().CopyAction(), 'o'},
                              {w.EntryEdits().PasteAction(), 'v'},
                              {w.EntryEdits().RepeatAction(), 'r'}});
    open(MenuOf(w, "&Search"), {{w.Searches().FindDateAction(), 'f'}, {w.Searches().FindAgainAction(), 'a'}});
    return states;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // One fixture serves every test function; what keeps them apart is that cleanup() discards its
    // window and files.
    MainWindowFixture m_f;

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. The
    // clipboard and the recorded messages belong to the whole process, so leftovers would change
    // what Paste offers or what the next test counts.
    void cleanup() {
        m_f.Discard();
        QGuiApplication::clipboard()->clear();
        TakeShownMessages();
    }

    void firstStartWithoutSettingsFile() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(w.windowTitle(), QStringLiteral("Zorv"));
        QCOMPARE(w.size(), QSize(800, 400));
        QVERIFY(w.ToolBar()->isVisible());
        QVERIFY(MenuEntry(w, "&Options", "&Duration display")->isChecked() &&
                MenuEntry(w, "&Options", "&Toolbar")->isChecked() &&
                MenuEntry(w, "&Options", "&Hints")->isChecked());
        QCOMPARE(w.Status().StatePanel()->text(), QString());
        QCOMPARE(w.Status().FilePanel()->text(), QString());
        QCOMPARE(w.Session().Entries().Count(), 0);
        QVERIFY(!w.Session().Modified());
        QCOMPARE(w.RowHeight(), QFontMetrics(w.ListFont().Font).height());
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(w.menuBar()->actions().size(), 6);
        QVERIFY(MenuEntry(w, "&View", "&Week grid") != nullptr);
        QCOMPARE(w.EntryEdits().ChangeAction()->shortcut().toString(), QStringLiteral("Enter"));
        QCOMPARE(w.EntryEdits().AddAction()->shortcut().toString(), QStringLiteral("Ins"));
        QCOMPARE(w.EntryEdits().DeleteAction()->shortcut().toString(), QStringLiteral("Del"));
        // The dialogs are made when first used: the start does not pay for them.
        QVERIFY(w.findChildren<QDialog*>().isEmpty());
    }

    // The size the user gave the window is what the next start finds.
    void closingStoresTheWindowPlacement() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        w.resize(640, 300);
        // The window system may apply a resize later, so the size is polled; going on too early
        // could store the old one.
        QTRY_COMPARE(w.size(), QSize(640, 300));
        // The position is taken while the window is still open, since closing is what writes it to
        // the settings file.
        const QPoint place = w.pos();
        QVERIFY(w.close());
        const QByteArray ini = m_f.ReadFile(QStringLiteral("zorv.INI"));
        // Each key is searched for with a line break on both sides, so WndWidth=640 is not found
        // inside WndWidth=6400.
        for (const QByteArray& key :
             {"WndLeft=" + QByteArray::number(place.x()), "WndTop=" + QByteArray::number(place.y()),
              QByteArray("WndHeight=300"), QByteArray("WndWidth=640")})
            QVERIFY2(ini.contains("\n" + key + "\n"), ini.constData());
        // The first window is destroyed before the second start, so the size can come only from
        // the settings file.
        m_f.Wnd.reset();
        m_f.Open();
        QCOMPARE(m_f.Wnd->size(), QSize(640, 300));
    }

    void availabilityFollowsTheListAndTheClipboard() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(ButtonStates(w), QStringLiteral("pcdxovrfa"));
        QCOMPARE(MenuStates(w), QStringLiteral("pcdxovrfa"));

        // A marked entry on the clipboard can be pasted into the empty list.
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineB));
        QCOMPARE(MenuStates(w), QStringLiteral("pcdxoVrfa"));
        QTest::keyClick(w.ListView(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineB)});
        QCOMPARE(w.Session().SelectedIndex(), 0);
        QVERIFY(w.Session().Modified());
        QCOMPARE(ButtonStates(w), QStringLiteral("PCDXOVRFa"));

        // Rows without a selection.
        w.Session().SelectRow(-1);
        QCOMPARE(ButtonStates(w), QStringLiteral("PcdxoVrFa"));
        QCOMPARE(MenuStates(w), QStringLiteral("PcdxoVrFa"));
    }

    void shortcutsActOnlyWhenTheirCommandIsAvailable() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(w.Session().SelectedIndex(), -1);
        QTest::keyClick(w.ListView(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.Session().Entries().Count(), 2);
        // Del without a selection opens no dialog.
        bool dialogOpened = false;
        const QPointer<QTimer> closer = OnNextModal([&](QWidget* dialog) {
            dialogOpened = true;
            dialog->close();
        });
        QTest::keyClick(w.ListView(), Qt::Key_Delete);
        delete closer.data();
        QVERIFY(!dialogOpened);
        // Nor is an unavailable command's key taken by the list as one of its own: Ctrl+A selects no
        // rows, Ctrl+C copies no row's text.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.ListView(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(w.Session().SelectedCount(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

        // With a selection Ctrl+R repeats the entry, even though the Edit menu, when it last dropped
        // down, showed Repeat disabled.
        MenuStates(w);
        w.Session().SelectRow(1);
        QTest::keyClick(w.ListView(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(LineB),
                                           QString::fromLatin1(LineB)}));
        QCOMPARE(w.Session().SelectedIndex(), 2);
        QVERIFY(w.Session().Modified());
    }

    void listClipboardKeysNeedExactModifiers() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        QTest::keyClick(w.ListView(), Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w.ListView(), Qt::Key_Delete, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(w.Session().Entries().Count(), 2);
        QVERIFY(!QGuiApplication::clipboard()->text().startsWith(QStringLiteral("ZORV16")));

        QTest::keyClick(w.ListView(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ZORV16") + QString::fromLatin1(LineA));
        QVERIFY(!w.Session().Modified());
        // Shift+Del cuts without asking; the row that moves up is selected.
        QTest::keyClick(w.ListView(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineB)});
        QCOMPARE(w.Session().SelectedIndex(), 0);
        QVERIFY(w.Session().Modified());
    }

    void optionsChangeTheWindowAtOnce() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QModelIndex row = w.ListView()->model()->index(0, 0);
        QCOMPARE(row.data().toString(), QStringLiteral("2000-03-01 20:00-21:00  60 ARD  + Tagesschau"));
        QTest::keyClick(w.ListView(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(row.data().toString(), QString::fromLatin1(LineA));
        QVERIFY(!MenuEntry(w, "&Options", "&Duration display")->isChecked());

        const int listTop = w.ListView()->mapTo(&w, QPoint()).y();
        QTest::keyClick(w.ListView(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!w.ToolBar()->isVisible());
        QVERIFY(!MenuEntry(w, "&Options", "&Toolbar")->isChecked());
        QTRY_VERIFY(w.ListView()->mapTo(&w, QPoint()).y() < listTop);

        // Hints off: the toolbar's tooltips stay away.
        QTest::keyClick(w.ListView(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!MenuEntry(w, "&Options", "&Hints")->isChecked());
        w.ToolBar()->show();
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), ToolButton(w, "Add")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ToolButton(w, "Add"), &tip);
        QVERIFY(!QToolTip::isVisible());
        QTest::keyClick(w.ListView(), Qt::Key_H, Qt::ControlModifier);
        QApplication::sendEvent(ToolButton(w, "Add"), &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Add"));
        QToolTip::hideText();
    }

    void rowsAreAsTallAsTheListFont() {
        m_f.WriteFile(QStringLiteral("week.zvd"), LineA + "\r\n" + LineB + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("week.zvd"))) +
                     "\nFontSize=24\nFontBold=1\n");
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QVERIFY(w.ListFont().Font.bold());
        const int height = QFontMetrics(w.ListFont().Font).height();
        QCOMPARE(w.RowHeight(), height);
        QCOMPARE(w.ListView()->visualRect(w.ListView()->model()->index(1, 0)).top(),
                 w.ListView()->visualRect(w.ListView()->model()->index(0, 0)).top() + height);
    }

    // Under a dark scheme the default navy would stand on a dark base: the rows are drawn in the
    // scheme's text colour, while the settings keep navy.
    void listTextIsReadableUnderADarkScheme_data() {
        QTest::addColumn<QString>("style"); // a style whose own palette is used, or none
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("navyDrawn");
        QTest::newRow("dark scheme") << QString() << QColor(0x2d, 0x2d, 0x2d) << QColor(0xee, 0xee, 0xec)
                                     << false;
        QTest::newRow("light scheme") << QString() << QColor(Qt::white) << QColor(Qt::black) << true;
        QTest::newRow("Adwaita-Dark style")
            << QStringLiteral("Adwaita-Dark") << QColor() << QColor() << false;
    }
    void listTextIsReadableUnderADarkScheme() {
        QFETCH(QString, style);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(bool, navyDrawn);
        std::unique_ptr<QStyle> dark;
        if (!style.isEmpty()) {
            dark.reset(QStyleFactory::create(style));
            if (dark == nullptr)
                QSKIP("the Adwaita styles (adwaita-qt6) are not installed");
            base = dark->standardPalette().color(QPalette::Active, QPalette::Base);
            text = dark->standardPalette().color(QPalette::Active, QPalette::Text);
        }
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QColor navy(0, 0, 128);
        QCOMPARE(w.ListFont().Color, navy);
        if (dark != nullptr)
            w.ListView()->setStyle(dark.get());
        QPalette palette = dark != nullptr ? dark->standardPalette() : w.ListView()->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        w.ListView()->setPalette(palette);
        w.ListView()->selectionModel()->clear();
        const QRect row = w.ListView()->visualRect(w.ListView()->model()->index(1, 0));
        const QImage image =
            w.ListView()->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
        w.ListView()->setStyle(nullptr);
        int navyPixels = 0;
        int textPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                navyPixels += pixel == navy.rgb();
                textPixels += pixel == text.rgb();
            }
        }
        QVERIFY2((navyPixels > 0) == navyDrawn, qPrintable(QString::number(navyPixels)));
        if (!navyDrawn)
            QVERIFY(textPixels > 0);
        QVERIFY(w.close());
        QVERIFY(m_f.ReadFile(QStringLiteral("zorv.INI")).contains("\nFontColor=8388608\n"));
    }

    void fontAppliedBeforeCancelStays() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const int before = w.RowHeight();
        OnNextModal([](QWidget* dialog) {
            auto* size = dialog->findChild<QSpinBox*>(QStringLiteral("TxtSize"));
            QVERIFY(size != nullptr);
            QCOMPARE(size->value(), 11);
            size->setValue(22);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.ListFont().Font.pointSize(), 22);
        QVERIFY(w.RowHeight() > before);
        QCOMPARE(w.RowHeight(), QFontMetrics(w.ListFont().Font).height());
        QCOMPARE(w.ListView()->visualRect(w.ListView()->model()->index(1, 0)).top(),
                 w.ListView()->visualRect(w.ListView()->model()->index(0, 0)).top() + w.RowHeight());
        // Every row is as wide as the widest, so a narrow list scrolls sideways to its end.
        w.resize(300, 300);
        const int rowWidth =
            (LineA.size() + 4) * QFontMetrics(w.ListFont().Font).horizontalAdvance(QLatin1Char('M'));
        QTRY_COMPARE(w.ListView()->horizontalScrollBar()->maximum() + w.ListView()->viewport()->width(),
                     rowWidth);
    }

    void statusPanelsShowStateAndFileName() {
        m_f.WriteFile(QStringLiteral("week.zvd"), LineA + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(QStringLiteral("week.zvd"))) +
                     "\n");
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        // The path as it is: upper-cased it would name another file.
        QCOMPARE(w.Status().FilePanel()->text(), m_f.Path(QStringLiteral("week.zvd")));
        QCOMPARE(w.Status().StatePanel()->text(), QString());
        const std::int8_t old = w.Status().Set(4);
        QCOMPARE(w.Status().StatePanel()->text(), QStringLiteral("Saving..."));
        QCOMPARE(w.Status().Set(old), 4);
        QCOMPARE(w.Status().StatePanel()->text(), QString());
        QCOMPARE(w.Status().StatePanel()->width(), 86);
    }

    void rightClickOpensTheTwoColumnPopupOnTheSelection() {
        m_f.OpenWith(LineA + "\r\n" + LineB + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        w.Session().SelectRow(0);
        const QPoint onSecondRow = w.ListView()->visualRect(w.ListView()->model()->index(1, 0)).center();
        QTest::mouseClick(w.ListView()->viewport(), Qt::RightButton, {}, onSecondRow);
        QContextMenuEvent context(QContextMenuEvent::Mouse, onSecondRow,
                                  w.ListView()->viewport()->mapToGlobal(onSecondRow));
        QApplication::sendEvent(w.ListView()->viewport(), &context);
        QTRY_VERIFY(w.Popup()->isVisible());
        QCOMPARE(w.Session().SelectedIndex(), 0);
        // "Channel list" heads the second column, level with "Add".
        QCOMPARE(w.Popup()->EntryRect(3).top(), w.Popup()->EntryRect(0).top());
        QVERIFY(w.Popup()->EntryRect(3).left() >= w.Popup()->EntryRect(0).right());
        QVERIFY(PopupEntry(w, "Change")->isEnabled() && PopupEntry(w, "Find")->isEnabled() &&
                !PopupEntry(w, "Find again")->isEnabled());
        // The arrow keys move through a column and across to the other; Enter runs the entry.
        bool channelListOpened = false;
        OnNextModal([&](QWidget* dialog) {
            channelListOpened = qobject_cast<TDlgChnList*>(dialog) != nullptr;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(w.Popup(), Qt::Key_Down);
        QTest::keyClick(w.Popup(), Qt::Key_Right);
        QTest::keyClick(w.Popup(), Qt::Key_Return);
        QVERIFY(channelListOpened);
        QVERIFY(!w.Popup()->isVisible());
        QVERIFY(!w.Session().Modified());
        w.Popup()->Popup(w.mapToGlobal(QPoint(20, 60)));
        QTest::keyClick(w.Popup(), Qt::Key_Escape);
        QVERIFY(!w.Popup()->isVisible());

        // Without a selection Change and Delete are shown disabled; a click on them does nothing.
        w.Session().SelectRow(-1);
        w.Popup()->Popup(w.mapToGlobal(QPoint(20, 60)));
        QVERIFY(!PopupEntry(w, "Delete")->isEnabled());
        QTest::mouseClick(w.Popup(), Qt::LeftButton, {}, w.Popup()->EntryRect(2).center());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(w.Session().Entries().Count(), 2);
        w.Popup()->hide();
    }
};

// Q_OBJECT is used in a source file here, so the generated moc code has to be included below the
// class.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
