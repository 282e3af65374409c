// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_guide GUIDE: reads the guide in the guide window as File > Import guide... does (offscreen)
// and prints how long it took and how much memory the window holds for it against the file's size.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/ZORVmain.h"

#include "processmemory.h"
#include "ui/guide/guidewindow.h"

namespace {} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_bench_guide GUIDE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TMainWnd window(QFile::encodeName(dir.filePath(QStringLiteral("zorv.INI"))).toStdString());
    window.show();
    const SettingsFile settings(QFile::encodeName(dir.filePath(QStringLiteral("zorv.INI"))).toStdString(),
                                ShortText("ZORV"));
    TDlgGuide guide(window.Session(), window.Session().Overlaps(), settings);
    guide.show();
    QCoreApplication::processEvents();
    const long long before = ResidentBytes();

    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&guide, &TDlgGuide::ReadingDone, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    guide.ReadGuide(QString::fromLocal8Bit(argv[1]));
    loop.exec();
    if (guide.IsReading() || guide.CurrentGuide().Programmes.empty()) {
        std::fprintf(stderr, "zorv_bench_guide: the guide was not read\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const long long held = ResidentBytes() - before;
    const long long size = QFileInfo(QString::fromLocal8Bit(argv[1])).size();
    std::printf("programmes %zu, channels %zu, read and shown in %.3f s\n",
                guide.CurrentGuide().Programmes.size(), guide.CurrentGuide().Channels.size(), seconds);
    std::printf("memory held %lld bytes, file %lld bytes, ratio %.3f\n", held, size,
                static_cast<double>(held) / static_cast<double>(size));
    return 0;
}
