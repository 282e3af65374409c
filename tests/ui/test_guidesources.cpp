// SPDX-License-Identifier: GPL-3.0-or-later
// Guide sources in the window: the sources dialog driven by keys and clicks and saved to the settings
// file; Update guides fetching from the test grabber and a loopback server in the guide window, the
// guides shown as one and the watch rules applied; the guide's end on the main window's status line.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/commands/guidesourcecommands.h"
#include "ui/guide/guideendwatch.h"
#include "ui/guide/guidesourcesdialog.h"
#include "ui/guide/guideupdatepanel.h"
#include "ui/guide/guidewindow.h"
#include "ui/window/statusline.h"

#include "../support/guidesourceparts.h"

using namespace Qt::StringLiterals;

namespace {

// Types text into the input dialog's field and presses Enter.
void AnswerInput(QWidget* modal, const QString& text) {
    auto* field = modal->findChild<QLineEdit*>();
    QVERIFY(field != nullptr);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestGuideSources final : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_fixture;
    QTemporaryDir m_home;

    void SetGrabber(const QByteArray& settings) const {
        QVERIFY(QDir().mkpath(m_home.filePath(u"config/zorv/grabbers"_s)));
        QVERIFY(WriteContents(m_home.filePath(u"config/zorv/grabbers/tv_grab_zz_fake.conf"_s), settings));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_fixture.Dir.isValid() && m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(u"tools"_s)));
        QVERIFY(PutOnlyFakeGrabberOnPath(m_home.filePath(u"tools"_s)));
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toLocal8Bit());
    }
    void cleanup() {
        m_fixture.Discard();
        ClearMessageAnswers();
    }

    void theDialogAddsOrdersAndSavesSources() {
        m_fixture.OpenWith(LineA + "\r\n");
        const QString address = u"http://127.0.0.1:9/tv/guide.xml.gz"_s;
        bool checked = false;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TDlgGuideSources*>(modal);
            QVERIFY(dialog != nullptr);
            // Add grabber: the grabbers found, the test grabber with what it says it is.
            OnNextModal([](QWidget* chooser) {
                auto* list = chooser->findChild<QListWidget*>();
                QVERIFY(list != nullptr);
                QListWidgetItem* fake = nullptr;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        const auto items = list->findItems(u"tv_grab_zz_fake - Testland (made-up listings)"_s,
                                                           Qt::MatchExactly);
                        fake = items.isEmpty() ? nullptr : items.first();
                        return fake != nullptr;
                    },
                    120000));
                list->setCurrentItem(fake);
                QTest::keyClick(list, Qt::Key_Return);
            });
            QTest::mouseClick(dialog->BtnAddGrabber, Qt::LeftButton);
            QCOMPARE(dialog->LstSources->topLevelItemCount(), 1);
            QCOMPARE(dialog->LstSources->topLevelItem(0)->text(1), u"tv_grab_zz_fake"_s);
            // The grabber's set-up is asked for in the background and offered in a terminal.
            QVERIFY(QTest::qWaitFor([dialog] { return dialog->BtnSetup->isEnabled(); }, 60000));
            QVERIFY2(dialog->LblSetup->text().contains(u"in a terminal"_s),
                     qPrintable(dialog->LblSetup->text()));

            // A wrong address is refused and comes back to be put right.
            QueueMessageAnswer(MsgAnswer::Ok);
            OnNextModal([&](QWidget* input) {
                OnNextModal([&](QWidget* again) {
                    auto* field = again->findChild<QLineEdit*>();
                    QVERIFY(field != nullptr);
                    QCOMPARE(field->text(), u"http://127.0.0.1:9/tv/guide.html"_s);
                    AnswerInput(again, address);
                });
                AnswerInput(input, u"http://127.0.0.1:9/tv/guide.html"_s);
            });
            QTest::mouseClick(dialog->BtnAddAddress, Qt::LeftButton);
            const QList<ShownMessage> shown = TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].Text.contains(u"does not name an .xml or .xml.gz file"_s),
                     qPrintable(shown[0].Text));
            QCOMPARE(dialog->LstSources->topLevelItemCount(), 2);
            QCOMPARE(dialog->LstSources->currentItem()->text(1), address);

            // The address off and first; the grabber asked for 3 days.
            QTest::mouseClick(dialog->ChkEnabled, Qt::LeftButton);
            QTest::mouseClick(dialog->BtnUp, Qt::LeftButton);
            QCOMPARE(dialog->LstSources->topLevelItem(0)->text(3), u"no"_s);
            QTest::keyClick(dialog->LstSources, Qt::Key_Down);
            QCOMPARE(dialog->LstSources->currentItem()->text(1), u"tv_grab_zz_fake"_s);
            dialog->SpnDays->setFocus();
            QTest::keyClick(dialog->SpnDays, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->SpnDays, u"3"_s);
            QCOMPARE(dialog->LstSources->currentItem()->text(2), u"3"_s);
            QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            checked = true;
        });
        m_fixture.Wnd->GuideSources().SourcesAction()->trigger();
        QVERIFY(checked);
        const QByteArray ini = m_fixture.ReadFile(u"zorv.INI"_s);
        QVERIFY2(
            ini.contains("[Guide sources]\nCount=2\nSource1=" + address.toUtf8() +
                         "\nDays1=7\nEnabled1=0\nLimit1=\nSource2=tv_grab_zz_fake\nDays2=3\nEnabled2=1\n"),
            ini.constData());
    }

    void updateGuidesShowsTheGuidesAsOneAndAppliesTheRules() {
        QTemporaryDir served;
        QVERIFY(WriteContents(served.filePath(u"g.xml"_s), MadeGuide(6, 3)));
        GuideServer server(served.path());
        SetGrabber("mode=good\nchannels=2\n");
        m_fixture.WriteFile(u"week.zvd"_s, LineA + "\r\n");
        m_fixture.WriteFile(u"week.zvr"_s, "[Films]\nTitle=film\nMark=+\n");
        m_fixture.WriteIni("DataFile=" + QByteArray::fromStdString(m_fixture.PathBytes(u"week.zvd"_s)) +
                           "\n[Guide sources]\nCount=3\nSource1=tv_grab_zz_fake\nDays1=2\nSource2=" +
                           server.Url(u"g.xml"_s).toUtf8() + "\nSource3=/nowhere/off.xml\nEnabled3=0\n");
        m_fixture.Open();
        m_fixture.Wnd->GuideSources().UpdateAction()->trigger();
        TDlgGuide* guide = m_fixture.Wnd->DlgGuide;
        QVERIFY(guide != nullptr && guide->isVisible());
        // The window is in use meanwhile: a row for each enabled source.
        QCOMPARE(guide->UpdatePanel->Rows.size(), std::size_t(2));
        QVERIFY(!guide->BtnUpdate->isEnabled());
        QVERIFY(
            QTest::qWaitFor([guide] { return guide->LblStatus->text().contains(u"added by"_s); }, 120000));
        QVERIFY2(
            guide->UpdatePanel->Rows[0]->text().startsWith(u"tv_grab_zz_fake: 2 channels, 8 programmes"_s),
            qPrintable(guide->UpdatePanel->Rows[0]->text()));
        QVERIFY2(guide->UpdatePanel->Rows[1]->text().contains(u"6 channels, 18 programmes"_s),
                 qPrintable(guide->UpdatePanel->Rows[1]->text()));
        // One guide: the grabber's two channels, the server's other four.
        QCOMPARE(guide->CurrentGuide().Channels.size(), std::size_t(6));
        QCOMPARE(guide->CurrentGuide().Programmes.size(), std::size_t(8 + 4 * 3));
        const QString status = guide->LblStatus->text();
        QVERIFY2(status.startsWith(u"Guide until "_s) &&
                     status.contains(u" for 6 of 6 channels. 16 added by 1 rule"_s),
                 qPrintable(status));
        QCOMPARE(m_fixture.Lines().size(), 1 + 16);
        QVERIFY(m_fixture.Lines().filter(u"Film"_s).size() == 16);

        // The guide window's own button updates again: nothing new to add.
        QTest::mouseClick(guide->BtnUpdate, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [guide] { return guide->LblStatus->text().contains(u"16 already in the list"_s); }, 120000));
        QCOMPARE(m_fixture.Lines().size(), 1 + 16);
    }

    void theStatusLineSaysWhenTheGuideEnds() {
        // The cache of the grabber from the test before: a guide of one day ends within two.
        SetGrabber("mode=good\nchannels=2\n");
        m_fixture.WriteIni("[Guide sources]\nCount=1\nSource1=tv_grab_zz_fake\nDays1=1\n");
        m_fixture.Open();
        m_fixture.Wnd->GuideSources().UpdateAction()->trigger();
        TDlgGuide* guide = m_fixture.Wnd->DlgGuide;
        QVERIFY(QTest::qWaitFor([guide] { return guide->LblStatus->text().startsWith(u"Guide until"_s); },
                                120000));
        m_fixture.Discard();
        SetGrabber("mode=good\nchannels=2\n");
        m_fixture.WriteIni("[Guide sources]\nCount=1\nSource1=tv_grab_zz_fake\nDays1=1\n");
        m_fixture.Open();
        QVERIFY(QTest::qWaitFor(
            [this] { return m_fixture.Wnd->Status().FilePanel()->text().startsWith(u"The guide end"_s); },
            30000));
        const QString notice = m_fixture.Wnd->Status().FilePanel()->text();
        QVERIFY2(QRegularExpression(u"^The guide end(s|ed) [a-z ]+ at \\d\\d:\\d\\d: Update guides$"_s)
                     .match(notice)
                     .hasMatch(),
                 qPrintable(notice));
    }

    void theNoticeNamesTheDay_data() {
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<QString>("notice");
        const QDateTime now(QDate(2031, 3, 5), QTime(10, 0));
        QTest::newRow("tomorrow") << QDateTime(QDate(2031, 3, 6), QTime(6, 0))
                                  << u"The guide ends tomorrow at 06:00: Update guides"_s;
        QTest::newRow("today") << QDateTime(QDate(2031, 3, 5), QTime(22, 0))
                               << u"The guide ends today at 22:00: Update guides"_s;
        QTest::newRow("within two days") << QDateTime(QDate(2031, 3, 7), QTime(9, 0))
                                         << u"The guide ends on Friday at 09:00: Update guides"_s;
        QTest::newRow("past two days") << QDateTime(QDate(2031, 3, 7), QTime(11, 0)) << QString();
        QTest::newRow("ended") << QDateTime(QDate(2031, 3, 4), QTime(23, 0))
                               << u"The guide ended yesterday at 23:00: Update guides"_s;
        QTest::newRow("no guide") << QDateTime::fromSecsSinceEpoch(0) << QString();
    }
    void theNoticeNamesTheDay() {
        QFETCH(QDateTime, until);
        QFETCH(QString, notice);
        QCOMPARE(GuideEndNotice(until.toSecsSinceEpoch(), QDateTime(QDate(2031, 3, 5), QTime(10, 0))),
                 notice);
    }
};

QTEST_MAIN(TestGuideSources)
#include "test_guidesources.moc"
