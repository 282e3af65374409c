// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder options of the settings file, on real files in a temporary folder.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "../support/tempfolder.h"
#include "core/remindermarks.h"
#include "core/settingsfile.h"

class TestReminderMarks final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void reading_data();
    void reading();
    void writingKeepsTheOtherSections();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_file;
};

void TestReminderMarks::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->filePath(QStringLiteral("zorv.INI")).toStdString();
}

void TestReminderMarks::reading_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<bool>("persistent");
    QTest::newRow("no file: on, 5 minutes, every mark, kept on screen")
        << QByteArray() << true << 5 << QByteArray("+-?") << true;
    QTest::newRow("every key") << QByteArray(
                                      "[ZORV]\nMinutesBefore=1\n[reminders]\nenabled=0\nMinutesBefore=15\n"
                                      "Marks=?+\npersistent=0\n")
                               << false << 15 << QByteArray("+?") << false;
    QTest::newRow("empty values keep the defaults")
        << QByteArray("[Reminders]\nEnabled=\nMinutesBefore=\nMarks=\nPersistent=\n") << true << 5
        << QByteArray("+-?") << true;
    QTest::newRow("only 1 is on") << QByteArray("[Reminders]\nEnabled=yes\nPersistent=on\n") << false << 5
                                  << QByteArray("+-?") << false;
    QTest::newRow("no mark") << QByteArray("[Reminders]\nMarks=none\n") << true << 5 << QByteArray("none")
                             << true;
    QTest::newRow("not a number keeps 5")
        << QByteArray("[Reminders]\nMinutesBefore=ten\n") << true << 5 << QByteArray("+-?") << true;
    QTest::newRow("too many minutes are 999") << QByteArray("[Reminders]\nMinutesBefore=123456789012345\n")
                                              << true << 999 << QByteArray("+-?") << true;
    QTest::newRow("negative minutes are 0")
        << QByteArray("[Reminders]\nMinutesBefore=-3\n") << true << 0 << QByteArray("+-?") << true;
}

void TestReminderMarks::reading() {
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    QFETCH(int, minutes);
    QFETCH(QByteArray, marks);
    QFETCH(bool, persistent);
    if (!content.isEmpty()) {
        WriteBytes(m_file, content.toStdString());
    }
    const ReminderOptions options = SettingsFile(m_file, ShortText("ZORV")).ReadReminders();
    QCOMPARE(options.Enabled, enabled);
    QCOMPARE(options.MinutesBefore, minutes);
    QCOMPARE(ReminderMarksText(options), marks.toStdString());
    QCOMPARE(options.Persistent, persistent);
}

void TestReminderMarks::writingKeepsTheOtherSections() {
    const std::string zorv = "[ZORV]\r\nDataFile=/tv/week.zvd\r\nShowDuration=1\r\n";
    WriteBytes(m_file, zorv);
    ReminderOptions options;
    options.Enabled = false;
    options.MinutesBefore = 999;
    options.RemindYes = false;
    options.RemindNo = false;
    options.RemindNeutral = false;
    options.Persistent = false;
    QVERIFY(SettingsFile(m_file, ShortText("ZORV")).WriteReminders(options));
    const std::string written = ReadBytes(m_file);
    QVERIFY2(
        written.find("[Reminders]\r\nEnabled=0\r\nMinutesBefore=999\r\nMarks=none\r\nPersistent=0\r\n") !=
            std::string::npos,
        written.c_str());
    QCOMPARE(written.substr(0, zorv.size()), zorv);
    const ReminderOptions back = SettingsFile(m_file, ShortText("ZORV")).ReadReminders();
    QCOMPARE(back.Enabled, false);
    QCOMPARE(back.MinutesBefore, 999);
    QCOMPARE(ReminderMarksText(back), std::string("none"));
    QCOMPARE(back.Persistent, false);
}

QTEST_GUILESS_MAIN(TestReminderMarks)
#include "test_remindermarks.moc"
