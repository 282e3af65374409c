#pragma once
// The program's one command-line argument: a data file to open once the main window is up. What the
// arguments ask for is decided apart from acting on it, so that the rule can be tested on its own.

#include <QString>
#include <QStringList>

enum class CommandLineAction {
    Start,    // no file named: start as usual
    OpenFile, // start, then open File
    Help,     // print the usage message and end with success
    Usage,    // wrong arguments: print the usage message to the error stream and end with status 2
};

struct CommandLine {
    CommandLineAction Action;
    QString File;
    bool Minimized = false; // --minimized: the window starts iconified (as the log-in start asks)
};

// arguments: what QApplication leaves of the command line, the program's name first. "--" ends the
// options, so a file whose name starts with "-" can still be named.
CommandLine ParseCommandLine(const QStringList& arguments);

// "usage: zorv [--minimized] [FILE.zvd]" and lines saying what it does, then the usage of each command
// that runs without a window and a line saying what it does; every line ended by a line feed.
extern const char UsageText[];
