// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchcommands.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "batch/deletebeforecommand.h"
#include "batch/exportcommand.h"
#include "batch/importcommand.h"
#include "batch/publishcommand.h"
#include "batch/updatecommand.h"
#include "zorvversion.h"

// Carries out a parsed command line when no window is wanted. Start and OpenFile belong to the
// window; RunWithoutWindow answers help, version and usage errors before it makes a Qt
// application, then hands the two operands to the chosen file command and returns its status.
bool StartsWindow(const CommandLine& line) {
    return line.Action == CommandLineAction::Start || line.Action == CommandLineAction::OpenFile;
}

int RunWithoutWindow(const CommandLine& line, int& argc, char* argv[]) {
    switch (line.Action) {
    case CommandLineAction::Help:
        std::fputs(UsageText, stdout);
        return 0;
    case CommandLineAction::Version:
        std::puts("zorv " ZORV_VERSION);
        return 0;
    case CommandLineAction::Usage:
        if (!line.Error.isEmpty()) {
            std::fprintf(stderr, "zorv: %s\n", line.Error.toLocal8Bit().constData());
        }
        std::fputs(line.Usage, stderr);
        return 2;
    default:
        break;
    }
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Zorv"));
    if (line.Action == CommandLineAction::DeleteBefore) {
        return RunDeleteBefore(line.Operands.at(0), line.Operands.at(1), line.KeepMarked);
    }
    if (line.Action == CommandLineAction::UpdateGuides) {
        return RunUpdateGuides(line.Operands.at(0), line.Sources);
    }
    if (line.Action == CommandLineAction::PublishCalDav) {
        return RunPublishCalDav(line.Operands.at(0), line.Operands.value(1));
    }
    if (line.Action == CommandLineAction::ExportIcs) {
        return RunExportIcs(line.Operands.at(0), line.Operands.at(1), line.Export);
    }
    if (line.Rules) {
        return RunImportByRules(line.Operands.at(0), line.Operands.at(1));
    }
    return RunImportXmltv(line.Operands.at(0), line.Operands.at(1), line.Titles, line.Channels, line.Mark);
}
