// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read in one place: the window's start (a data file to open, iconified
// or not), the usage and version, and the commands that run without a window with their options.
// What the arguments ask for is decided apart from acting on it, so that the rule can be tested alone.

#include <QString>
#include <QStringList>

#include "exchange/calendarexport.h"

enum class CommandLineAction {
    Start,        // no file named: start as usual
    OpenFile,     // start, then open File
    Help,         // print the usage message and end with success
    Version,      // print "zorv" and the version and end with success
    Usage,        // wrong arguments: Error (when there is one) and Usage to the error stream, status 2
    ExportIcs,    // --export-ics
    ImportXmltv,  // --import-xmltv
    DeleteBefore, // --delete-before
    UpdateGuides, // --update-guides
    // --publish-caldav
    PublishCalDav,
};

struct CommandLine {
    CommandLineAction Action = CommandLineAction::Start;
    QString File;
    bool Minimized = false; // --minimized: the window starts iconified (as the log-in start asks)
    // --new-instance: a window of its own even where a running copy has the data file open
    bool NewInstance = false;
    // Usage: what was wrong ("unknown option -x"), empty where the usage says it all, and the usage
    // text to show. UnknownOption: the window's start holds a one-dash option of no command of ours,
    // which may be one the window system takes for itself (-platform, -style ...).
    QString Error;
    const char* Usage = nullptr;
    bool UnknownOption = false;
    // The commands without a window: their files in order, and their options.
    QStringList Operands;
    CalendarExportOptions Export;
    QStringList Titles;
    QStringList Channels;
    char Mark = '?';
    bool Rules = false; // --rules: the data file's watch rules choose the programmes
    bool KeepMarked = false;
    QStringList Sources; // --source: guide sources fetched besides the saved ones
};

// arguments: the program's name first. "--" ends the options, so a file whose name starts with "-"
// can still be named. A command without a window is named by the first argument.
CommandLine ParseCommandLine(const QStringList& arguments);

// "usage: zorv [--minimized] [--new-instance] [FILE.zvd]" and lines saying what it does, then the usage of
// each command that runs without a window and a line saying what it does; every line ended by a line feed.
extern const char UsageText[];
