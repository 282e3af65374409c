// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: defaults, the values as the old program read them, and the round trip.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/messagebox.h"
#include "support/failure.h"
#include "ui/session/settings.h"

#include "../support/wholefile.h"

class TestSettings : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests of the run, so the extra files some of them make have names
    // of their own.
    QTemporaryDir m_dir;
    // The empty path is only a placeholder until init() gives the real one, which needs m_dir.
    SettingsFile m_file{std::string(), ShortText("ZORV")};

    void WriteIni(const QByteArray& body) {
        QVERIFY(WriteContents(QString::fromStdString(m_file.Path()), "[ZORV]\n" + body));
    }
    QByteArray ReadIni() { return Contents(QString::fromStdString(m_file.Path())); }

private slots:
    void init() {
        ClearMessageAnswers();
        m_file = SettingsFile(m_dir.filePath(QStringLiteral("zorv.INI")).toStdString(), ShortText("ZORV"));
        QFile::remove(QString::fromStdString(m_file.Path()));
    }

    void missingFileKeepsTheDefaults() {
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        // The underline is set beforehand to show that loading also sets the font style when there
        // is no file: it has to be off afterwards.
        font.Font.setUnderline(true);
        LoadSettings(m_file, settings, font);
        QCOMPARE(settings.DataFile.Length(), 0);
        QVERIFY(settings.ShowDuration && settings.ShowToolBar && settings.ShowHints);
        QCOMPARE(settings.WndLeft, 20);
        QCOMPARE(settings.WndTop, 10);
        QCOMPARE(settings.WndHeight, 400);
        QCOMPARE(settings.WndWidth, 800);
        QCOMPARE(font.Font.family(), QStringLiteral("Courier"));
        QCOMPARE(font.Font.pointSize(), 11);
        QCOMPARE(font.Color, QColor(0, 0, 128));
        QVERIFY(!font.Font.bold() && !font.Font.italic() && !font.Font.underline());
    }

    // Each row is one run of the test below: a line for the file, the field to look at and the
    // number expected in it.
    void valuesAreReadAsTheOldProgramDid_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes is not true") << QByteArray("ShowHints=yes") << "ShowHints" << 0;
        QTest::newRow("true is not true") << QByteArray("ShowHints=true") << "ShowHints" << 0;
        QTest::newRow("only 1 is true") << QByteArray("ShowToolBar=1") << "ShowToolBar" << 1;
        // A key with nothing after "=" counts as missing, so the width stays at its default of
        // 800.
        QTest::newRow("empty keeps default") << QByteArray("WndWidth=") << "WndWidth" << 800;
        QTest::newRow("negative") << QByteArray("WndTop=-5") << "WndTop" << -5;
        // "$" starts a hexadecimal number: 1E is 16 + 14 = 30.
        QTest::newRow("hexadecimal") << QByteArray("WndLeft=$1E") << "WndLeft" << 30;
        QTest::newRow("blanks and plus") << QByteArray("WndLeft=  +31") << "WndLeft" << 31;
        // Only the low 16 bits are kept: 70000 - 65536 = 4464. Such a value is cut without an
        // error, unlike one that does not fit 32 bits.
        QTest::newRow("low 16 bits") << QByteArray("WndHeight=70000") << "WndHeight" << 4464;
        QTest::newRow("font size") << QByteArray("FontSize=14") << "FontSize" << 14;
        // In the file red is the lowest byte, so 255 is pure red. The comparison below puts red in
        // the highest of the three bytes, which makes 0xFF0000.
        QTest::newRow("colour number") << QByteArray("FontColor=255") << "FontColor" << 0xFF0000;
    }
    void valuesAreReadAsTheOldProgramDid() {
        QFETCH(QByteArray, line);
        QFETCH(QString, field);
        QFETCH(int, expected);
        WriteIni(line + "\n");
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        LoadSettings(m_file, settings, font);
        // The flags and numbers are all brought to int under their names, so that one comparison
        // serves every row.
        const QMap<QString, int> fields = {
            {QStringLiteral("ShowHints"), settings.ShowHints},
            {QStringLiteral("ShowToolBar"), settings.ShowToolBar},
            {QStringLiteral("WndWidth"), settings.WndWidth},
            {QStringLiteral("WndTop"), settings.WndTop},
            {QStringLiteral("WndLeft"), settings.WndLeft},
            {QStringLiteral("WndHeight"), settings.WndHeight},
            {QStringLiteral("FontSize"), font.Font.pointSize()},
            // As 0xBBGGRR read back from the colour: red 255 shows in the lowest byte's place.
            {QStringLiteral("FontColor"),
             (font.Color.red() << 16) | (font.Color.green() << 8) | font.Color.blue()},
        };
        QCOMPARE(fields.value(field), expected);
    }

    void aBadIntegerEndsTheLoadAtItsKey() {
        WriteIni("ShowDuration=0\nWndLeft=3O\nWndTop=77\nFontBold=1\n");
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        font.Font.setUnderline(true);
        try {
            LoadSettings(m_file, settings, font);
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()),
                     QStringLiteral("'3O' is not a valid integer value for WndLeft in ") +
                         QString::fromStdString(m_file.Path()));
        }
        QVERIFY(!settings.ShowDuration);
        QCOMPARE(settings.WndLeft, 20);
        QCOMPARE(settings.WndTop, 10);
        // The style step did not run either.
        QVERIFY(font.Font.underline());
        QVERIFY(!font.Font.bold());
    }

    // The font dialog's sizes are taken; any other size keeps the list's and is said, except the 0
    // that a missing key reads as.
    void aFontSizeOutsideTheDialogsSizesIsSaid_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("said");
        QTest::newRow("smallest") << QByteArray("1") << 1 << false;
        QTest::newRow("largest") << QByteArray("999") << 999 << false;
        QTest::newRow("one more") << QByteArray("1000") << 11 << true;
        QTest::newRow("the largest the file holds") << QByteArray("32767") << 11 << true;
        QTest::newRow("negative") << QByteArray("-4") << 11 << true;
        QTest::newRow("zero") << QByteArray("0") << 11 << false;
    }
    void aFontSizeOutsideTheDialogsSizesIsSaid() {
        QFETCH(QByteArray, value);
        QFETCH(int, size);
        QFETCH(bool, said);
        WriteIni("FontSize=" + value + "\n");
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        const QString notice = LoadSettings(m_file, settings, font);
        QCOMPARE(font.Font.pointSize(), size);
        QCOMPARE(notice, said ? QStringLiteral("FontSize=") + QString::fromLatin1(value) +
                                    QStringLiteral(" in ") + QString::fromStdString(m_file.Path()) +
                                    QStringLiteral(" is not a size from 1 to 999: the list keeps 11 points.")
                              : QString());
    }

    // The limits here are those of the 32-bit number, checked before any cut to 16 bits.
    // 2147483648 is 2^31, one more than the largest signed value, and $100000000 is 2^32, which
    // needs a ninth hexadecimal digit.
    void integersOutsideThirtyTwoBitsAreInvalid_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("too large") << QByteArray("2147483648");
        QTest::newRow("no digits") << QByteArray("-");
        QTest::newRow("hex without digits") << QByteArray("$");
        QTest::newRow("letter after digits") << QByteArray("12x");
        QTest::newRow("hex too long") << QByteArray("$100000000");
    }
    void integersOutsideThirtyTwoBitsAreInvalid() {
        QFETCH(QByteArray, value);
        WriteIni("WndWidth=" + value + "\n");
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        QVERIFY_THROWS_EXCEPTION(Failure, LoadSettings(m_file, settings, font));
    }

    void dataFilePathsAreNeverCut() {
        // 5 characters in front, 91 letters and 4 for the ending make the 100 that the next line
        // confirms.
        const QByteArray hundred = "/tmp/" + QByteArray(91, 'a') + ".ZVD";
        QCOMPARE(hundred.size(), 100);
        WriteIni("DataFile=" + hundred + "\n");
        TSettings settings = DefaultSettings;
        TListFont font = DefaultListFont();
        LoadSettings(m_file, settings, font);
        QCOMPARE(QByteArray::fromStdString(settings.DataFile.Str()), hundred);

        // A value longer than the old reader could see is no path of ours: there is no file to load.
        WriteIni("DataFile=/" + QByteArray(300, 'b') + "\n");
        // Reset first, because the load before has left the path of 100 characters in DataFile.
        settings = DefaultSettings;
        LoadSettings(m_file, settings, font);
        QCOMPARE(settings.DataFile.Length(), 0);
    }

    void roundTripWritesThirteenKeysInOrder() {
        TSettings settings = DefaultSettings;
        settings.DataFile = ShortText("/home/u/tv/week.zvd");
        settings.ShowToolBar = false;
        settings.WndTop = -5;
        TListFont font = DefaultListFont();
        font.Font.setBold(true);
        font.Font.setItalic(true);
        // Underline has no key in the file. It is set here to show that it is neither saved nor
        // found after loading, unlike bold and italic.
        font.Font.setUnderline(true);
        QVERIFY(SaveSettings(m_file, settings, font, nullptr));
        // The order of the keys is part of what is checked. FontColor is 128 * 65536 = 8388608:
        // the blue 128 of the default colour stands in the highest of the three bytes.
        QCOMPARE(ReadIni(), QByteArray("[ZORV]\nDataFile=/home/u/tv/week.zvd\nShowDuration=1\nShowToolBar=0\n"
                                       "ShowHints=1\nWndLeft=20\nWndTop=-5\nWndHeight=400\nWndWidth=800\n"
                                       "FontName=Courier\nFontSize=11\nFontColor=8388608\nFontBold=1\n"
                                       "FontItalic=1\n"));

        // A second pair starting from the defaults, so that what differs from them can only have
        // come out of the file.
        TSettings loaded = DefaultSettings;
        TListFont loadedFont = DefaultListFont();
        LoadSettings(m_file, loaded, loadedFont);
        QCOMPARE(loaded.DataFile, settings.DataFile);
        QVERIFY(!loaded.ShowToolBar);
        QCOMPARE(loaded.WndTop, -5);
        QVERIFY(loadedFont.Font.bold() && loadedFont.Font.italic() && !loadedFont.Font.underline());
        QCOMPARE(loadedFont.Color, QColor(0, 0, 128));
    }

    void aFailedWriteIsReportedOnce() {
        // A folder that cannot be made: its parent is a file.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_file =
            SettingsFile(m_dir.filePath(QStringLiteral("blocker/zorv.INI")).toStdString(), ShortText("ZORV"));
        QueueMessageAnswer(MsgAnswer::Ok);
        QVERIFY(!SaveSettings(m_file, DefaultSettings, DefaultListFont(), nullptr));
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Text, QStringLiteral("Error writing ") +
                                         QString::fromStdString(m_file.Path()) + QLatin1Char('\r') +
                                         QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    }

    void aRefusedFileSaysWhy() {
        // A named pipe where the settings file belongs is neither waited on nor written.
        const std::string pipe = m_dir.filePath(QStringLiteral("pipe.INI")).toStdString();
        // Opening a pipe for writing normally blocks until someone reads from it, so the kind of
        // file has to be recognised before an ordinary open.
        QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
        m_file = SettingsFile(pipe, ShortText("ZORV"));
        QueueMessageAnswer(MsgAnswer::Ok);
        QVERIFY(!SaveSettings(m_file, DefaultSettings, DefaultListFont(), nullptr));
        QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        // The reason follows the path after a "\r", which separates the two parts of the message.
        QCOMPARE(shown.first().Text, QStringLiteral("Error writing ") + QString::fromStdString(pipe) +
                                         QStringLiteral("\ris not a regular file"));
        if (::geteuid() != 0) {
            return; // another user's link takes root to make
        }
        // Another user's link in a sticky folder that every user may write to.
        const QString shared = m_dir.filePath(QStringLiteral("shared"));
        // 01777 lets every user write, while the sticky bit keeps them from removing each other's
        // files, as is usual for /tmp.
        QVERIFY(QDir().mkpath(shared) && ::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QByteArray link = QFile::encodeName(shared + QStringLiteral("/zorv.INI"));
        const QByteArray target = QFile::encodeName(m_dir.filePath(QStringLiteral("root-only.INI")));
        // The target does not exist. Writing through the link would create it, which the last
        // check of this test looks for.
        QVERIFY(::symlink(target.constData(), link.constData()) == 0);
        // lchown changes the link itself, where chown would follow it. 4242 needs no account
        // behind it, and -1 leaves the group as it is.
        QVERIFY(::lchown(link.constData(), 4242, static_cast<gid_t>(-1)) == 0);
        m_file = SettingsFile(link.toStdString(), ShortText("ZORV"));
        QueueMessageAnswer(MsgAnswer::Ok);
        QVERIFY(!SaveSettings(m_file, DefaultSettings, DefaultListFont(), nullptr));
        shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Text, QStringLiteral("Error writing ") + QFile::decodeName(link) +
                                         QStringLiteral("\ra link another user made in the shared folder ") +
                                         shared);
        QVERIFY(!QFile::exists(QFile::decodeName(target)));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
