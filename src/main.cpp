// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the command line, then a command that runs without a window, or the application
// title, the help file and the main window (or, where a running copy has the data file open, that
// copy's window).

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "batch/batchcommands.h"
#include "core/settingsfile.h"
#if ZORV_WITH_WINDOW
#include <QApplication>
#include <QIcon>

#include "platform/helpviewer.h"
#include "platform/instancebus.h"
#include "ui/window/ZORVmain.h"
#endif

namespace {

QStringList ProgramArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

#if ZORV_WITH_WINDOW
// The data file this start opens: the one named, else the remembered one.
QString StartFile(const CommandLine& line, const SettingsFile& settings) {
    if (line.Action == CommandLineAction::OpenFile) {
        return line.File;
    }
    TSettings remembered = DefaultSettings;
    TStoredFont font;
    try {
        settings.ReadMain(remembered, font);
    } catch (const std::exception&) {
        // The keys before a bad one are taken, the data file first among them, as the window takes them
        // (and reports the failure).
    }
    return QFile::decodeName(QByteArray(remembered.DataFile.View().data(),
                                        static_cast<qsizetype>(remembered.DataFile.View().size())));
}

// True when a running copy has the data file open and answers: it shows its window (unless this start
// asks for an iconified one) and this start has nothing more to do. A program that holds the file's
// name and does not answer as a copy does is named on stderr, and the start goes on.
bool HandedToRunningCopy(const CommandLine& line, const SettingsFile& settings) {
    if (line.NewInstance) {
        return false;
    }
    const QString file = StartFile(line, settings);
    if (file.isEmpty()) {
        return false;
    }
    QString holder;
    const RunningCopy copy = AskRunningCopy(file, !line.Minimized, QDBusConnection::sessionBus(), &holder);
    if (copy == RunningCopy::Silent) {
        // This start goes on, and takes over once the holder lets go; the window says so too.
        std::fprintf(stderr, "zorv: %s\n", RemindersHeldText(file, holder).toLocal8Bit().constData());
    }
    return copy == RunningCopy::Running || copy == RunningCopy::Shown;
}

int RunWindow(CommandLine line, int& argc, char* argv[]) {
    // Qt takes its own options (-platform, -style ...) out of the arguments first.
    QApplication application(argc, argv);
    if (line.UnknownOption) {
        line = ParseCommandLine(QCoreApplication::arguments());
        if (!StartsWindow(line)) {
            return RunWithoutWindow(line, argc, argv);
        }
    }
    const std::string programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    if (HandedToRunningCopy(line, SettingsFile::ForProgram(programPath))) {
        return 0;
    }
    // Only the name: a display name would be added to every dialog's caption on X11.
    QApplication::setApplicationName(QStringLiteral("Zorv"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zorv.svg")));
    SetHelpFile(QStringLiteral("ZORV.HLP"));
    // The main window makes its dialogs and other windows when they are first used. A file named on
    // the command line is opened instead of the remembered one, once the window is on screen.
    TMainWnd mainWnd(MakeIniFileName(programPath),
                     line.Action == CommandLineAction::OpenFile ? line.File : QString());
    if (line.Minimized) {
        mainWnd.showMinimized();
    } else {
        mainWnd.show();
    }
    return QApplication::exec();
}
#else
int RunWindow(const CommandLine& line, int& argc, char* argv[]) {
    if (line.UnknownOption) {
        return RunWithoutWindow(line, argc, argv);
    }
    std::fputs("zorv: this build has no window; it runs --export-ics, --import-xmltv and --delete-before\n",
               stderr);
    return 2;
}
#endif

} // namespace

int main(int argc, char* argv[]) {
    // The usage, the version and the commands without a window need no display. An option of no
    // command of ours may be the window system's, which the application takes out before a second look.
    const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
    if (!StartsWindow(line) && !line.UnknownOption) {
        return RunWithoutWindow(line, argc, argv);
    }
    return RunWindow(line, argc, argv);
}
