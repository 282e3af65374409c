// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/commandline.h"

#include <QCommandLineParser>
#include <optional>

const char UsageText[] =
    "usage: zorv [--minimized] [--new-instance] [FILE.zvd]\n"
    "Starts Zorv and opens the data file FILE.zvd, or the file last open when none is named.\n"
    "--minimized starts with the window iconified, as the start at log-in does.\n"
    "A Zorv that has the file open already shows its window instead; --new-instance starts one more.\n"
    "usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]\n"
    "Writes the entries of FILE.zvd to the calendar file OUT.ics (iCalendar) without a window.\n"
    "usage: zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd\n"
    "Adds the programmes of an XMLTV guide whose title contains a TEXT and whose channel id is an ID\n"
    "(all when none is given) to FILE.zvd and its channel file, without a window.\n"
    "usage: zorv --import-xmltv GUIDE --rules FILE.zvd\n"
    "Adds what the enabled watch rules of FILE.zvr, beside FILE.zvd, take from the guide instead.\n"
    "usage: zorv --delete-before DATE FILE.zvd [--keep-marked]\n"
    "Deletes the entries of FILE.zvd ending before DATE (yyyy-mm-dd or today; --keep-marked keeps +).\n"
    "usage: zorv --update-guides FILE.zvd [--source URL|PATH|tv_grab_NAME]...\n"
    "Fetches the saved guide sources and those given, then adds what the watch rules of FILE.zvr take.\n"
    "usage: zorv --publish-caldav FILE.zvd [URL]\n"
    "Publishes FILE.zvd to its calendar server, or to the CalDAV collection URL (https://user@host/path/).\n";

using namespace Qt::StringLiterals;

namespace {

// The command parsers show these short texts on an error instead of the whole UsageText, so a
// changed option has to be written in both places.
const char ExportUsage[] = "usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]\n";
const char ImportUsage[] =
    "usage: zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd\n"
    "       zorv --import-xmltv GUIDE --rules FILE.zvd\n";

const char DeleteUsage[] = "usage: zorv --delete-before DATE FILE.zvd [--keep-marked]\n";
const char UpdateUsage[] = "usage: zorv --update-guides FILE.zvd [--source URL|PATH|tv_grab_NAME]...\n";

const char PublishUsage[] = "usage: zorv --publish-caldav FILE.zvd [URL]\n";

const QString EndOfOptions = QStringLiteral("--");

CommandLine Asking(CommandLineAction action) {
    CommandLine line;
    line.Action = action;
    return line;
}

// The pointer is stored, not the text, so usage must outlive the result; the callers here pass
// constant arrays.
CommandLine UsageError(const char* usage, const QString& error = {}) {
    CommandLine line = Asking(CommandLineAction::Usage);
    line.Usage = usage;
    line.Error = error;
    return line;
}

// The argument as given that named an option the parser did not know ("--force" for "force").
QString UnknownArgument(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        if (argument == EndOfOptions) {
            break;
        }
        // With "--force=1" two characters go, leaving "force=1", then "force"; the text returned
        // is "--force", as the user typed it but without the value.
        QString stripped = argument.startsWith(EndOfOptions) ? argument.mid(2) : argument.mid(1);
        stripped = stripped.section(QLatin1Char('='), 0, 0);
        // The dash has to be tested as well, because the first character was cut off whatever it
        // was: a file named "xforce" would otherwise match "force".
        if (argument.startsWith(QLatin1Char('-')) && stripped == name) {
            return argument.section(QLatin1Char('='), 0, 0);
        }
    }
    return name;
}

// Parses arguments (the program's name first) with the options given, so that "-name" and "--name"
// are the same option. On failure the result is a usage error: an unknown option or a missing value.
std::optional<CommandLine> Parse(QCommandLineParser& parser, const QStringList& arguments,
                                 const char* usage) {
    // Qt's default would take "-mark" apart into the short options m, a, r and k.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An empty result means success; what was found stays in parser, where the caller asks for it.
    if (parser.parse(arguments)) {
        return std::nullopt;
    }
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // mid(1) skips the program's name, which is no option.
        return UsageError(usage, QStringLiteral("unknown option ") +
                                     UnknownArgument(arguments.mid(1), unknown.first()));
    }
    // The only other failure: the last argument is an option that takes a value.
    return UsageError(usage, arguments.last() + QStringLiteral(" needs a value"));
}

CommandLine ParseExport(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption fromToday(QStringLiteral("from-today"));
    const QCommandLineOption recordOnly(QStringLiteral("record-only"));
    parser.addOptions({fromToday, recordOnly});
    if (auto error = Parse(parser, arguments, ExportUsage)) {
        return *error;
    }
    CommandLine line = Asking(CommandLineAction::ExportIcs);
    line.Operands = parser.positionalArguments();
    // A null QString equals an empty one, so an argument given as "" is refused here too.
    if (line.Operands.size() != 2 || line.Operands.contains(QString())) {
        return UsageError(ExportUsage);
    }
    line.Export.FromToday = parser.isSet(fromToday);
    line.Export.RecordOnly = parser.isSet(recordOnly);
    return line;
}

CommandLine ParseImport(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption channel(QStringLiteral("channel"), QString(), QStringLiteral("ID"));
    const QCommandLineOption mark(QStringLiteral("mark"), QString(), QStringLiteral("MARK"));
    const QCommandLineOption rules(QStringLiteral("rules"));
    parser.addOptions({title, channel, mark, rules});
    if (auto error = Parse(parser, arguments, ImportUsage)) {
        return *error;
    }
    CommandLine line = Asking(CommandLineAction::ImportXmltv);
    line.Titles = parser.values(title);
    line.Channels = parser.values(channel);
    // Each --mark is checked and the last one wins: "--mark + --mark -" leaves '-'. Without the
    // option the loop does not run and Mark keeps its default '?'.
    for (const QString& value : parser.values(mark)) {
        if (value != QStringLiteral("+") && value != QStringLiteral("-") && value != QStringLiteral("?")) {
            return UsageError(ImportUsage, QStringLiteral("--mark takes +, - or ?"));
        }
        line.Mark = value.at(0).toLatin1();
    }
    // The rules choose the programmes and give their marks.
    line.Rules = parser.isSet(rules);
    // --rules takes no value, so in "--rules FILE.zvd" the file is still counted as an operand
    // below.
    if (line.Rules && (parser.isSet(title) || parser.isSet(channel) || parser.isSet(mark))) {
        return UsageError(ImportUsage, QStringLiteral("--rules cannot go with --title, --channel or --mark"));
    }
    line.Operands = parser.positionalArguments();
    if (line.Operands.size() != 2 || line.Operands.contains(QString())) {
        return UsageError(ImportUsage, QStringLiteral("a guide and a data file are needed"));
    }
    return line;
}

CommandLine ParseDeleteBefore(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption keepMarked(QStringLiteral("keep-marked"));
    parser.addOption(keepMarked);
    if (auto error = Parse(parser, arguments, DeleteUsage)) {
        return *error;
    }
    CommandLine line = Asking(CommandLineAction::DeleteBefore);
    // The date is passed on as text. RunDeleteBefore decides whether it is one, so a wrong date
    // ends with status 1 and its own message, not with the usage and status 2.
    line.Operands = parser.positionalArguments();
    if (line.Operands.size() != 2 || line.Operands.contains(QString())) {
        return UsageError(DeleteUsage, QStringLiteral("a date and a data file are needed"));
    }
    line.KeepMarked = parser.isSet(keepMarked);
    return line;
}

CommandLine ParseUpdateGuides(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption source(QStringLiteral("source"), QString(), QStringLiteral("SOURCE"));
    parser.addOption(source);
    if (auto error = Parse(parser, arguments, UpdateUsage)) {
        return *error;
    }
    CommandLine line = Asking(CommandLineAction::UpdateGuides);
    line.Operands = parser.positionalArguments();
    if (line.Operands.size() != 1 || line.Operands.contains(QString())) {
        return UsageError(UpdateUsage, QStringLiteral("one data file is needed"));
    }
    line.Sources = parser.values(source);
    if (line.Sources.contains(QString())) {
        return UsageError(UpdateUsage, QStringLiteral("--source needs a grabber, an address or a file"));
    }
    return line;
}

CommandLine ParsePublishCalDav(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto error = Parse(parser, arguments, PublishUsage)) {
        return *error;
    }
    CommandLine line = Asking(CommandLineAction::PublishCalDav);
    line.Operands = parser.positionalArguments();
    if (line.Operands.isEmpty() || line.Operands.size() > 2 || line.Operands.contains(QString())) {
        return UsageError(PublishUsage, QStringLiteral("a data file and at most one address are needed"));
    }
    return line;
}

CommandLine ParseWindowStart(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption minimized(QStringLiteral("minimized"));
    const QCommandLineOption newInstance(QStringLiteral("new-instance"));
    parser.addOptions({help, version, minimized, newInstance});
    // The file comes last: an option after it is a second file, which is wrong.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (auto error = Parse(parser, arguments, UsageText)) {
        // The window system's options are written with one dash ("-platform offscreen", "-style
        // fusion"); an unknown option with two is named at once, without a display.
        error->UnknownOption = !parser.unknownOptionNames().isEmpty() && !error->Error.contains(u" --"_s);
        return *error;
    }
    // Holds a name for each time an option was given, so "-h -h" has size 2, fails both tests
    // below and ends as a usage error.
    const QStringList given = parser.optionNames();
    const QStringList files = parser.positionalArguments();
    if (given.size() == 1 && files.isEmpty() && parser.isSet(help)) {
        return Asking(CommandLineAction::Help);
    }
    if (given.size() == 1 && files.isEmpty() && parser.isSet(version)) {
        return Asking(CommandLineAction::Version);
    }
    // Help and version stand alone; --minimized and --new-instance are given once each; an empty name
    // names no file, and a lone "-" is a file only after "--".
    const bool lone = files.size() == 1 && files.first() == QStringLiteral("-") &&
                      arguments.at(arguments.size() - 2) != EndOfOptions;
    // Counting by name works because these two options have a single name each, unlike help and
    // version.
    const bool repeated =
        given.count(QStringLiteral("minimized")) > 1 || given.count(QStringLiteral("new-instance")) > 1;
    // The one file is the last argument, so the "--" that allows a lone dash stands right before
    // it: "zorv -- -" opens "-", while in "zorv -" the argument before is the program's name and
    // the usage is shown.
    if (parser.isSet(help) || parser.isSet(version) || repeated || files.size() > 1 || lone ||
        (files.size() == 1 && files.first().isEmpty())) {
        return UsageError(UsageText);
    }
    CommandLine line = Asking(files.isEmpty() ? CommandLineAction::Start : CommandLineAction::OpenFile);
    // value(0) gives an empty name when there is no file, as with Start.
    line.File = files.value(0);
    line.Minimized = parser.isSet(minimized);
    line.NewInstance = parser.isSet(newInstance);
    return line;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    const QString command = arguments.value(1);
    QStringList rest = arguments.mid(2);
    rest.prepend(arguments.value(0));
    if (command == QStringLiteral("--export-ics")) {
        return ParseExport(rest);
    }
    if (command == QStringLiteral("--import-xmltv")) {
        return ParseImport(rest);
    }
    if (command == QStringLiteral("--delete-before")) {
        return ParseDeleteBefore(rest);
    }
    if (command == QStringLiteral("--update-guides")) {
        return ParseUpdateGuides(rest);
    }
    if (command == QStringLiteral("--publish-caldav")) {
        return ParsePublishCalDav(rest);
    }
    return ParseWindowStart(arguments);
}
