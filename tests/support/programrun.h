// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For tests: the built program run as a command from a terminal without a desktop, and what came of it.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int Status = -1; // the exit code; -1 when the program did not end by itself in time
    QString Out;
    QString Err;
};

// The machine's environment without a display: a command must not look for one.
inline QProcessEnvironment EnvironmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    return environment;
}

inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& folder,
                             const QProcessEnvironment& environment, int waitMs) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (process.waitForFinished(waitMs) && process.exitStatus() == QProcess::NormalExit) {
        run.Status = process.exitCode();
    }
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
