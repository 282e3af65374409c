// Program start: a command that runs without a window, or the command line, the application title,
// the help file and the main window.

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/batchcommands.h"
#include "platform/helpviewer.h"
#include "ui/ZORVmain.h"
#include "ui/commandline.h"

int main(int argc, char* argv[]) {
    // Asking for the usage needs no display, so it is answered before Qt looks for one.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (IsBatchCommand(argc, argv)) {
        return RunBatchCommand(argc, argv);
    }
    // Qt takes its own options (-platform, -style ...) out of the arguments first.
    QApplication application(argc, argv);
    const CommandLine commandLine = ParseCommandLine(QCoreApplication::arguments());
    if (commandLine.Action == CommandLineAction::Help) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (commandLine.Action == CommandLineAction::Usage) {
        std::fputs(UsageText, stderr);
        return 2;
    }
    // Only the name: a display name would be added to every dialog's caption on X11.
    QApplication::setApplicationName(QStringLiteral("Zorv"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zorv.svg")));
    SetHelpFile(QStringLiteral("ZORV.HLP"));
    // The main window makes its dialogs and other windows when they are first used. A file named on
    // the command line is opened instead of the remembered one, once the window is on screen.
    TMainWnd mainWnd(std::string(),
                     commandLine.Action == CommandLineAction::OpenFile ? commandLine.File : QString());
    if (commandLine.Minimized) {
        mainWnd.showMinimized();
    } else {
        mainWnd.show();
    }
    return QApplication::exec();
}
