// Program start: the application title, the help file and the main window.

#include <QApplication>
#include <QIcon>

#include "platform/helpviewer.h"
#include "ui/ZORVmain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Only the name: a display name would be added to every dialog's caption on X11.
    QApplication::setApplicationName(QStringLiteral("Zorv"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zorv.svg")));
    SetHelpFile(QStringLiteral("ZORV.HLP"));
    // The main window creates the other nine windows after its own creation handler.
    TMainWnd mainWnd;
    mainWnd.show();
    return QApplication::exec();
}
