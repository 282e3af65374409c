// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built program run as a cron line runs it: without a display, in a folder of real files.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "../support/wholefile.h"

struct Run {
    int Status = -1; // -1: the program did not end normally within a minute
    QString Out;
    QString Err;
};

// Starts the program of the build folder with arguments in folder, in a UTF-8 locale with no display;
// timeZone, when given, is the program's TZ.
inline void StartZorv(QProcess& process, const QString& folder, const QStringList& arguments,
                      const QString& timeZone = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!timeZone.isEmpty()) {
        environment.insert(QStringLiteral("TZ"), timeZone);
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(display));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(qEnvironmentVariable("ZORV_BUILD_DIR") + QStringLiteral("/src/zorv"), arguments);
}

// What a started program did, once it ends (within a minute).
inline Run FinishedRun(QProcess& process) {
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Runs the program as StartZorv starts it and waits for it.
inline Run RunZorv(const QString& folder, const QStringList& arguments, const QString& timeZone = {}) {
    QProcess process;
    StartZorv(process, folder, arguments, timeZone);
    return FinishedRun(process);
}
