// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_grid GUIDE: opens the guide in the guide window's grid and in its table, each in a process
// of its own (offscreen), and prints how long each took to show, the 99th percentile of a frame of the grid
// scrolled by a screen in every direction, and the memory each view's window holds.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/settingsfile.h"
#include "processmemory.h"
#include "ui/guide/guidewindow.h"
#include "ui/guide/programmegrid.h"
#include "ui/session/listsession.h"
#include "ui/window/ZORVmain.h"

namespace {

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One view in this process: "open MS memory BYTES [p99 MS]" on standard output.
int MeasureView(const QString& guidePath, bool grid) {
    QTemporaryDir dir;
    const std::string ini = QFile::encodeName(dir.filePath(QStringLiteral("zorv.INI"))).toStdString();
    const SettingsFile settings(ini, ShortText("ZORV"));
    GuideGridOptions options;
    options.Grid = grid;
    settings.WriteGuideGrid(options);
    TMainWnd window(ini);
    window.show();
    TDlgGuide guide(window.Session(), window.Session().Overlaps(), settings);
    guide.resize(1280, 900);
    guide.show();
    QCoreApplication::processEvents();
    const long long before = ResidentBytes();

    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&guide, &TDlgGuide::ReadingDone, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    guide.ReadGuide(guidePath);
    loop.exec();
    if (guide.CurrentGuide().Programmes.empty()) {
        std::fprintf(stderr, "zorv_bench_grid: the guide was not read\n");
        return 1;
    }
    QWidget* view = grid ? guide.Grid->viewport() : guide.LstProgrammes->viewport();
    view->repaint();
    const double open = Milliseconds(timer);
    const long long held = ResidentBytes() - before;
    std::printf("open %.3f memory %lld", open, held);
    if (grid) {
        // A screen right, down, left and up, over and over: each frame laid out and painted.
        const int keys[] = {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_PageUp};
        std::vector<double> frames;
        QScrollBar* across = guide.Grid->horizontalScrollBar();
        QScrollBar* down = guide.Grid->verticalScrollBar();
        for (int i = 0; i < 400; ++i) {
            QElapsedTimer frame;
            frame.start();
            switch (keys[i % 4]) {
            case Qt::Key_Right:
                across->setValue(across->value() + across->pageStep());
                break;
            case Qt::Key_Left:
                across->setValue(across->value() - across->pageStep() / 2);
                break;
            case Qt::Key_PageDown:
                down->setValue(down->value() + down->pageStep());
                break;
            default:
                down->setValue(down->value() - down->pageStep() / 2);
                break;
            }
            view->repaint();
            frames.push_back(Milliseconds(frame));
        }
        std::sort(frames.begin(), frames.end());
        std::printf(" p99 %.3f", frames[frames.size() * 99 / 100]);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && (std::string(argv[2]) == "grid" || std::string(argv[2]) == "table")) {
        QApplication app(argc, argv);
        return MeasureView(QString::fromLocal8Bit(argv[1]), std::string(argv[2]) == "grid");
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_bench_grid GUIDE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    // Each view in a fresh process, so that neither pays for the other's memory.
    const auto measure = [&](const char* view, double& open, double& memory, double* p99) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLocal8Bit(argv[1]), QString::fromLatin1(view)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            return false;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        if (words.size() < 4) {
            return false;
        }
        open = words[1].toDouble();
        memory = words[3].toDouble() / (1024.0 * 1024.0);
        if (p99 != nullptr) {
            *p99 = words.size() >= 6 ? words[5].toDouble() : 0.0;
        }
        return true;
    };
    double gridOpen = 0;
    double gridMemory = 0;
    double p99 = 0;
    double tableOpen = 0;
    double tableMemory = 0;
    if (!measure("grid", gridOpen, gridMemory, &p99) || !measure("table", tableOpen, tableMemory, nullptr)) {
        std::fprintf(stderr, "zorv_bench_grid: a view could not be measured\n");
        return 1;
    }
    std::printf(
        "grid open %.0f ms, table open %.0f ms, scroll p99 %.1f ms, grid memory %.1f MiB, table memory "
        "%.1f MiB\n",
        gridOpen, tableOpen, p99, gridMemory, tableMemory);
    return 0;
}
