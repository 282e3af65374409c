// SPDX-License-Identifier: GPL-3.0-or-later
// The log-in start entry, written into a configuration folder of the test's own.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/autostart.h"

// Each test runs against a home and a configuration folder inside a temporary folder, so the
// user's real autostart entry is not touched. The environment variables set in init lead
// AutostartFilePath there, and SetAutostart and IsAutostartOn are checked against the file at that
// path.
class TestAutostart final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theFolderFollowsXdgConfigHome();
    void writtenAndRemoved();
    void execQuotesThePath_data();
    void execQuotesThePath();
    void aPathThatCannotStandInTheEntryIsRefused();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Runs before each test and each data row, which undoes the environment changes of the test
// before. Neither "home" nor "config" is created, so SetAutostart has to make the missing folders
// itself.
void TestAutostart::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qputenv("HOME", m_folder->filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_folder->filePath(QStringLiteral("config")).toUtf8());
}

void TestAutostart::theFolderFollowsXdgConfigHome() {
    QCOMPARE(AutostartFilePath(), m_folder->filePath(QStringLiteral("config/autostart/zorv.desktop")));
    // A relative XDG_CONFIG_HOME counts as not set, as the XDG base directory rules demand, so
    // both this and the unset variable lead to .config under HOME.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    QCOMPARE(AutostartFilePath(), m_folder->filePath(QStringLiteral("home/.config/autostart/zorv.desktop")));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(AutostartFilePath(), m_folder->filePath(QStringLiteral("home/.config/autostart/zorv.desktop")));
}

void TestAutostart::writtenAndRemoved() {
    QString error;
    QVERIFY(!IsAutostartOn());
    QVERIFY2(SetAutostart(true, QStringLiteral("/usr/bin/zorv"), error), qPrintable(error));
    QVERIFY(IsAutostartOn());
    QFile file(AutostartFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\nName=Zorv\n"));
    QVERIFY(text.contains("\nExec=\"/usr/bin/zorv\" --minimized\n"));
    file.close();
    QVERIFY(SetAutostart(false, QString(), error));
    QVERIFY(!IsAutostartOn());
    QVERIFY(SetAutostart(false, QString(), error)); // nothing to remove is no failure
}

void TestAutostart::execQuotesThePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("exec");
    QTest::newRow("blank") << QStringLiteral("/opt/my tv/zorv")
                           << QByteArray("Exec=\"/opt/my tv/zorv\" --minimized");
    // Two layers of escaping add up. Quoting puts a backslash before $, ` and ", and the entry's
    // string format then doubles each backslash, so the file holds \\$ for a single $.
    QTest::newRow("shell characters")
        << QStringLiteral("/opt/$HOME`x`\"q\"/zorv")
        << QByteArray("Exec=\"/opt/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"/zorv\" --minimized");
    // A backslash is doubled by each layer, so one becomes four in the file. The percent sign is
    // doubled because Exec gives single ones a meaning as field codes.
    QTest::newRow("backslash and percent")
        << QStringLiteral("/opt/a\\b%f/zorv") << QByteArray("Exec=\"/opt/a\\\\\\\\b%%f/zorv\" --minimized");
}

void TestAutostart::execQuotesThePath() {
    QFETCH(QString, path);
    QFETCH(QByteArray, exec);
    const QByteArray entry = AutostartEntry(path);
    // The line breaks on both sides make the whole line match, not just a part of it.
    QVERIFY2(entry.contains("\n" + exec + "\n"), entry.constData());
}

void TestAutostart::aPathThatCannotStandInTheEntryIsRefused() {
    QString error;
    // Written as it is, the line break would end Exec and make "Hidden=true/zorv" a line of its
    // own. No entry may be left behind by the refusal.
    QVERIFY(!SetAutostart(true, QStringLiteral("/opt/a\nHidden=true/zorv"), error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!IsAutostartOn());
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
