// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's reader and writer on real files in a temporary folder.
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "../support/tempfolder.h"
#include "core/profilefile.h"

// ReadProfileString and WriteProfileString are run on real files, with the section ZORV
// throughout. The content is put in place and read back as raw bytes, so that line ends, comments
// and foreign sections are compared exactly and not through the reader under test. A write must
// either succeed and leave the rest of the file as it was, or fail and leave the whole of it.
class TestProfileFile final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileGivesTheDefault();
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void writtenKeysStayInTheirOrder();
    void garbageIsReadWithoutHarmAndKept();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void unwritableFolderFails();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_file;
};

// A new folder for each test and data row; the file itself is not created, so a test that needs
// one writes it first.
void TestProfileFile::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->filePath(QStringLiteral("zorv.INI")).toStdString();
}

void TestProfileFile::missingFileGivesTheDefault() {
    QCOMPARE(ReadProfileString(m_file, "ZORV", "DataFile", "none"), "none");
    // The path of a folder exists but cannot be read as a file, and that too gives the default.
    QCOMPARE(ReadProfileString(m_folder->path().toStdString(), "ZORV", "DataFile", "none"), "none");
}

void TestProfileFile::reading_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // [zorv] stands between two other sections, and some keys are placed so that a reader ignoring
    // the section borders would find them: WndLeft occurs only before and in [Other], ShowHints
    // only after [ Third ]. The last line has no line end.
    const QByteArray file = "; settings\n"
                            "WndLeft=1\n"
                            "[Other]\n"
                            "WndLeft=2\n"
                            "[zorv]\n"
                            "  WndTop = 10  \r\n"
                            "DataFile=/tv/a=b.ZVD\n"
                            "Empty=\n"
                            ";FontName=Comment\n"
                            "no key here\n"
                            "FontName=First\n"
                            "FontName=Second\n"
                            "[ Third ]\n"
                            "ShowHints=1";
    // Blanks around the key are ignored. Of the value " 10  " the leading blank stays, while the
    // trailing blanks and the CR go.
    QTest::newRow("key of a section in other case") << file << QByteArray("wndtop") << QByteArray(" 10");
    QTest::newRow("key before any section is not in the section")
        << file << QByteArray("WndLeft") << QByteArray("default");
    QTest::newRow("value after the first equals sign")
        << file << QByteArray("DATAFILE") << QByteArray("/tv/a=b.ZVD");
    // A key that is present but empty differs from a missing one: the reader gives "" and not the
    // default.
    QTest::newRow("empty value is no default") << file << QByteArray("Empty") << QByteArray("");
    QTest::newRow("first of two equal keys") << file << QByteArray("FontName") << QByteArray("First");
    QTest::newRow("key of the next section") << file << QByteArray("ShowHints") << QByteArray("default");
    QTest::newRow("CR LF lines") << QByteArray("[ZORV]\r\nA=1\r\nB=2\r\n") << QByteArray("B")
                                 << QByteArray("2");
    // The lengths 13 and 3 are needed, as a QByteArray made from the literal alone would end at
    // the NUL.
    QTest::newRow("NUL byte in a value")
        << QByteArray("[ZORV]\nA=x\0y\n", 13) << QByteArray("A") << QByteArray("x\0y", 3);
    // "[ZORV" opens no section, so A belongs to none and is not found.
    QTest::newRow("section without closing bracket")
        << QByteArray("[ZORV\nA=1\n") << QByteArray("A") << QByteArray("default");
}

void TestProfileFile::reading() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    WriteBytes(m_file, content.toStdString());
    QCOMPARE(QByteArray::fromStdString(ReadProfileString(m_file, "ZORV", key.toStdString(), "default")),
             value);
}

void TestProfileFile::writing_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");
    // An empty "before" stands for no file at all, and the write creates both file and section.
    QTest::newRow("new file") << QByteArray() << QByteArray("DataFile") << QByteArray("")
                              << QByteArray("[ZORV]\nDataFile=\n");
    // The last line "X=1" has no line end. One is added first, so that the blank line and the new
    // section do not run into it.
    QTest::newRow("new section after the others")
        << QByteArray("; mine\n[Other]\nX=1") << QByteArray("A") << QByteArray("1")
        << QByteArray("; mine\n[Other]\nX=1\n\n[ZORV]\nA=1\n");
    // The new key goes after the comment but before the blank line, which goes on separating the
    // two sections. The section keeps its own spelling "[zorv]".
    QTest::newRow("new key at the end of its section, before the blank line")
        << QByteArray("[zorv]\nA=1\n; note\n\n[Other]\nB=2\n") << QByteArray("C") << QByteArray("3")
        << QByteArray("[zorv]\nA=1\n; note\nC=3\n\n[Other]\nB=2\n");
    // The whole line is rewritten: " showhints = 0 " becomes "ShowHints=1", with the spelling of
    // the caller and no blanks. The key of the same name in [Other] stays as it was.
    QTest::newRow("value replaced in its place")
        << QByteArray("[Other]\nshowhints=7\n[ZORV]\nA=1\n showhints = 0 \nB=2\n") << QByteArray("ShowHints")
        << QByteArray("1") << QByteArray("[Other]\nshowhints=7\n[ZORV]\nA=1\nShowHints=1\nB=2\n");
    QTest::newRow("CR LF file keeps its line ends")
        << QByteArray("[ZORV]\r\nA=1\r\n") << QByteArray("B") << QByteArray("2")
        << QByteArray("[ZORV]\r\nA=1\r\nB=2\r\n");
    QTest::newRow("value with blanks and equals signs")
        << QByteArray("[ZORV]\n") << QByteArray("DataFile") << QByteArray("/my files/a=b.ZVD")
        << QByteArray("[ZORV]\nDataFile=/my files/a=b.ZVD\n");
}

void TestProfileFile::writing() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    if (!before.isEmpty()) {
        WriteBytes(m_file, before.toStdString());
    }
    QVERIFY(WriteProfileString(m_file, "ZORV", key.toStdString(), value.toStdString()));
    QCOMPARE(QByteArray::fromStdString(ReadBytes(m_file)), after);
    QCOMPARE(QByteArray::fromStdString(ReadProfileString(m_file, "ZORV", key.toStdString(), "x")), value);
    // Hidden files are listed too, so a temporary file left over from the write would show up
    // here.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("zorv.INI")});
}

void TestProfileFile::writtenKeysStayInTheirOrder() {
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"DataFile", "/tv/week.ZVD"}, {"ShowDuration", "1"}, {"WndLeft", "-5"}, {"FontName", "Courier"}};
    // The first run creates the file and appends the keys, the second finds each one already
    // there. It must replace them in place, without moving or doubling any.
    for (int run = 0; run < 2; ++run) {
        for (const auto& [key, value] : keys) {
            QVERIFY(WriteProfileString(m_file, "ZORV", key, value));
        }
    }
    QCOMPARE(ReadBytes(m_file),
             "[ZORV]\nDataFile=/tv/week.ZVD\nShowDuration=1\nWndLeft=-5\nFontName=Courier\n");
}

void TestProfileFile::garbageIsReadWithoutHarmAndKept() {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1252);
    std::string garbage(200000, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random() % 256);
    }
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes, where a plain literal would end at the first. Around the
    // malformed headers stand two runs of 1,048,576 characters each, to try very long lines; the
    // last has no line end.
    garbage += std::string(1 << 20, '=') + "\r\r\n[ZORV\n[ZORV]]\n=\n\0\0["s + std::string(1 << 20, 'k');
    WriteBytes(m_file, garbage);
    QCOMPARE(ReadProfileString(m_file, "ZORV", "WndTop", "d"), "d");
    QVERIFY(WriteProfileString(m_file, "ZORV", "WndTop", "10"));
    QCOMPARE(ReadProfileString(m_file, "ZORV", "WndTop", "d"), "10");
    // The old content must still be there byte for byte, with the new text only after it.
    QVERIFY(ReadBytes(m_file).starts_with(garbage));
}

void TestProfileFile::failedWriteLeavesTheOldFile_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // Written as it is, this value would add the lines "[Other]" and "B=1" and so change the
    // structure of the file.
    QTest::newRow("line break in the value") << QByteArray("DataFile") << QByteArray("a\n[Other]\nB=1");
    QTest::newRow("CR in the value") << QByteArray("DataFile") << QByteArray("a\rb");
    // Lines are split at the first equals sign, so this would be read back as the key "Data" with
    // the value "File=x".
    QTest::newRow("equals sign in the key") << QByteArray("Data=File") << QByteArray("x");
    QTest::newRow("empty key") << QByteArray() << QByteArray("x");
}

void TestProfileFile::failedWriteLeavesTheOldFile() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const std::string old = "[ZORV]\nDataFile=/old.ZVD\n";
    WriteBytes(m_file, old);
    QVERIFY(!WriteProfileString(m_file, "ZORV", key.toStdString(), value.toStdString()));
    QCOMPARE(ReadBytes(m_file), old);

    // The new content cannot be written: a file-size limit fails the write also for root.
    {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit oldLimit = limit;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = WriteProfileString(m_file, "ZORV", "DataFile", "/new.ZVD");
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
    }
    QCOMPARE(ReadBytes(m_file), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestProfileFile::unwritableFolderFails() {
    WriteBytes(m_file, "[ZORV]\n");
    // Here m_file is an ordinary file, so no path can lead through it. This fails for the
    // administrator as well, and so it comes before the skip.
    QVERIFY(!WriteProfileString(m_file + "/zorv.INI", "ZORV", "A", "1"));
    QCOMPARE(ReadProfileString(m_file + "/zorv.INI", "ZORV", "A", "d"), "d");

    if (::geteuid() == 0) {
        QSKIP("the administrator may write into a read-only folder");
    }
    // The file stays writable and only its folder is closed, so no new file can be created beside
    // it. The write has to report failure and not fall back to overwriting the file in place.
    QVERIFY(QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool written = WriteProfileString(m_file, "ZORV", "A", "1");
    // Restored before the result is checked, because a failing QVERIFY returns at once and
    // QTemporaryDir could not then delete the file in its folder.
    QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(ReadBytes(m_file), "[ZORV]\n");
}

QTEST_APPLESS_MAIN(TestProfileFile)
#include "test_profilefile.moc"
