// SPDX-License-Identifier: GPL-3.0-or-later
// "Set up tv_grab_xx" driven by keys on the test grabber: its stages answered and its channels checked
// into the grabber's configuration file, the answers proposed again, a failing step tried again, a
// hanging one cancelled, a password refused; and the sources dialog offering it for such a grabber.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "core/settingsfile.h"
#include "exchange/grabbersetup.h"
#include "exchange/guidefetch.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/guide/grabbersetupdialog.h"
#include "ui/guide/guidesourcesdialog.h"

#include "../support/guidesourceparts.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray Answered = "region=Süd\nversion=2\nquality=hd\nextra=subtitles\nextra!ratings\ncity=Süd-2\n"
                            "channel!ch01.Süd-2.zz\nchannel=ch02.Süd-2.zz\nchannel=ch03.Süd-2.zz\n";

// Gives a key to the widget that has the focus, as the keyboard does.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// Types text into the widget with the focus, a key for each character (also one keyClicks cannot name).
void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, focus,
                            c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// Waits until the dialog shows the stage whose first field is labelled title (or the channels); says
// what it shows instead when it does not.
bool WaitForStep(TDlgGrabberSetup* dialog, const QString& title) {
    const auto firstLabel = [dialog] {
        const auto labels =
            dialog->PnlQuestions ? dialog->PnlQuestions->findChildren<QLabel*>() : QList<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    };
    const bool shown = QTest::qWaitFor(
        [&] {
            if (title.isEmpty()) {
                return dialog->LstChannels->isVisible() && dialog->LstChannels->count() > 0;
            }
            return firstLabel() == title && dialog->BtnNext->isEnabled();
        },
        120000);
    if (!shown) {
        qWarning("The set-up shows \"%s\", its state \"%s\"", qPrintable(firstLabel()),
                 qPrintable(dialog->LblState->text()));
    }
    return shown;
}

} // namespace

class TestGrabberSetupDialog final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_config;

    // Runs the set-up dialog with act answering it; whether it saved.
    bool RunSetup(const std::function<void(TDlgGrabberSetup*)>& act, int timeLimit = 180) {
        TDlgGrabberSetup dialog(u"tv_grab_zz_fake"_s);
        dialog.Setup().TimeLimitSeconds = timeLimit;
        bool acted = false;
        OnNextModal([&](QWidget* modal) {
            QCOMPARE(modal, &dialog);
            act(&dialog);
            acted = true;
        });
        const bool saved = dialog.Run();
        [&] {
            QVERIFY(acted);
            // Closed, it leaves no grabber running, also one that was still asked.
            QVERIFY(!dialog.Setup().IsRunning());
        }();
        return saved;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(u"tools"_s)));
        QVERIFY(PutOnlyFakeGrabberOnPath(m_home.filePath(u"tools"_s)));
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toLocal8Bit());
        m_config = GrabberConfigPath(u"tv_grab_zz_fake"_s);
        QVERIFY(QDir().mkpath(QFileInfo(m_config).path()));
    }
    void init() { qputenv("TV_GRAB_ZZ_FAKE_API", "1"); }
    void cleanup() { TakeShownMessages(); }

    void theStagesAndChannelsAreAnsweredByKeys() {
        QFile::remove(m_config);
        const bool saved = RunSetup([this](TDlgGrabberSetup* dialog) {
            QVERIFY(WaitForStep(dialog, u"Region:"_s));
            // The proposal is there; a constant is answered without a field.
            auto* region = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(region != nullptr);
            QCOMPARE(region->text(), u"North"_s);
            QCOMPARE(dialog->PnlQuestions->findChildren<QLineEdit*>().size(), 1);
            // A "#" would cut the answer in the grabber's file: refused, and the field keeps it.
            Press(Qt::Key_A, Qt::ControlModifier);
            Type(u"S#d"_s);
            QueueMessageAnswer(MsgAnswer::Ok);
            Press(Qt::Key_Return);
            const QList<ShownMessage> shown = TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].Text.contains(u"Region: the answer cannot hold a \"#\""_s),
                     qPrintable(shown[0].Text));
            QCOMPARE(region->text(), u"S#d"_s);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type(u"Süd"_s);
            Press(Qt::Key_Tab);
            Press(Qt::Key_Down); // Quality: High definition
            Press(Qt::Key_Tab);
            Press(Qt::Key_Space); // Extras: Subtitles
            Press(Qt::Key_Return);
            // The next stage asks what the answers before lead to.
            QVERIFY(WaitForStep(dialog, u"City in Süd:"_s));
            Press(Qt::Key_Down);
            Press(Qt::Key_Return);
            QVERIFY(WaitForStep(dialog, QString()));
            QCOMPARE(dialog->LstChannels->item(2)->text(), u"Channel 3 (ch03.Süd-2.zz)"_s);
            QVERIFY(!QFile::exists(m_config)); // nothing written before Finish
            // None checked: Finish says so and stays.
            QueueMessageAnswer(MsgAnswer::Ok);
            Press(Qt::Key_Return);
            QCOMPARE(TakeShownMessages().value(0).Text, u"Check at least one channel to fetch."_s);
            Press(Qt::Key_Down);
            Press(Qt::Key_Space);
            Press(Qt::Key_Down);
            Press(Qt::Key_Space);
            Press(Qt::Key_Return);
        });
        QVERIFY(saved);
        QCOMPARE(Contents(m_config), Answered);

        // Set up again: last time's answers are proposed, so Enter at each step keeps them.
        QVERIFY(RunSetup([](TDlgGrabberSetup* dialog) {
            QVERIFY(WaitForStep(dialog, u"Region:"_s));
            Press(Qt::Key_Return);
            QVERIFY(WaitForStep(dialog, u"City in Süd:"_s));
            Press(Qt::Key_Return);
            QVERIFY(WaitForStep(dialog, QString()));
            Press(Qt::Key_Return);
        }));
        QCOMPARE(Contents(m_config), Answered);
    }

    void aFailedStepIsTriedAgainWithTheAnswersKept() {
        QVERIFY(WriteContents(m_config, Answered));
        qputenv("TV_GRAB_ZZ_FAKE_API", "fail");
        QVERIFY(RunSetup([](TDlgGrabberSetup* dialog) {
            QVERIFY(WaitForStep(dialog, u"Region:"_s));
            Press(Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([dialog] { return dialog->BtnNext->text() == u"&Try again"_s; }, 120000));
            QCOMPARE(dialog->LblState->text(),
                     u"tv_grab_zz_fake ended with status 1: the listings site did not answer"_s);
            qputenv("TV_GRAB_ZZ_FAKE_API", "1");
            QTest::mouseClick(dialog->BtnNext, Qt::LeftButton);
            QVERIFY(WaitForStep(dialog, u"City in Süd:"_s));
            dialog->PnlQuestions->findChild<QComboBox*>()->setFocus();
            Press(Qt::Key_Return);
            QVERIFY(WaitForStep(dialog, QString()));
            Press(Qt::Key_Return);
        }));
        QCOMPARE(Contents(m_config), Answered);
    }

    void cancelAndRefusalLeaveTheConfigurationAsItWas_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("state");
        QTest::newRow("hangs, cancelled while asked")
            << QByteArray("hang") << u"Asking tv_grab_zz_fake for its next questions..."_s;
        QTest::newRow("asks for a password")
            << QByteArray("secret")
            << u"tv_grab_zz_fake asks for a password (Password), which it keeps in its configuration file in "
               u"the "
               "clear. Zorv writes no password to a file: set the grabber up in a terminal instead."_s;
    }
    void cancelAndRefusalLeaveTheConfigurationAsItWas() {
        QFETCH(QByteArray, mode);
        QFETCH(QString, state);
        QVERIFY(WriteContents(m_config, Answered));
        qputenv("TV_GRAB_ZZ_FAKE_API", mode);
        QVERIFY(!RunSetup([&](TDlgGrabberSetup* dialog) {
            QVERIFY(WaitForStep(dialog, u"Region:"_s));
            Press(Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([&] { return dialog->LblState->text() == state; }, 120000));
            QVERIFY(!dialog->BtnNext->isEnabled());
            Press(Qt::Key_Escape);
        }));
        QCOMPARE(Contents(m_config), Answered);
        QVERIFY(QDir(QFileInfo(m_config).path()).entryList(QDir::Files) ==
                QStringList{u"tv_grab_zz_fake.conf"_s});
    }

    void theSourcesDialogOffersTheSetUpForSuchAGrabber() {
        QTemporaryDir folder;
        SettingsFile settings(QFile::encodeName(folder.filePath(u"zorv.INI"_s)).toStdString(),
                              ShortText("ZORV"));
        GuideSource source;
        source.Location = "tv_grab_zz_fake";
        QVERIFY(settings.WriteGuideSources({source}));
        QFile::remove(m_config);
        TDlgGuideSources sources(settings);
        bool opened = false;
        OnNextModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitFor([&] { return sources.BtnSetup->isEnabled(); }, 120000));
            QCOMPARE(sources.BtnSetup->text(), u"&Set up..."_s);
            QVERIFY2(sources.LblSetup->text().contains(u"set up here"_s),
                     qPrintable(sources.LblSetup->text()));
            OnNextModal([&](QWidget* setup) {
                auto* dialog = qobject_cast<TDlgGrabberSetup*>(setup);
                QVERIFY(dialog != nullptr);
                QVERIFY(WaitForStep(dialog, u"Region:"_s));
                Press(Qt::Key_Return);
                QVERIFY(WaitForStep(dialog, u"City in North:"_s));
                Press(Qt::Key_Return);
                QVERIFY(WaitForStep(dialog, QString()));
                Press(Qt::Key_Space);
                Press(Qt::Key_Return);
                opened = true;
            });
            QTest::mouseClick(sources.BtnSetup, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return sources.LblSetup->text().contains(u"It is set up"_s); },
                                    120000));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        sources.Run(QString());
        QVERIFY(opened);
        QVERIFY2(
            Contents(m_config).endsWith("city=North-1\nchannel=ch01.North-1.zz\nchannel!ch02.North-1.zz\n"
                                        "channel!ch03.North-1.zz\n"),
            Contents(m_config).constData());
    }
};

QTEST_MAIN(TestGrabberSetupDialog)
#include "test_grabbersetupdialog.moc"
