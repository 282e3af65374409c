// The data file named on the command line, the usage decision, and where the settings file lives for
// a program run from its build folder and for an installed one.

#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/commandline.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CommandLineAction)

class TestCommandLine : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        TakeShownMessages();
    }

    void argumentsDecideWhatHappens_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAction>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("minimized");
        const auto row = [](const char* name, QStringList operands, CommandLineAction action,
                            const char* file, bool minimized = false) {
            operands.prepend(QStringLiteral("/usr/bin/zorv"));
            QTest::newRow(name) << operands << action << QString::fromUtf8(file) << minimized;
        };
        using A = CommandLineAction;
        row("none", {}, A::Start, "");
        row("a file", {u"week.zvd"_s}, A::OpenFile, "week.zvd");
        row("a file with blanks", {u"/home/u/my week.zvd"_s}, A::OpenFile, "/home/u/my week.zvd");
        row("help", {u"--help"_s}, A::Help, "");
        row("short help", {u"-h"_s}, A::Help, "");
        row("help after a file", {u"week.zvd"_s, u"--help"_s}, A::Usage, "");
        row("help with more", {u"--help"_s, u"week.zvd"_s}, A::Usage, "");
        row("two files", {u"one"_s, u"two"_s}, A::Usage, "");
        row("an unknown option", {u"-x"_s}, A::Usage, "");
        row("an unknown long option", {u"--version"_s}, A::Usage, "");
        row("a lone dash", {u"-"_s}, A::Usage, "");
        row("an option before a file", {u"-x"_s, u"week.zvd"_s}, A::Usage, "");
        row("an empty name", {u""_s}, A::Usage, "");
        row("end of options alone", {u"--"_s}, A::Start, "");
        row("a file after end of options", {u"--"_s, u"week.zvd"_s}, A::OpenFile, "week.zvd");
        row("a dash file after end of options", {u"--"_s, u"-week.zvd"_s}, A::OpenFile, "-week.zvd");
        row("help after end of options is a file", {u"--"_s, u"--help"_s}, A::OpenFile, "--help");
        row("two files after end of options", {u"--"_s, u"a"_s, u"b"_s}, A::Usage, "");
        row("minimized", {u"--minimized"_s}, A::Start, "", true);
        row("minimized with a file", {u"--minimized"_s, u"week.zvd"_s}, A::OpenFile, "week.zvd", true);
        row("minimized, end of options, a file", {u"--minimized"_s, u"--"_s, u"-w.zvd"_s}, A::OpenFile,
            "-w.zvd", true);
        row("minimized after a file", {u"week.zvd"_s, u"--minimized"_s}, A::Usage, "");
        row("minimized twice", {u"--minimized"_s, u"--minimized"_s}, A::Usage, "");
        row("help when minimized", {u"--minimized"_s, u"--help"_s}, A::Usage, "");
    }
    void argumentsDecideWhatHappens() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAction, action);
        QFETCH(QString, file);
        QFETCH(bool, minimized);
        const CommandLine decided = ParseCommandLine(arguments);
        QCOMPARE(decided.Action, action);
        QCOMPARE(decided.File, file);
        if (decided.Action != CommandLineAction::Usage) {
            QCOMPARE(decided.Minimized, minimized);
        }
    }

    void usageTextIsShort() {
        const QStringList lines = QString::fromUtf8(UsageText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QStringLiteral("usage: zorv [--minimized] [FILE.zvd]"));
        QCOMPARE(lines.at(3),
                 QStringLiteral("usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]"));
        QVERIFY(lines.at(5).startsWith(QStringLiteral("usage: zorv --import-xmltv GUIDE ")));
    }

    // A relative name is taken from the folder the program was started in, and kept absolute, so the
    // settings remember a path that works from anywhere.
    void aNamedFileIsOpenedWithItsAbsolutePath() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("week.zvd"), LineB + "\r\n" + LineA + "\r\n");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_f.Dir.path()));
        w.OpenCommandLineFile(QStringLiteral("week.zvd"));
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(m_f.Lines(), (QStringList{QString::fromLatin1(LineA), QString::fromLatin1(LineB)}));
        const QString path = m_f.Path(QStringLiteral("week.zvd"));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QCOMPARE(w.StatusFilename->text(), path);
        QVERIFY(!w.Modified());
        // The commands follow the loaded list.
        QVERIFY(w.BtnFilePrint->isEnabled());
    }

    // Unsaved changes are not dropped without a question; Cancel keeps them.
    void unsavedChangesAreAskedAboutFirst() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        m_f.WriteFile(QStringLiteral("week.zvd"), LineA + "\r\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineC));
        w.MnuEditPasteClick();
        QVERIFY(w.Modified());

        QueueMessageAnswer(MsgAnswer::Cancel);
        w.OpenCommandLineFile(m_f.Path(QStringLiteral("week.zvd")));
        QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Text, QStringLiteral("Save changes?"));
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineC)});
        QCOMPARE(w.Settings().DataFile.Length(), 0);

        QueueMessageAnswer(MsgAnswer::No);
        w.OpenCommandLineFile(m_f.Path(QStringLiteral("week.zvd")));
        shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineA)});
        QVERIFY(!w.Modified());
    }

    void aMissingFileIsReportedAndTheWindowStaysUsable() {
        m_f.Open();
        TMainWnd& w = *m_f.Wnd;
        const QString path = m_f.Path(QStringLiteral("gone.zvd"));
        QueueMessageAnswer(MsgAnswer::Ok);
        w.OpenCommandLineFile(path);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Zorv"));
        QCOMPARE(shown.first().Text, QStringLiteral("Cannot open file ") + path + QLatin1Char('.'));
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), path);
        QCOMPARE(w.Entries().Count(), 0);

        // Usable: a paste from the keyboard adds the entry, and a save creates the named file.
        QGuiApplication::clipboard()->setText(QStringLiteral("ZORV16") + QString::fromLatin1(LineB));
        QTest::keyClick(w.ListBox, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineB)});
        QTest::keyClick(w.ListBox, Qt::Key_F2);
        QVERIFY(TakeShownMessages().isEmpty());
        QCOMPARE(m_f.ReadFile(QStringLiteral("gone.zvd")), LineB + "\r\n");
    }

    // The same refusal as the Open dialog's: a path is never cut.
    void aPathLongerThanTheProgramKeepsIsRefused() {
        m_f.OpenWith(LineA + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        const QString longPath = m_f.Path(QString(256, QLatin1Char('n')) + QStringLiteral(".zvd"));
        QueueMessageAnswer(MsgAnswer::Ok);
        w.OpenCommandLineFile(longPath);
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().Title, QStringLiteral("Error"));
        QCOMPARE(shown.first().Text, QStringLiteral("The file name is longer than 255 bytes:\r") + longPath);
        QCOMPARE(QString::fromStdString(w.Settings().DataFile.Str()), m_f.Path(QStringLiteral("week.zvd")));
        QCOMPARE(m_f.Lines(), QStringList{QString::fromLatin1(LineA)});
    }

    // A program in a build folder keeps its settings beside it; an installed one (its help file in
    // ../share/zorv/) keeps them in the user's configuration folder, even where it could write its own.
    void settingsFileLocation_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build folder") << "build/src/zorv" << QByteArray("@/cfg") << "build/src/zorv.INI";
        QTest::newRow("installed") << "usr/bin/zorv" << QByteArray("@/cfg") << "cfg/zorv/zorv.INI";
        QTest::newRow("installed, no XDG_CONFIG_HOME")
            << "usr/bin/zorv" << QByteArray() << "home/.config/zorv/zorv.INI";
        QTest::newRow("installed, relative XDG_CONFIG_HOME")
            << "usr/bin/zorv" << QByteArray("cfg") << "home/.config/zorv/zorv.INI";
        QTest::newRow("installed with an extension")
            << "usr/bin/zorv.bin" << QByteArray("@/cfg") << "cfg/zorv/zorv.INI";
    }
    void settingsFileLocation() {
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

        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(tree.filePath(QStringLiteral("home"))));
        if (configHome.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", configHome.replace('@', QFile::encodeName(tree.path())));
        }
        const std::string iniFile = MakeIniFileName(QFile::encodeName(tree.filePath(program)).toStdString());
        qputenv("HOME", oldHome);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(QString::fromStdString(iniFile), tree.filePath(expected));
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
