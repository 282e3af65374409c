// SPDX-License-Identifier: GPL-3.0-or-later
// The Publish to calendar server dialog against a real radicale, typed into and clicked: the password
// asked each time where no Secret Service runs, kept by one that does and not asked again, a wrong
// password reported and not kept, and never a password in the settings file.
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../support/notificationservice.h"
#include "../support/radicaleserver.h"
#include "../support/secretservice.h"
#include "../support/wholefile.h"
#include "core/settingsfile.h"
#include "model/channeltable.h"
#include "ui/reminders/publishdialog.h"
#include "ui/session/listsession.h"

using namespace Qt::StringLiterals;

class TestPublishDialog : public QObject {
    Q_OBJECT

private:
    TestSessionBus m_bus;
    TestSecretService m_secrets;
    RadicaleServer m_server;
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ListSession> m_session;
    std::unique_ptr<SettingsFile> m_settings;
    int m_asked = 0;    // password questions shown
    QString m_question; // the last one's text
    QString m_password; // what the next question is answered with

    // Answers each password question that comes while action runs, as the user types it.
    void AnsweringPasswords(const std::function<void()>& action) {
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [this] {
            auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (question == nullptr || !question->isVisible()) {
                return;
            }
            ++m_asked;
            m_question = question->labelText();
            auto* field = question->findChild<QLineEdit*>();
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, m_password);
            QTest::keyClick(field, Qt::Key_Return);
        });
        watch.start();
        action();
    }

    // Opens the dialog, types the address (without the user) and the user, clicks Publish now and returns
    // what it said; Close.
    QString PublishThroughTheDialog(TDlgPublish& dialog, const QString& collection) {
        QString outcome;
        bool tabbedToUser = false;
        // Once the dialog is up; the checks come after it closed, so that a failure never leaves it open.
        QTimer shown;
        shown.setInterval(10);
        connect(&shown, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible()) {
                return;
            }
            shown.stop();
            dialog.EdAddress->selectAll();
            QTest::keyClicks(dialog.EdAddress, m_server.Url(u"/alice/"_s + collection + u'/').toString());
            QTest::keyClick(dialog.EdAddress, Qt::Key_Tab);
            tabbedToUser = dialog.EdUser->hasFocus();
            dialog.EdUser->selectAll();
            QTest::keyClicks(dialog.EdUser, QString::fromLatin1(RadicaleServer::User));
            QTest::mouseClick(dialog.PublishBtn, Qt::LeftButton);
            outcome = dialog.LblOutcome->text();
            QTest::mouseClick(dialog.CloseBtn, Qt::LeftButton);
        });
        shown.start();
        AnsweringPasswords([&] { dialog.Edit(); });
        [&] { QVERIFY(tabbedToUser); }();
        return outcome;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_bus.Start());
        QVERIFY(m_dir.isValid());
        qputenv("XDG_STATE_HOME", m_dir.filePath(u"state"_s).toLocal8Bit());
        qputenv("HOME", m_dir.path().toLocal8Bit());
        QVERIFY2(m_server.Start(), "radicale did not start");
        m_session = std::make_unique<ListSession>(m_window);
        for (const char* line :
             {"2027-03-01 20:15-21:45 ARD  + Evening concert", "2027-03-02 10:00-11:00 ZDF  - Morning news",
              "2027-03-03 18:00-18:30 ARD  ? Quiz"}) {
            m_session->Document().Entries.Add(ShortText(line));
        }
        m_settings = std::make_unique<SettingsFile>(
            SettingsFile(QFile::encodeName(m_dir.filePath(u"zorv.INI"_s)).toStdString(), ShortText("ZORV")));
    }

    // First, while the bus has no Secret Service.
    void withoutASecretServiceThePasswordIsAskedEachTime() {
        TDlgPublish dialog(
            *m_session, *m_settings, [] { return ReminderOptions(); }, &m_window);
        m_password = QString::fromLatin1(RadicaleServer::Password);
        m_asked = 0;
        QCOMPARE(PublishThroughTheDialog(dialog, u"nokeyring"_s),
                 u"3 published: 3 new, 0 changed, 0 deleted, 0 unchanged"_s);
        QCOMPARE(m_asked, 1);
        QVERIFY2(m_question.contains(u"No Secret Service"_s) && m_question.contains(u"asked each time"_s),
                 qPrintable(m_question));
        QCOMPARE(PublishThroughTheDialog(dialog, u"nokeyring"_s),
                 u"3 published: 0 new, 0 changed, 0 deleted, 3 unchanged"_s);
        QCOMPARE(m_asked, 2);
        // The address and user are kept; the password nowhere.
        const QByteArray settings = Contents(m_dir.filePath(u"zorv.INI"_s));
        QVERIFY2(settings.contains("[Calendar server]") && settings.contains("User=alice"),
                 settings.constData());
        QVERIFY(!settings.contains(RadicaleServer::Password));
    }

    void aSecretServiceKeepsThePasswordTheServerTook() {
        QVERIFY(m_secrets.Start());
        TDlgPublish dialog(
            *m_session, *m_settings, [] { return ReminderOptions(); }, &m_window);
        m_asked = 0;
        // A wrong password is reported and not kept: the next publish asks again.
        m_password = u"not the password"_s;
        const QString refused = PublishThroughTheDialog(dialog, u"keyring"_s);
        QVERIFY2(refused.contains(u"401"_s), qPrintable(refused));
        QVERIFY(!refused.contains(m_password));
        QCOMPARE(m_asked, 1);
        m_password = QString::fromLatin1(RadicaleServer::Password);
        QCOMPARE(PublishThroughTheDialog(dialog, u"keyring"_s),
                 u"3 published: 3 new, 0 changed, 0 deleted, 0 unchanged"_s);
        QCOMPARE(m_asked, 2);
        // Kept: not asked again, also after a save of the list.
        QCOMPARE(PublishThroughTheDialog(dialog, u"keyring"_s),
                 u"3 published: 0 new, 0 changed, 0 deleted, 3 unchanged"_s);
        QCOMPARE(m_asked, 2);
        QCOMPARE(dialog.PublishAfterSave(), QString());
        CalendarServerSettings server = m_settings->ReadCalendarServer();
        server.AfterSave = true;
        QVERIFY(m_settings->WriteCalendarServer(server));
        m_session->Document().Entries.Add(ShortText("2027-03-04 09:00-09:30 ARD  + New"));
        QCOMPARE(dialog.PublishAfterSave(), u"4 published: 1 new, 0 changed, 0 deleted, 3 unchanged"_s);
        QCOMPARE(m_asked, 2);
    }
};

QTEST_MAIN(TestPublishDialog)
#include "test_publishdialog.moc"
