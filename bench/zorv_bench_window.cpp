// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_window FILE: loads the data file alone, then opens it in the main window as a start-up
// does, shows the window, pages through the list and jumps to its end, printing how long each step
// took (offscreen) and how the window with the whole list, scrolled to its end, compares with the load.
// zorv_bench_window --plain: a plain Qt main window of the same build (menus, toolbar, list, status
// line) stands and the program ends: the yardstick of the window's start, timed as a whole process.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstdio>

#include "model/scheduledocument.h"
#include "ui/session/listsession.h"
#include "ui/window/ZORVmain.h"

#include "ui/session/settings.h"

namespace {

double Milliseconds(QElapsedTimer& timer) {
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// As many menus, entries and buttons as the program's window has, on an empty list.
int ShowPlainWindow() {
    QMainWindow window;
    for (const char* caption : {"&File", "&Edit", "&Search", "&Options", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(caption));
        for (int entry = 0; entry < 9; ++entry) {
            menu->addAction(QStringLiteral("Entry %1").arg(entry))
                ->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_F1 + entry)));
        }
    }
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Toolbar"));
    for (int button = 0; button < 14; ++button) {
        toolbar->addAction(QIcon(QStringLiteral(":/icons/add.svg")), QStringLiteral("Button %1").arg(button));
    }
    auto* list = new QListView(&window);
    list->setModel(new QStringListModel(list));
    list->setUniformItemSizes(true);
    window.setCentralWidget(list);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    std::printf("plain window shown\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_bench_window FILE | --plain\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QByteArray(argv[1]) == "--plain") {
        return ShowPlainWindow();
    }
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zorv.INI"));
    const ShortText section = MakeIniSection(QCoreApplication::applicationFilePath().toStdString());
    QFile settings(ini);
    if (!settings.open(QIODevice::WriteOnly)) {
        return 1;
    }
    settings.write("[" + QByteArray(section.Data(), section.Length()) + "]\nDataFile=" + QByteArray(argv[1]) +
                   "\n");
    settings.close();

    QElapsedTimer timer;
    timer.start();
    {
        ScheduleDocument document;
        document.Load(ShortText(argv[1]));
    }
    const double load = Milliseconds(timer);
    TMainWnd window(QFile::encodeName(ini).toStdString());
    window.show();
    QCoreApplication::processEvents();
    const double open = Milliseconds(timer);

    QScrollBar* bar = window.ListView()->verticalScrollBar();
    constexpr int Pages = 100;
    for (int page = 0; page < Pages; ++page) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        window.ListView()->viewport()->repaint();
    }
    const double paging = Milliseconds(timer) / Pages;
    bar->setValue(bar->maximum());
    window.ListView()->viewport()->repaint();
    const double toEnd = Milliseconds(timer);
    // The load first, then the window with the list at its end, which includes a load of its own.
    std::printf("%d entries: load alone %.1f ms, window open %.1f ms, one page down %.2f ms, jump to the end "
                "%.2f ms; window at the end / load = %.2f\n",
                window.Session().Entries().Count(), load, open, paging, toEnd, (open + toEnd) / load);
    return 0;
}
