/*
 * Turns the argument list into one CommandLine value and holds the usage text; it opens and prints
 * nothing itself. The parser takes off the program's name, then a leading --minimized, then a
 * leading "--", and what is left decides the action. The order is fixed: --minimized after a file
 * name counts as a second operand and gives Usage.
 */
#include "ui/commandline.h"

const char UsageText[] =
    "usage: zorv [--minimized] [FILE.zvd]\n"
    "Starts Zorv and opens the data file FILE.zvd, or the file last open when none is named.\n"
    "--minimized starts with the window iconified, as the start at log-in does.\n"
    "usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]\n"
    "Writes the entries of FILE.zvd to the calendar file OUT.ics (iCalendar) without a window.\n"
    "usage: zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd\n"
    "Adds the programmes of an XMLTV guide whose title contains a TEXT and whose channel id is an ID\n"
    "(all when none is given) to FILE.zvd and its channel file, without a window.\n";

CommandLine ParseCommandLine(const QStringList& arguments) {
    QStringList operands = arguments.mid(1);
    // Help is recognised as the sole argument; "--help week.zvd" falls through to the dash test
    // and gives Usage.
    if (operands.size() == 1 &&
        (operands.first() == QStringLiteral("--help") || operands.first() == QStringLiteral("-h"))) {
        return {CommandLineAction::Help, {}};
    }
    bool minimized = false;
    if (!operands.isEmpty() && operands.first() == QStringLiteral("--minimized")) {
        minimized = true;
        operands.removeFirst();
    }
    // "--minimized -- -week.zvd" loses both options and opens "-week.zvd".
    if (!operands.isEmpty() && operands.first() == QStringLiteral("--")) {
        operands.removeFirst();
    } else if (!operands.isEmpty() && operands.first().startsWith(QLatin1Char('-'))) {
        return {CommandLineAction::Usage, {}};
    }
    if (operands.isEmpty()) {
        return {CommandLineAction::Start, {}, minimized};
    }
    // An empty name names no file.
    if (operands.size() > 1 || operands.first().isEmpty()) {
        return {CommandLineAction::Usage, {}};
    }
    return {CommandLineAction::OpenFile, operands.first(), minimized};
}
