// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_selection FILE: saves the data file's entries in order, loads that file alone, then in the main
// window (offscreen) selects all of its entries, deletes them (answering Yes) and takes the deletion back,
// printing how long each step took, the whole against the load, and Delete past entries of the older half as
// a second case.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <cstdio>

#include "model/entrytime.h"
#include "model/pastentries.h"
#include "model/scheduledocument.h"
#include "platform/messagebox.h"
#include "ui/commands/entrycommands.h"
#include "ui/session/edithistory.h"
#include "ui/session/listsession.h"
#include "ui/window/ZORVmain.h"

#include "ui/session/edithistory.h"
#include "ui/session/settings.h"

namespace {

double Milliseconds(QElapsedTimer& timer) {
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// Runs the step and lets the window draw what it changed, as a user would see it.
template <class Step> double Timed(QElapsedTimer& timer, TMainWnd& window, Step&& step) {
    timer.restart();
    step();
    window.ListView()->viewport()->repaint();
    QCoreApplication::processEvents();
    return Milliseconds(timer);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_bench_selection FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The list as the program saves it: in order, so that its load is the quickest there is.
    const QByteArray saved = QFile::encodeName(dir.filePath(QStringLiteral("saved.zvd")));
    {
        ScheduleDocument document;
        document.Load(ShortText(argv[1]));
        document.Entries.SaveToFile(saved.toStdString());
    }
    const QString ini = dir.filePath(QStringLiteral("zorv.INI"));
    const ShortText section = MakeIniSection(QCoreApplication::applicationFilePath().toStdString());
    QFile settings(ini);
    if (!settings.open(QIODevice::WriteOnly)) {
        return 1;
    }
    settings.write("[" + QByteArray(section.Data(), section.Length()) + "]\nDataFile=" + saved + "\n");
    settings.close();

    QElapsedTimer timer;
    timer.start();
    {
        ScheduleDocument document;
        document.Load(ShortText(argv[1]));
    }
    const double loadGiven = Milliseconds(timer);
    {
        ScheduleDocument document;
        document.Load(ShortText(saved.toStdString()));
    }
    const double load = Milliseconds(timer);
    TMainWnd window(QFile::encodeName(ini).toStdString());
    window.show();
    QCoreApplication::processEvents();
    const int count = window.Session().Entries().Count();
    // The window's first drawing is part of its start, not of the commands.
    window.ListView()->viewport()->repaint();

    const double select = Timed(timer, window, [&] { window.EntryEdits().SelectAllClick(); });
    QueueMessageAnswer(MsgAnswer::Yes);
    const double remove = Timed(timer, window, [&] { window.EntryEdits().DeleteClick(); });
    const int left = window.Session().Entries().Count();
    const double undo = Timed(timer, window, [&] { window.Session().History().undo(); });
    const int back = window.Session().Entries().Count();
    std::printf(
        "%d entries: load of the file given %.1f ms, of the file saved in order %.1f ms; select all %.1f "
        "ms, delete %.1f ms (%d left), undo %.1f ms (%d back); select all + delete + undo / load = %.2f "
        "(file given), %.2f (saved in order)\n",
        count, loadGiven, load, select, remove, left, undo, back, (select + remove + undo) / loadGiven,
        (select + remove + undo) / load);

    // Delete past entries of the older half: runs spread over the list, as the marks leave them.
    const std::string middle(window.Session().Entries().LineView(count / 2).substr(0, 10));
    const std::int64_t day = *EntryDayOf(middle);
    std::vector<RowRun> runs;
    const double find =
        Timed(timer, window, [&] { runs = PastEntryRuns(window.Session().Entries(), day, true); });
    const int past = RowsIn(runs);
    const double removePast =
        Timed(timer, window, [&] { window.Session().RemoveRows(EditStepName::DeletePastEntries, runs); });
    const double undoPast = Timed(timer, window, [&] { window.Session().History().undo(); });
    std::printf("delete past entries before %s keeping the marked: %d entries in %zu runs found in %.1f ms, "
                "deleted in %.1f ms, back in %.1f ms; / load = %.2f\n",
                middle.c_str(), past, runs.size(), find, removePast, undoPast,
                (find + removePast + undoPast) / load);
    return 0;
}
