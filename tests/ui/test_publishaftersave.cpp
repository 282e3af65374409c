// SPDX-License-Identifier: GPL-3.0-or-later
// Publish after every save, in the window: Ctrl+S saves the list and publishes it to a real radicale
// (the password asked, as no Secret Service runs on the test's bus); without the choice a save sends
// nothing.
#include <QInputDialog>
#include <QLabel>
#include <sys/stat.h>

#include "../support/notificationservice.h"
#include "../support/radicaleserver.h"
#include "test_mainwindow_fixture.h"

using namespace Qt::StringLiterals;

class TestPublishAfterSave : public QObject {
    Q_OBJECT

private:
    TestSessionBus m_bus;
    RadicaleServer m_server;
    QTemporaryDir m_state;
    MainWindowFixture m_f;

    void OpenPublishing(bool afterSave) {
        m_f.WriteFile(u"week.zvd"_s, LineA + "\r\n" + LineB + "\r\n");
        m_f.WriteIni("DataFile=" + QByteArray::fromStdString(m_f.PathBytes(u"week.zvd"_s)) +
                     "\n[Calendar server]\nAddress=" + m_server.CollectionAddress(u"saved"_s).toUtf8() +
                     "\nAfterSave=" + (afterSave ? "1" : "0") + "\n");
        m_f.Open();
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName(u"Zorv"_s);
        QVERIFY(m_bus.Start());
        QVERIFY(m_state.isValid());
        qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
        QVERIFY2(m_server.Start(), "radicale did not start");
    }

    void cleanup() { m_f.Discard(); }

    void aSavePublishesWhenAsked() {
        OpenPublishing(true);
        int asked = 0;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&asked] {
            auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (question != nullptr && question->isVisible()) {
                ++asked;
                auto* field = question->findChild<QLineEdit*>();
                QTest::keyClicks(field, QString::fromLatin1(RadicaleServer::Password));
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        answer.start();
        QTest::keyClick(m_f.Wnd.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_f.Wnd->Status().StatePanel()->text(),
                                  u"2 published: 2 new, 0 changed, 0 deleted, 0 unchanged"_s, 60000);
        QCOMPARE(asked, 1);
    }

    void withoutTheChoiceASaveSendsNothing() {
        OpenPublishing(false);
        const int requests = m_server.Requests();
        const auto fileId = [this] {
            struct stat status {};
            ::stat(m_f.PathBytes(u"week.zvd"_s).c_str(), &status);
            return status.st_ino;
        };
        const ino_t before = fileId();
        QTest::keyClick(m_f.Wnd.get(), Qt::Key_S, Qt::ControlModifier);
        // Saved: the new file took the old one's place.
        QTRY_VERIFY(fileId() != before);
        QCOMPARE(m_server.Requests(), requests);
    }
};

QTEST_MAIN(TestPublishAfterSave)
#include "test_publishaftersave.moc"
