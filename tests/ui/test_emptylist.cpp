// SPDX-License-Identifier: GPL-3.0-or-later
// What a first start shows: an empty list says, greyed where its rows would be, how to fill it, and a
// screen reader reads the same; the first entry takes its place, and emptying the list brings it back.
// The Add dialog without channels says so, and F4 there makes one.

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "channels/Zorvcadd.h"
#include "channels/Zorvechn.h"
#include "platform/maskededit.h"
#include "ui/dialogs/ZORVeadd.h"
#include "ui/session/edithistory.h"

#include "test_mainwindow_fixture.h"
#include "ui/window/emptylisthint.h"

namespace {

// The pixels of the viewport in a grey between the base and the text (the greyed hint antialiased);
// the rows' own text is in the list font's colour.
int HintPixels(QAbstractItemView& list) {
    const QImage image = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int base = list.palette().color(QPalette::Base).lightness();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool grey =
                std::abs(pixel.red() - pixel.green()) < 6 && std::abs(pixel.green() - pixel.blue()) < 6;
            count += grey && std::abs(pixel.lightness() - base) > 40;
        }
    }
    return count;
}

} // namespace

class TestEmptyList final : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void cleanup() { m_f.Discard(); }

    void anEmptyListSaysHowToFillIt() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QCOMPARE(w.Session().Entries().Count(), 0);
        QCOMPARE(
            w.ListView()->accessibleDescription(),
            QStringLiteral(
                "Ins adds a broadcast; File > Import guide... reads a TV guide; F4 edits the channels."));
        QVERIFY(HintPixels(*w.ListView()) > 20);

        w.EntryEdits().InsertEntry(ShortText("2026-12-24 20:15-21:45 D01  + Christmas concert"));
        QCOMPARE(w.ListView()->accessibleDescription(), QString());
        QCOMPARE(HintPixels(*w.ListView()), 0);

        w.Session().SelectRow(0);
        w.EntryEdits().DeleteSelectedEntry();
        QCOMPARE(w.Session().Entries().Count(), 0);
        QCOMPARE(w.ListView()->accessibleDescription(), EntryListEmptyHint);
        QVERIFY(HintPixels(*w.ListView()) > 20);
    }

    // Ins, F4 in the Add dialog, a channel added in the channel list, OK: the Add dialog offers it.
    void theAddDialogOffersTheChannelListWhileThereAreNoChannels() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        QStringList offered;
        QString hint;
        OnNextModal([&](QWidget* modal) {
            auto* add = qobject_cast<TDlgAdd*>(modal);
            QVERIFY(add != nullptr);
            hint = add->TxtChannel->placeholderText();
            OnNextModal([&](QWidget* list) {
                QVERIFY(qobject_cast<TDlgChnList*>(list) != nullptr);
                OnNextModal([](QWidget* channel) {
                    auto* dialog = qobject_cast<TDlgChnAdd*>(channel);
                    QVERIFY(dialog != nullptr);
                    QTest::keyClicks(dialog->TxtIdent, QStringLiteral("k12"));
                    dialog->TxtDescr->setText(QStringLiteral("Concert channel"));
                    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
                });
                QTest::keyClick(list, Qt::Key_Insert);
                QTest::mouseClick(qobject_cast<TDlgChnList*>(list)->OKBtn, Qt::LeftButton);
            });
            QTest::keyClick(add->TxtDate, Qt::Key_F4);
            for (int i = 0; i < add->TxtChannel->count(); ++i)
                offered.append(add->TxtChannel->itemText(i));
            add->reject();
        });
        QTest::keyClick(w.ListView(), Qt::Key_Insert);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(hint, NoChannelsText);
        QCOMPARE(offered, QStringList{QStringLiteral("K12  Concert channel")});
        QCOMPARE(w.Session().Channels().Count(), 1);
        QCOMPARE(w.Session().History().UndoAction->text().remove(u'&'), QStringLiteral("Undo Channel list"));
    }

    // A list that opens with entries shows none of it.
    void aListWithEntriesShowsNoHint() {
        m_f.OpenWith("2026-12-24 20:15-21:45 D01  + Christmas concert\r\n");
        QCOMPARE(m_f.Wnd->ListView()->accessibleDescription(), QString());
        QCOMPARE(HintPixels(*m_f.Wnd->ListView()), 0);
    }
};

QTEST_MAIN(TestEmptyList)
#include "test_emptylist.moc"
