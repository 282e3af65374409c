// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not what the program expects: binary data, NUL bytes, a file far too big, a file that
// grows while it is read, a settings file with garbage, a channel file that is a folder. Each loads
// what can be loaded or gives a clear message; none crashes or hangs, and a save loses nothing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#include "platform/messagebox.h"
#include "testfiles.h"
#include "ui/commands/entrycommands.h"
#include "ui/commands/filecommands.h"
#include "ui/session/listsession.h"
#include "ui/window/ZORVmain.h"

namespace {

// The bytes of a literal, NUL bytes inside it included.
template <qsizetype N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// The lines a data file holds as a person would count them: up to a byte 26, broken at CR LF, CR or
// LF, each cut to 255 bytes. Sorted, so that they compare with the list in any order.
QList<QByteArray> SortedLines(QByteArray text) {
    if (const qsizetype stop = text.indexOf('\x1A'); stop >= 0) {
        text.truncate(stop);
    }
    QList<QByteArray> lines;
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        lines.append(text.mid(begin, std::min<qsizetype>(end - begin, 255)));
        begin = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

QList<QByteArray> SortedLines(const EntryList& entries) {
    QList<QByteArray> lines;
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string_view line = entries.LineView(i);
        lines.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class TestBadFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString DataPath() const { return m_dir.filePath(QStringLiteral("week.zvd")); }
    QString ChannelPath() const { return m_dir.filePath(QStringLiteral("week.ZVC")); }
    QString IniPath() const { return m_dir.filePath(QStringLiteral("zorv.INI")); }

    // Opens a window on the settings file and lets its start finish; the boxes it showed are in shown.
    // A box beyond the expected ones is closed, so that a fault shows as a count, not as a hang.
    std::unique_ptr<TMainWnd> Open(const QByteArray& settings, int expectedBoxes,
                                   QList<ShownMessage>& shown) {
        if (!WriteContents(IniPath(), settings)) {
            QTest::qFail("the settings file cannot be written", __FILE__, __LINE__);
            return nullptr;
        }
        TakeShownMessages();
        for (int i = 0; i < expectedBoxes; ++i) {
            QueueMessageAnswer(MsgAnswer::Ok);
        }
        QTimer::singleShot(2000, qApp, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        auto window = std::make_unique<TMainWnd>(QFile::encodeName(IniPath()).toStdString());
        // A report from the start waits until the window is on screen, as the program shows it.
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("the window did not come on screen");
        }
        QCoreApplication::processEvents();
        shown = TakeShownMessages();
        return window;
    }

    std::unique_ptr<TMainWnd> OpenData(const QString& dataPath, int expectedBoxes,
                                       QList<ShownMessage>& shown) {
        return Open(SettingsSection() + "DataFile=" + QFile::encodeName(dataPath) + "\n", expectedBoxes,
                    shown);
    }

    // The same for a remembered file that does not look like a list: the start asks, and Yes opens it.
    std::unique_ptr<TMainWnd> OpenDataAnyway(const QString& dataPath, int expectedBoxes,
                                             QList<ShownMessage>& shown) {
        QueueMessageAnswer(MsgAnswer::Yes);
        auto window = OpenData(dataPath, expectedBoxes, shown);
        if (shown.isEmpty() ||
            shown.front().Text != dataPath + QStringLiteral(" does not look like a Zorv "
                                                            "data file.\rOpen it anyway?")) {
            QTest::qFail("the start did not ask about the file", __FILE__, __LINE__);
        } else {
            shown.removeFirst();
        }
        return window;
    }

    // Such a file does not look like a list, so a save over it asks first; Yes saves.
    void ExpectSavedOverTheFileAfterAsking(TMainWnd& window) const {
        QueueMessageAnswer(MsgAnswer::Yes);
        QVERIFY(window.Files().SaveDocument());
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Text,
                 DataPath() +
                     QStringLiteral(" does not look like a Zorv data file.\rReplace it with this list?"));
    }

    static void ExpectReport(const QList<ShownMessage>& shown, const QString& text) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Title, QGuiApplication::applicationDisplayName());
        QCOMPARE(shown.front().Text, text);
    }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void cleanup() {
        ClearMessageAnswers();
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // Random bytes with a few long runs, no byte 26: every line loads, cut to 255 bytes, and a save
    // gives back exactly those lines.
    void binaryDataFileLoadsItsLinesAndSavesThemBack() {
        QByteArray bytes = RandomBytes(64 * 1024, 10).replace('\x1A', '\x1B');
        bytes.insert(1000, QByteArray(1000, 'x'));
        bytes.insert(5000, QByteArray(300, '\0'));
        QVERIFY(WriteContents(DataPath(), bytes));
        QList<ShownMessage> shown;
        auto window = OpenDataAnyway(DataPath(), 0, shown);
        // The long lines are told of before anything is written.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Title, QStringLiteral("Information"));
        QVERIFY2(shown.front().Text.contains(QStringLiteral("longer than 255 characters will be cut")),
                 qPrintable(shown.front().Text));
        const QList<QByteArray> expected = SortedLines(bytes);
        QCOMPARE(window->Session().Entries().Count(), expected.size());
        QCOMPARE(SortedLines(window->Session().Entries()), expected);
        ExpectSavedOverTheFileAfterAsking(*window);
        QCOMPARE(SortedLines(Contents(DataPath())), expected);
    }

    // Lines with NUL bytes in the data file and in the channel file survive a load and a save byte for
    // byte (the files are in the list's order and end each line with CR LF, as a save writes them).
    void nulBytesSurviveLoadAndSave() {
        const QByteArray data = Bytes("\0\0\0\r\n") + Bytes("2001-05-01 20:15-21:45 K12  + Fi\0rst\0\r\n") +
                                Bytes("2001-05-02 10:00-11:00 K2   - \0\r\n");
        const QByteArray channels = Bytes("K12  Con\0cert\r\n");
        QVERIFY(WriteContents(DataPath(), data));
        QVERIFY(WriteContents(ChannelPath(), channels));
        QList<ShownMessage> shown;
        auto window = OpenDataAnyway(DataPath(), 0, shown);
        QCOMPARE(shown.size(), 0);
        QCOMPARE(window->Session().Entries().Count(), 3);
        QCOMPARE(window->Session().Channels().Count(), 1);
        ExpectSavedOverTheFileAfterAsking(*window);
        QCOMPARE(Contents(DataPath()), data);
        QCOMPARE(Contents(ChannelPath()), channels);
    }

    // A 2 GB file (sparse, so it takes no disk space) is refused before anything is read: the memory a
    // read would take is not spent on it. The window opens empty and says why.
    void hugeFileIsRefusedWithAMessage() {
        {
            QFile file(DataPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(2) << 30));
        }
        QList<ShownMessage> shown;
        auto window = OpenDataAnyway(DataPath(), 1, shown);
        ExpectReport(shown, QStringLiteral("File too large (more than 256 MB): ") + DataPath() + u'.');
        QCOMPARE(window->Session().Entries().Count(), 0);
        QVERIFY(!window->Session().Modified());
        QCOMPARE(QFileInfo(DataPath()).size(), qint64(2) << 30);
    }

    // Another program appends to the data file while it loads: the load ends, and what it holds is
    // the lines written before it began and then whole lines or the start of one.
    void fileGrowingWhileReadLoadsWhatWasThere() {
        const QByteArray line = "2001-05-01 20:15-21:45 K12  + Growing\r\n";
        constexpr int before = 10000;
        QVERIFY(WriteContents(DataPath(), line.repeated(before)));
        std::atomic<bool> stop = false;
        std::jthread writer([this, &line, &stop] {
            QFile file(DataPath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                return;
            }
            const QByteArray block = line.repeated(1000);
            // Bounded, so that the test ends even if the load were to wait for the writer.
            for (int i = 0; i < 2000 && !stop; ++i) {
                file.write(block);
                file.flush();
            }
        });
        QList<ShownMessage> shown;
        auto window = OpenData(DataPath(), 0, shown);
        stop = true;
        writer.join();
        QCOMPARE(shown.size(), 0);
        const EntryList& entries = window->Session().Entries();
        QVERIFY(entries.Count() >= before);
        const QByteArray whole = line.chopped(2);
        for (int i = 0; i < entries.Count(); ++i) {
            const std::string_view loaded = entries.LineView(i);
            QVERIFY(whole.startsWith(QByteArray(loaded.data(), static_cast<qsizetype>(loaded.size()))));
        }
    }

    void garbageSettingsFile_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("dataFileTaken"); // DataFile names week.zvd
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("report");
        const QByteArray dataFile = "DataFile=" + QFile::encodeName(DataPath()) + "\n";
        QTest::newRow("binary") << RandomBytes(4096, 20) << false << 0 << QString();
        QTest::newRow("binary after the values")
            << SettingsSection() + dataFile + RandomBytes(4096, 21) << true << 1 << QString();
        QTest::newRow("a line of a megabyte")
            << SettingsSection() + "FontName=" + QByteArray(1 << 20, 'a') + "\n" + dataFile << true << 1
            << QString();
        QTest::newRow("a path longer than a path can be")
            << SettingsSection() + "DataFile=" + QByteArray(100000, 'b') + "\n"
            << false << 0 << QString();
        QTest::newRow("no section") << dataFile << false << 0 << QString();
        QTest::newRow("duplicate keys: the first counts")
            << SettingsSection() + dataFile + "DataFile=/nowhere/other.zvd\n"
            << true << 1 << QString();
        // The start stops at the report, before the data file is loaded.
        QTest::newRow("not a number")
            << SettingsSection() + dataFile + "WndLeft=12ab\n"
            << true << 0
            << QStringLiteral("'12ab' is not a valid integer value for WndLeft in ") + IniPath() + u'.';
        QTest::newRow("bigger than any settings file")
            << SettingsSection() + dataFile + QByteArray(17 << 20, ';') << false << 0
            << QStringLiteral("Cannot read the settings file ") + IniPath() +
                   QStringLiteral(": larger than 16 MB, more than a settings file holds\rZorv starts with "
                                  "its default settings and leaves the file as it is.");
    }

    // The window opens with the values it can read and the defaults for the rest.
    void garbageSettingsFile() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, dataFileTaken);
        QFETCH(int, entries);
        QFETCH(QString, report);
        QVERIFY(WriteContents(DataPath(), "2001-05-01 20:15-21:45 K12  + First\r\n"));
        QList<ShownMessage> shown;
        auto window = Open(settings, report.isEmpty() ? 0 : 1, shown);
        if (report.isEmpty()) {
            QCOMPARE(shown.size(), 0);
        } else if (report.startsWith(QStringLiteral("Cannot read the settings file"))) {
            // Said as an error of its own, and the start goes on.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.front().Title, QStringLiteral("Error"));
            QCOMPARE(shown.front().Text, report);
        } else {
            ExpectReport(shown, report);
        }
        QCOMPARE(window->Settings().DataFile.Str() == QFile::encodeName(DataPath()).toStdString(),
                 dataFileTaken);
        QCOMPARE(window->Session().Entries().Count(), entries);
    }

    // A settings file that cannot be read (here one larger than any settings file) is said once at the
    // start, and the exit does not write the defaults over it, also when it could be read by then.
    void anUnreadableSettingsFileIsSaidAndKept() {
        const QByteArray settings = SettingsSection() + "ShowHints=0\n" + QByteArray(17 << 20, ';');
        QList<ShownMessage> shown;
        auto window = Open(settings, 1, shown);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Title, QStringLiteral("Error"));
        QCOMPARE(shown.front().Text,
                 QStringLiteral("Cannot read the settings file ") + IniPath() +
                     QStringLiteral(": larger than 16 MB, more than a settings file holds\rZorv starts "
                                    "with its default settings and leaves the file as it is."));
        QVERIFY(window->Settings().ShowHints);
        const QByteArray small = SettingsSection() + "ShowHints=0\n";
        QVERIFY(WriteContents(IniPath(), small));
        window->close();
        window.reset();
        QCOMPARE(TakeShownMessages().size(), 0);
        QCOMPARE(Contents(IniPath()), small);
    }

    // The remembered data file is opened as File Open opens one: a file that does not look like a
    // list is asked about first; No leaves the list empty, without a file, and the file as it was.
    void aRememberedFileThatIsNoListIsAskedAbout_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void aRememberedFileThatIsNoListIsAskedAbout() {
        QFETCH(bool, open);
        const QByteArray secret = "root:$6$salt$hash:19000:0:99999:7:::\ndaemon:*:19000:0:99999:7:::\n";
        QVERIFY(WriteContents(DataPath(), secret));
        QList<ShownMessage> shown;
        QueueMessageAnswer(open ? MsgAnswer::Yes : MsgAnswer::No);
        auto window = OpenData(DataPath(), 0, shown);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Text,
                 DataPath() + QStringLiteral(" does not look like a Zorv data file.\rOpen it anyway?"));
        QCOMPARE(window->Session().Entries().Count(), open ? 2 : 0);
        QCOMPARE(window->Session().DataFile().Length() > 0, open);
        QVERIFY(!window->Session().Modified());
        QCOMPARE(Contents(DataPath()), secret);
    }

    // The channel file's name is taken by a folder: the entries load with an empty channel table, and
    // a save is refused without touching anything.
    void channelFileThatIsAFolder() {
        const QByteArray data =
            "2001-05-01 20:15-21:45 K12  + First\r\n2001-05-02 10:00-11:00 K2   - Second\r\n";
        QVERIFY(WriteContents(DataPath(), data));
        QVERIFY(QDir().mkdir(ChannelPath()));
        QList<ShownMessage> shown;
        auto window = OpenData(DataPath(), 0, shown);
        QCOMPARE(shown.size(), 0);
        QCOMPARE(window->Session().Entries().Count(), 2);
        QCOMPARE(window->Session().Channels().Count(), 0);
        window->EntryEdits().InsertEntry(ShortText("2001-05-03 08:00-08:30 K2   ? Third"));
        QVERIFY(window->Session().Modified());
        QueueMessageAnswer(MsgAnswer::Ok);
        QVERIFY(!window->Files().SaveDocument());
        shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Title, QStringLiteral("Error"));
        // The channel file's place is taken by a folder: the system says why.
        QCOMPARE(shown.front().Text, QStringLiteral("Unable to save file\r") + DataPath() +
                                         QLatin1Char('\r') + QString::fromLocal8Bit(std::strerror(EISDIR)));
        QVERIFY(window->Session().Modified());
        QCOMPARE(window->Session().Entries().Count(), 3);
        QCOMPARE(Contents(DataPath()), data);
        QVERIFY(QFileInfo(ChannelPath()).isDir());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QStringLiteral("week.zvd"), QStringLiteral("zorv.INI")}));
    }
};

QTEST_MAIN(TestBadFiles)
#include "test_badfiles.moc"
