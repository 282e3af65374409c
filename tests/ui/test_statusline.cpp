// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: status texts and the data file, a temporary status that comes back after a failure
// too, a text wider than the state panel, and a notice that gives way after its time.

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "ui/session/listsession.h"
#include "ui/window/statusline.h"

class TestStatusLine : public QObject {
    Q_OBJECT

private:
    QWidget m_window;
    ListSession m_session{m_window};

private slots:
    void init() { m_session.SetDataFile(ShortText("/home/user/Week.zvd")); }

    void aTemporaryStatusGivesBackTheOneBefore_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        QTest::newRow("searching") << int(stSearching) << QStringLiteral("Searching...") << false;
        QTest::newRow("saving") << int(stSaving) << QStringLiteral("Saving...") << false;
        QTest::newRow("printing, failing") << int(stPrinting) << QStringLiteral("Printing...") << true;
        QTest::newRow("print setup, failing")
            << int(stPrintSetup) << QStringLiteral("Print Setup...") << true;
    }
    void aTemporaryStatusGivesBackTheOneBefore() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, fails);
        StatusLine line(m_session, nullptr);
        line.Set(stReady);
        try {
            const TemporaryStatus status(line, static_cast<std::int8_t>(index));
            QCOMPARE(line.StatePanel()->text(), text);
            QCOMPARE(line.FilePanel()->text(), QStringLiteral("/home/user/Week.zvd"));
            if (fails) {
                throw std::runtime_error("failed");
            }
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(line.Index(), stReady);
        QCOMPARE(line.StatePanel()->text(), QString());
    }

    void aWideTextGrowsTheStatePanelUntilTheNextStatus() {
        StatusLine line(m_session, nullptr);
        line.Set(stNone);
        const int width = line.StatePanel()->width();
        line.ShowWideStateText(QStringLiteral("12 entries exported to a calendar file with alarms"));
        QVERIFY(line.StatePanel()->width() > width);
        line.Set(stNone);
        QCOMPARE(line.StatePanel()->width(), width);
        QCOMPARE(line.StatePanel()->text(), QString());
    }

    void aNoticeGivesWayToTheFileAfterItsTime() {
        StatusLine line(m_session, nullptr);
        line.Set(stReady);
        line.ShowNotice(QStringLiteral("Read again"), 50);
        QCOMPARE(line.FilePanel()->text(), QStringLiteral("Read again"));
        QTRY_COMPARE(line.FilePanel()->text(), QStringLiteral("/home/user/Week.zvd"));
        QCOMPARE(line.Index(), stReady);
        // A status set meanwhile ends the notice; the time running out later changes nothing.
        line.ShowNotice(QStringLiteral("Read again"), 50);
        line.Set(stSearching);
        QCOMPARE(line.FilePanel()->text(), QStringLiteral("/home/user/Week.zvd"));
        m_session.SetDataFile(ShortText("/home/user/Other.zvd"));
        QTest::qWait(100);
        QCOMPARE(line.FilePanel()->text(), QStringLiteral("/home/user/Week.zvd"));
    }
};

QTEST_MAIN(TestStatusLine)
#include "test_statusline.moc"
