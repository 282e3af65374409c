// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what the arguments ask for, the option an error names, and the commands that
// run without a window with their options.

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "batch/commandline.h"
#include "zorvversion.h"

using namespace Qt::StringLiterals;

// Checks the command line on two levels. Most tests hand argument lists to ParseCommandLine and
// compare the CommandLine it returns: the action, the file, the flags, the operands and the error
// text. The last one starts the built program with a single argument and compares its output,
// error output and exit status, so it needs ZORV_BUILD_DIR to name the build folder. Test
// functions ending in _data fill the table for the function of the same name, which then runs once
// for each row.
Q_DECLARE_METATYPE(CommandLineAction)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void argumentsDecideWhatHappens_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAction>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("newInstance");
        // Puts a program path in front, since the parser is given the whole argument list, program
        // name included. The two flags default to false, so a row names them only where an option
        // sets them.
        const auto row = [](const char* name, QStringList operands, CommandLineAction action,
                            const char* file, bool minimized = false, bool newInstance = false) {
            operands.prepend(QStringLiteral("/usr/bin/zorv"));
            QTest::newRow(name) << operands << action << QString::fromUtf8(file) << minimized << newInstance;
        };
        using A = CommandLineAction;
        row("none", {}, A::Start, "");
        row("a file", {u"week.zvd"_s}, A::OpenFile, "week.zvd");
        row("a file with blanks", {u"/home/u/my week.zvd"_s}, A::OpenFile, "/home/u/my week.zvd");
        row("help", {u"--help"_s}, A::Help, "");
        row("short help", {u"-h"_s}, A::Help, "");
        // Help and version count only as the sole argument: with a file on either side, or after
        // --minimized, the result is Usage.
        row("help after a file", {u"week.zvd"_s, u"--help"_s}, A::Usage, "");
        row("help with more", {u"--help"_s, u"week.zvd"_s}, A::Usage, "");
        row("two files", {u"one"_s, u"two"_s}, A::Usage, "");
        row("an unknown option", {u"-x"_s}, A::Usage, "");
        row("version", {u"--version"_s}, A::Version, "");
        row("short version", {u"-v"_s}, A::Version, "");
        row("version with a file", {u"--version"_s, u"week.zvd"_s}, A::Usage, "");
        row("an unknown long option", {u"--verbose"_s}, A::Usage, "");
        // A lone dash, which many programs read as standard input, is refused here.
        row("a lone dash", {u"-"_s}, A::Usage, "");
        row("an option before a file", {u"-x"_s, u"week.zvd"_s}, A::Usage, "");
        // An empty argument is not a file name: it must not end as OpenFile with an empty File,
        // nor as a plain Start.
        row("an empty name", {u""_s}, A::Usage, "");
        row("end of options alone", {u"--"_s}, A::Start, "");
        // After "--" a leading dash no longer makes an option, so "-week.zvd" and even "--help"
        // are file names. The "--" itself is not counted as a file, but two names after it are
        // still one too many.
        row("a file after end of options", {u"--"_s, u"week.zvd"_s}, A::OpenFile, "week.zvd");
        row("a dash file after end of options", {u"--"_s, u"-week.zvd"_s}, A::OpenFile, "-week.zvd");
        row("help after end of options is a file", {u"--"_s, u"--help"_s}, A::OpenFile, "--help");
        row("two files after end of options", {u"--"_s, u"a"_s, u"b"_s}, A::Usage, "");
        row("minimized", {u"--minimized"_s}, A::Start, "", true);
        row("minimized with a file", {u"--minimized"_s, u"week.zvd"_s}, A::OpenFile, "week.zvd", true);
        row("minimized, end of options, a file", {u"--minimized"_s, u"--"_s, u"-w.zvd"_s}, A::OpenFile,
            "-w.zvd", true);
        // The window's options must stand before the file and may be given once; the same two
        // refusals are checked for --new-instance below.
        row("minimized after a file", {u"week.zvd"_s, u"--minimized"_s}, A::Usage, "");
        row("minimized twice", {u"--minimized"_s, u"--minimized"_s}, A::Usage, "");
        row("help when minimized", {u"--minimized"_s, u"--help"_s}, A::Usage, "");
        row("a new instance", {u"--new-instance"_s}, A::Start, "", false, true);
        row("a new instance, minimized, on a file", {u"--new-instance"_s, u"--minimized"_s, u"week.zvd"_s},
            A::OpenFile, "week.zvd", true, true);
        row("a new instance twice", {u"--new-instance"_s, u"--new-instance"_s}, A::Usage, "");
        row("a new instance after a file", {u"week.zvd"_s, u"--new-instance"_s}, A::Usage, "");
    }
    void argumentsDecideWhatHappens() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAction, action);
        QFETCH(QString, file);
        QFETCH(bool, minimized);
        QFETCH(bool, newInstance);
        const CommandLine decided = ParseCommandLine(arguments);
        QCOMPARE(decided.Action, action);
        // Compared for refused lines too: "one two" must leave File empty and not keep "one".
        QCOMPARE(decided.File, file);
        // On a refused line the flags mean nothing. "--minimized --minimized" may have set
        // Minimized before the second one was refused, while its row carries the default false.
        if (decided.Action != CommandLineAction::Usage) {
            QCOMPARE(decided.Minimized, minimized);
            QCOMPARE(decided.NewInstance, newInstance);
        }
    }

    void usageTextIsShort() {
        const QStringList lines = QString::fromUtf8(UsageText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.first(), QStringLiteral("usage: zorv [--minimized] [--new-instance] [FILE.zvd]"));
        QCOMPARE(lines.at(4),
                 QStringLiteral("usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]"));
        QVERIFY(lines.at(6).startsWith(QStringLiteral("usage: zorv --import-xmltv GUIDE ")));
        QCOMPARE(lines.at(9), QStringLiteral("usage: zorv --import-xmltv GUIDE --rules FILE.zvd"));
        QCOMPARE(lines.at(11), QStringLiteral("usage: zorv --delete-before DATE FILE.zvd [--keep-marked]"));
        QCOMPARE(lines.at(13),
                 QStringLiteral("usage: zorv --update-guides FILE.zvd [--source URL|PATH|tv_grab_NAME]..."));
        QCOMPARE(lines.at(15), QStringLiteral("usage: zorv --publish-caldav FILE.zvd [URL]"));
    }

    void anUnknownOptionIsNamed_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("windowSystem");
        QTest::newRow("window") << QStringList{u"-x"_s} << u"unknown option -x"_s << true;
        QTest::newRow("window, long")
            << QStringList{u"--verbose=2"_s} << u"unknown option --verbose"_s << false;
        QTest::newRow("export") << QStringList{u"--export-ics"_s, u"a.zvd"_s, u"b.ics"_s, u"--all"_s}
                                << u"unknown option --all"_s << false;
        QTest::newRow("import") << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"--force"_s, u"a.zvd"_s}
                                << u"unknown option --force"_s << false;
        QTest::newRow("an option of the other command")
            << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"--from-today"_s, u"a.zvd"_s}
            << u"unknown option --from-today"_s << false;
        QTest::newRow("publish") << QStringList{u"--publish-caldav"_s, u"a.zvd"_s, u"--password=x"_s}
                                 << u"unknown option --password"_s << false;
        QTest::newRow("a value missing")
            << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"a.zvd"_s, u"--title"_s}
            << u"--title needs a value"_s << false;
        QTest::newRow("a wrong mark")
            << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"--mark"_s, u"x"_s, u"a.zvd"_s}
            << u"--mark takes +, - or ?"_s << false;
        QTest::newRow("rules with a title")
            << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"--title"_s, u"x"_s, u"a.zvd"_s, u"--rules"_s}
            << u"--rules cannot go with --title, --channel or --mark"_s << false;
        QTest::newRow("rules with a mark")
            << QStringList{u"--import-xmltv"_s, u"g.xml"_s, u"--rules"_s, u"--mark"_s, u"+"_s, u"a.zvd"_s}
            << u"--rules cannot go with --title, --channel or --mark"_s << false;
    }
    void anUnknownOptionIsNamed() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(bool, windowSystem);
        arguments.prepend(u"zorv"_s);
        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.Action, CommandLineAction::Usage);
        QCOMPARE(line.Error, error);
        // Only the window's start may carry the window system's own options.
        QCOMPARE(line.UnknownOption, windowSystem);
    }

    void batchCommandsTakeTheirOptionsAnywhere() {
        // One option stands before the operands and one after them. Operands must hold just the
        // two files, in the order given, since the first is read and the second written.
        CommandLine line = ParseCommandLine(
            {u"zorv"_s, u"--export-ics"_s, u"--record-only"_s, u"a.zvd"_s, u"b.ics"_s, u"--from-today"_s});
        QCOMPARE(line.Action, CommandLineAction::ExportIcs);
        QCOMPARE(line.Operands, (QStringList{u"a.zvd"_s, u"b.ics"_s}));
        QVERIFY(line.Export.FromToday && line.Export.RecordOnly);

        // --title is given twice and both values are kept in order, while "--" lets "-week.zvd"
        // through as the second operand.
        line = ParseCommandLine({u"zorv"_s, u"--import-xmltv"_s, u"g.xml"_s, u"--title"_s, u"sky"_s,
                                 u"--channel"_s, u"bbc4"_s, u"--title"_s, u"proms"_s, u"--mark"_s, u"+"_s,
                                 u"--"_s, u"-week.zvd"_s});
        QCOMPARE(line.Action, CommandLineAction::ImportXmltv);
        QCOMPARE(line.Operands, (QStringList{u"g.xml"_s, u"-week.zvd"_s}));
        QCOMPARE(line.Titles, (QStringList{u"sky"_s, u"proms"_s}));
        QCOMPARE(line.Channels, QStringList{u"bbc4"_s});
        QCOMPARE(line.Mark, '+');
        // The import leaves the export's options at their defaults.
        QVERIFY(!line.Export.FromToday);
    }

    // The program itself, with no display to be had: what it prints and its exit status.
    void theProgramAnswersWithoutADisplay_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << u"--version"_s << 0 << QStringLiteral("zorv " ZORV_VERSION "\n")
                                 << QString();
        QTest::newRow("help") << u"--help"_s << 0 << QString::fromUtf8(UsageText) << QString();
        QTest::newRow("unknown") << u"--bogus"_s << 2 << QString()
                                 << u"zorv: unknown option --bogus\n"_s + QString::fromUtf8(UsageText);
    }
    void theProgramAnswersWithoutADisplay() {
        QFETCH(QString, argument);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString program = qEnvironmentVariable("ZORV_BUILD_DIR") + u"/src/zorv"_s;
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {argument});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), out);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    }
};

// Runs the tests under a QCoreApplication, so the test needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
