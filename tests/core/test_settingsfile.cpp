// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: its name, its folder made on the first write of any section, and the program's
// own section written in one replacement of the file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/settingsfile.h"

#include "../support/wholefile.h"

namespace {

// Bold and italic differ, so swapping the two would show in the expected FontBold=1 and
// FontItalic=0.
TStoredFont SomeFont() {
    return {std::string("Courier"), std::int16_t(11), 8388608, true, false};
}

using SectionWrite = std::function<bool(const SettingsFile&)>;

} // namespace

// Lets the function type travel as a QVariant, which addColumn and QFETCH need. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SectionWrite)

class TestSettingsFile final : public QObject {
    Q_OBJECT

private slots:
    void namesComeFromTheProgramFile();
    void everySectionMakesTheFolderOnANewAccount_data();
    void everySectionMakesTheFolderOnANewAccount();
    void theProgramSectionIsReplacedOnce();
    void aKeyThatCannotBeWrittenLeavesTheOldFile();
    void otherSectionsAndUnknownLinesAreKept();
    void settingsFileLocation_data();
    void settingsFileLocation();
    void guideSourcesRoundTripAndNeverAPassword();
    void guideLayoutRoundTripLeavesTheRestOfTheFile();
    void guideLayoutBadValuesReadAsMissing_data();
    void guideLayoutBadValuesReadAsMissing();
};

void TestSettingsFile::namesComeFromTheProgramFile() {
    QTemporaryDir dir;
    QCOMPARE(MakeIniSection("C:\\APPS\\ZORV.EXE").Str(), std::string("ZORV"));
    // The name is put in capitals and cut to eight characters: "zorvprogram" has eleven and
    // becomes "ZORVPROG".
    QCOMPARE(MakeIniSection("/usr/local/bin/zorvprogram.bin").Str(), std::string("ZORVPROG"));
    const std::string folder = dir.path().toStdString();
    QCOMPARE(MakeIniFileName(folder + "/zorv"), folder + "/zorv.INI");
    QCOMPARE(MakeIniFileName(folder + "/zorv.exe"), folder + "/zorv.INI");
    // Has to be set before the next calls, whose program folder does not exist, so the expected
    // path lies below this configuration folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    // The dot in the folder name must not be taken for the start of an extension.
    QCOMPARE(MakeIniFileName("/no-such-folder.d/zorv"),
             dir.filePath(QStringLiteral("config/zorv/zorv.INI")).toStdString());
    const SettingsFile file = SettingsFile::ForProgram("/no-such-folder.d/zorv");
    QCOMPARE(file.Path(), dir.filePath(QStringLiteral("config/zorv/zorv.INI")).toStdString());
    QCOMPARE(file.Section().Str(), std::string("ZORV"));
}

void TestSettingsFile::everySectionMakesTheFolderOnANewAccount_data() {
    QTest::addColumn<SectionWrite>("write");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("[ZORV]") << SectionWrite([](const SettingsFile& file) {
        return file.WriteMain(DefaultSettings, SomeFont());
    }) << QByteArray("[ZORV]\nDataFile=\n");
    QTest::newRow("[Reminders]") << SectionWrite([](const SettingsFile& file) {
        return file.WriteReminders(ReminderOptions{});
    }) << QByteArray("[Reminders]\nEnabled=1\nMinutesBefore=5\nMarks=+-?\n");
    QTest::newRow("[Recording]") << SectionWrite([](const SettingsFile& file) {
        return file.WriteRecorders(3);
    }) << QByteArray("[Recording]\nRecorders=3\n");
    QTest::newRow("[Guide]") << SectionWrite([](const SettingsFile& file) {
        return file.WriteGuideLayout({900, 600, {200, 700}, {}, {}});
    }) << QByteArray("[Guide]\nWidth=900\nHeight=600\nSplitter=200,700\n");
}

void TestSettingsFile::everySectionMakesTheFolderOnANewAccount() {
    QFETCH(SectionWrite, write);
    QFETCH(QByteArray, written);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral(".config/zorv/zorv.INI"));
    const SettingsFile file(path.toStdString(), ShortText("ZORV"));
    QVERIFY(write(file));
    QVERIFY2(Contents(path).startsWith(written), Contents(path).constData());
}

void TestSettingsFile::theProgramSectionIsReplacedOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorv.INI"));
    QVERIFY(WriteContents(path, "[ZORV]\nDataFile=/tv/old.zvd\n"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_MOVED_TO) >= 0);

    TSettings settings = DefaultSettings;
    settings.DataFile = ShortText("/tv/week.zvd");
    QVERIFY(SettingsFile(path.toStdString(), ShortText("ZORV")).WriteMain(settings, SomeFont()));

    int replacements = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Each replacement is a new file renamed over the old one.
            replacements += event->len > 0 && QByteArray(event->name) == "zorv.INI";
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    QCOMPARE(replacements, 1);
    QCOMPARE(Contents(path), QByteArray("[ZORV]\nDataFile=/tv/week.zvd\nShowDuration=1\nShowToolBar=1\n"
                                        "ShowHints=1\nWndLeft=20\nWndTop=10\nWndHeight=400\nWndWidth=800\n"
                                        "FontName=Courier\nFontSize=11\nFontColor=8388608\nFontBold=1\n"
                                        "FontItalic=0\n"));
}

void TestSettingsFile::aKeyThatCannotBeWrittenLeavesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorv.INI"));
    const QByteArray old = "[ZORV]\nDataFile=/tv/old.zvd\nShowDuration=0\n";
    QVERIFY(WriteContents(path, old));
    TSettings settings = DefaultSettings;
    settings.DataFile = ShortText("/tv/week.zvd");
    TStoredFont font = SomeFont();
    // The ninth key: a line break would start a line of its own in the file.
    font.Name = "Cour\nier";
    QVERIFY(!SettingsFile(path.toStdString(), ShortText("ZORV")).WriteMain(settings, font));
    QCOMPARE(Contents(path), old);
}

void TestSettingsFile::otherSectionsAndUnknownLinesAreKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorv.INI"));
    QVERIFY(WriteContents(path, "; mine\r\n[Other]\r\nx=1\r\n[zorv]\r\nUnknown=5\r\nWndLeft=7\r\n\r\n"
                                "[Recording]\r\nRecorders=2\r\n"));
    const SettingsFile file(path.toStdString(), ShortText("ZORV"));
    QVERIFY(file.WriteMain(DefaultSettings, SomeFont()));
    QCOMPARE(Contents(path), QByteArray("; mine\r\n[Other]\r\nx=1\r\n[zorv]\r\nUnknown=5\r\nWndLeft=20\r\n"
                                        "DataFile=\r\nShowDuration=1\r\nShowToolBar=1\r\nShowHints=1\r\n"
                                        "WndTop=10\r\nWndHeight=400\r\nWndWidth=800\r\nFontName=Courier\r\n"
                                        "FontSize=11\r\nFontColor=8388608\r\nFontBold=1\r\nFontItalic=0\r\n"
                                        "\r\n[Recording]\r\nRecorders=2\r\n"));
    QCOMPARE(file.ReadRecorders(), 2);
}

// A program in a build folder keeps its settings beside it; an installed one (its help file in
// ../share/zorv/) keeps them in the user's configuration folder, even where it could write its own.
void TestSettingsFile::settingsFileLocation_data() {
    QTest::addColumn<QString>("program");
    // An @ stands for the temporary tree, whose path is not known until the test runs. A null
    // value means that the variable is not set at all.
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder") << "build/src/zorv" << QByteArray("@/cfg") << "build/src/zorv.INI";
    QTest::newRow("installed") << "usr/bin/zorv" << QByteArray("@/cfg") << "cfg/zorv/zorv.INI";
    QTest::newRow("installed, no XDG_CONFIG_HOME")
        << "usr/bin/zorv" << QByteArray() << "home/.config/zorv/zorv.INI";
    // Without an @ the value stays relative, and the result must be the same as with no variable.
    QTest::newRow("installed, relative XDG_CONFIG_HOME")
        << "usr/bin/zorv" << QByteArray("cfg") << "home/.config/zorv/zorv.INI";
    QTest::newRow("installed with an extension")
        << "usr/bin/zorv.bin" << QByteArray("@/cfg") << "cfg/zorv/zorv.INI";
}
void TestSettingsFile::settingsFileLocation() {
    QFETCH(QString, program);
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("build/src")));
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("usr/share/zorv")));
    QFile help(tree.filePath(QStringLiteral("usr/share/zorv/ZORV.HLP")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    // A build folder holds its help file beside the program, which does not make it an install.
    QVERIFY(QFile::copy(help.fileName(), tree.filePath(QStringLiteral("build/src/ZORV.HLP"))));

    // qgetenv gives a null array for a variable that is not set, which lets the restore below tell
    // unset from empty.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(tree.filePath(QStringLiteral("home"))));
    if (configHome.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", configHome.replace('@', QFile::encodeName(tree.path())));
    }
    const std::string iniFile = MakeIniFileName(QFile::encodeName(tree.filePath(program)).toStdString());
    // The environment is put back before the comparison, because a failing QCOMPARE returns at
    // once and would leave the changed values for later tests.
    qputenv("HOME", oldHome);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(QString::fromStdString(iniFile), tree.filePath(expected));
}

void TestSettingsFile::guideSourcesRoundTripAndNeverAPassword() {
    QTemporaryDir dir;
    const SettingsFile file(dir.filePath(QStringLiteral("zorv.INI")).toStdString(), ShortText("ZORV"));
    const std::vector<GuideSource> three = {{"tv_grab_fi", 3, true, 0},
                                            {"https://example.org/tv/guide.xml.gz", 7, false, 60},
                                            {"/srv/tv/guide.xml", 7, true, 0}};
    QVERIFY(file.WriteGuideSources(three));
    const auto same = [](const GuideSource& a, const GuideSource& b) {
        return a.Location == b.Location && a.Days == b.Days && a.Enabled == b.Enabled &&
               a.TimeLimit == b.TimeLimit;
    };
    std::vector<GuideSource> read = file.ReadGuideSources();
    QVERIFY(std::equal(read.begin(), read.end(), three.begin(), three.end(), same));
    // One removed: its keys go, so that a hand-edited Count cannot bring it back.
    QVERIFY(file.WriteGuideSources({three[0], three[2]}));
    const QByteArray written = Contents(QString::fromStdString(file.Path()));
    QVERIFY2(!written.contains("example.org"), written.constData());
    read = file.ReadGuideSources();
    QCOMPARE(read.size(), std::size_t(2));
    QVERIFY(same(read[1], three[2]));
    QVERIFY(!file.WriteGuideSources({{"https://me:secret@example.org/guide.xml", 7, true, 0}}));
    QCOMPARE(Contents(QString::fromStdString(file.Path())), written);
    // Days outside 1 to 30 read as the default.
    QVERIFY(WriteContents(QString::fromStdString(file.Path()),
                          "[Guide sources]\nCount=1\nSource1=tv_grab_fi\nDays1=99\nEnabled1=0\n"));
    read = file.ReadGuideSources();
    QCOMPARE(read.size(), std::size_t(1));
    QCOMPARE(read[0].Days, DefaultGuideDays);
    QVERIFY(!read[0].Enabled);
}

void TestSettingsFile::guideLayoutRoundTripLeavesTheRestOfTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorv.INI"));
    // The other sections as a user's editor left them: comments, CR LF, odd spacing, a key of a later
    // version in [Guide] itself.
    const QByteArray before = "; mine\r\n[ZORV]\r\nDataFile=/tv/week.zvd\r\n WndLeft = 7\r\n\r\n"
                              "[Guide]\r\nView=Grid\r\nWidth=1\r\n";
    const QByteArray after = "[Recording]\r\nRecorders=2\r\n; end\r\n";
    QVERIFY(WriteContents(path, before + after));
    const SettingsFile file(path.toStdString(), ShortText("ZORV"));
    const GuideWindowLayout layout{1200, 700, {250, 950}, {380, 120}, {0, 0, 0, 310, 0, 0, 0, 0}};
    QVERIFY(file.WriteGuideLayout(layout));
    const QByteArray written = Contents(path);
    QVERIFY2(written.startsWith(before.left(before.indexOf("Width=1"))), written.constData());
    QVERIFY2(written.endsWith(after), written.constData());
    QVERIFY2(written.contains("View=Grid\r\n"), written.constData());

    const GuideWindowLayout read = file.ReadGuideLayout();
    QCOMPARE(read.Width, layout.Width);
    QCOMPARE(read.Height, layout.Height);
    QCOMPARE(read.Splitter, layout.Splitter);
    QCOMPARE(read.DescriptionSplitter, layout.DescriptionSplitter);
    QCOMPARE(read.Columns, layout.Columns);
    // An empty list is written as an empty value and read back as none.
    QVERIFY(file.WriteGuideLayout({1200, 700, {}, {}, {}}));
    QVERIFY(file.ReadGuideLayout().Columns.empty());
    QVERIFY2(Contents(path).endsWith(after), Contents(path).constData());
}

void TestSettingsFile::guideLayoutBadValuesReadAsMissing_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns"); // how many column widths are taken
    QTest::newRow("good") << QByteArray("Width=800\nColumns=1,2,3") << 800 << 3;
    QTest::newRow("blanks around the numbers") << QByteArray("Width= 800 \nColumns= 1 , 2 ") << 800 << 2;
    QTest::newRow("not a number") << QByteArray("Width=wide\nColumns=1,x,3") << 0 << 0;
    QTest::newRow("negative") << QByteArray("Width=-800\nColumns=1,-2") << 0 << 0;
    QTest::newRow("too small and too large") << QByteArray("Width=99\nColumns=1,16385") << 0 << 0;
    QTest::newRow("beyond 32 bits") << QByteArray("Width=99999999999\nColumns=99999999999") << 0 << 0;
    QTest::newRow("an empty place in the list") << QByteArray("Width=16384\nColumns=1,,3") << 16384 << 0;
    QTest::newRow("a trailing comma") << QByteArray("Columns=1,2,") << 0 << 0;
    QTest::newRow("more numbers than any table has columns")
        << QByteArray("Columns=" + QByteArray("1,").repeated(64) + "1") << 0 << 0;
    QTest::newRow("missing") << QByteArray() << 0 << 0;
}

void TestSettingsFile::guideLayoutBadValuesReadAsMissing() {
    QFETCH(QByteArray, section);
    QFETCH(int, width);
    QFETCH(int, columns);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorv.INI"));
    QVERIFY(WriteContents(path, "[Guide]\nHeight=500\n" + section + "\n"));
    const GuideWindowLayout layout = SettingsFile(path.toStdString(), ShortText("ZORV")).ReadGuideLayout();
    QCOMPARE(layout.Width, width);
    QCOMPARE(layout.Height, 500);
    QCOMPARE(layout.Columns.size(), std::size_t(columns));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
