// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of file the program writes, each through its own writing function, on real files: an
// existing file keeps its mode, a new one gets the umask's, a read-only one is refused and stays as it
// was, what a killed save left is cleaned, and a write that fails leaves the old file intact.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/autostart.h"
#include "core/settingsfile.h"
#include "core/watchrules.h"
#include "exchange/calendarexport.h"
#include "model/channeltable.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

#include "../support/filemodes.h"

namespace {

// Writes the kind's file at path: nothing on success, else the failure's message (empty where the
// writer only answers that it failed).
using Writer = std::function<std::optional<std::string>(const std::string& path)>;

std::optional<std::string> Guarded(const std::function<void()>& write) {
    try {
        write();
        return std::nullopt;
    } catch (const Failure& failure) {
        return failure.what();
    }
}

std::optional<std::string> WriteData(const std::string& path) {
    ScheduleDocument document;
    document.Entries.Add(ShortText("2026-12-24 20:15-21:45 K12  + Concert"));
    return Guarded([&] { document.Save(ShortText(path)); });
}

std::optional<std::string> WriteChannels(const std::string& path) {
    ChannelTable channels;
    channels.Add(MakeChannelLine(ShortText("K12"), ShortText("Concert")));
    return Guarded([&] { WriteChannelFileAt(path, channels); });
}

std::optional<std::string> WriteSettings(const std::string& path) {
    const TStoredFont font{std::string("Courier"), std::int16_t(11), 0, false, false};
    return SettingsFile(path, ShortText("ZORV")).WriteMain(DefaultSettings, font)
               ? std::nullopt
               : std::optional<std::string>("");
}

std::optional<std::string> WriteRules(const std::string& path) {
    WatchRule rule;
    rule.Name = QStringLiteral("Concerts");
    rule.Title = QStringLiteral("Concert");
    return Guarded([&] { WriteWatchRules(path, {rule}); });
}

std::optional<std::string> WriteCalendar(const std::string& path) {
    EntryList entries;
    entries.Add(ShortText("2026-12-24 20:15-21:45 K12  + Concert"));
    return Guarded([&] { WriteCalendarFile(path, entries, ChannelTable(), CalendarExportOptions()); });
}

// The entry's path comes from XDG_CONFIG_HOME, which the test points at the folder above path's.
std::optional<std::string> WriteAutostart(const std::string& path) {
    if (QFile::encodeName(AutostartFilePath()).toStdString() != path) {
        return "the autostart entry is not at " + path;
    }
    QString error;
    return SetAutostart(true, QStringLiteral("/usr/bin/zorv"), error)
               ? std::nullopt
               : std::optional<std::string>(error.toStdString());
}

unsigned ModeOf(const QString& path) {
    return ::ModeOf(QFile::encodeName(path).toStdString());
}

// No file may grow while it lives (also for root): every write of new content fails.
class NoFileGrows {
public:
    NoFileGrows() : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    NoFileGrows(const NoFileGrows&) = delete;
    NoFileGrows& operator=(const NoFileGrows&) = delete;
    ~NoFileGrows() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int);
};

const QByteArray OldContent = "old content\n";

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFileWriters final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Every kind's file lies in one folder: the one the autostart entry must be in.
    QString Folder() const { return m_dir.filePath(QStringLiteral("autostart")); }
    QString PathOf(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList FolderFiles() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    static void Kinds() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Writer>("write");
        QTest::newRow("data") << QStringLiteral("week.zvd") << Writer(WriteData);
        QTest::newRow("channel") << QStringLiteral("week.ZVC") << Writer(WriteChannels);
        QTest::newRow("settings") << QStringLiteral("zorv.INI") << Writer(WriteSettings);
        QTest::newRow("rules") << QStringLiteral("week.zvr") << Writer(WriteRules);
        QTest::newRow("calendar") << QStringLiteral("week.ics") << Writer(WriteCalendar);
        QTest::newRow("autostart") << QStringLiteral("zorv.desktop") << Writer(WriteAutostart);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }

    void init() { QVERIFY(QDir().mkpath(Folder())); }

    void cleanup() { QVERIFY(QDir(Folder()).removeRecursively()); }

    void anExistingFileKeepsItsMode_data() { Kinds(); }
    void anExistingFileKeepsItsMode() {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        const QString path = PathOf(name);
        Write(path, OldContent);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const Umask mask(077);
        const auto failure = write(QFile::encodeName(path).toStdString());
        QVERIFY2(!failure, failure ? failure->c_str() : "");
        QCOMPARE(ModeOf(path), 0604u);
        QVERIFY(Contents(path) != OldContent);
    }

    void aNewFileGetsTheUmasksMode_data() { Kinds(); }
    void aNewFileGetsTheUmasksMode() {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        const QString path = PathOf(name);
        const Umask mask(027);
        const auto failure = write(QFile::encodeName(path).toStdString());
        QVERIFY2(!failure, failure ? failure->c_str() : "");
        QCOMPARE(ModeOf(path), 0640u);
    }

    void aReadOnlyFileIsRefusedAndStays_data() { Kinds(); }
    void aReadOnlyFileIsRefusedAndStays() {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        const QString path = PathOf(name);
        Write(path, OldContent);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const std::string bytes = QFile::encodeName(path).toStdString();
        const auto failure = write(bytes);
        QVERIFY(failure);
        // Where the writer tells why, it is the data file's words.
        if (!failure->empty()) {
            QCOMPARE(QString::fromStdString(*failure),
                     QString::fromStdString("Cannot write file " + bytes + ": Permission denied"));
        }
        QCOMPARE(Contents(path), OldContent);
        QCOMPARE(ModeOf(path), 0444u);
        QCOMPARE(FolderFiles(), QStringList{name});
    }

    void whatAKilledSaveLeftIsCleaned_data() { Kinds(); }
    void whatAKilledSaveLeftIsCleaned() {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        const QString left = PathOf(QStringLiteral(".zorv-0123456789abcdef.tmp"));
        Write(left, "half a save");
        const auto failure = write(QFile::encodeName(PathOf(name)).toStdString());
        QVERIFY2(!failure, failure ? failure->c_str() : "");
        QVERIFY(!QFileInfo::exists(left));
    }

    void aFailedWriteLeavesTheOldFile_data() { Kinds(); }
    void aFailedWriteLeavesTheOldFile() {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        const QString path = PathOf(name);
        Write(path, OldContent);
        std::optional<std::string> failure;
        {
            const NoFileGrows full;
            failure = write(QFile::encodeName(path).toStdString());
        }
        QVERIFY(failure);
        QCOMPARE(Contents(path), OldContent);
        QCOMPARE(FolderFiles(), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestFileWriters)
#include "test_filewriters.moc"
