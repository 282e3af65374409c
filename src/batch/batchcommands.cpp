#include "batch/batchcommands.h"

#include <QCoreApplication>
#include <cstring>

#include "batch/exportcommand.h"
#include "batch/importcommand.h"

namespace {

struct BatchCommand {
    const char* Option;
    int (*Run)(const QStringList& arguments);
};

constexpr BatchCommand BatchCommands[] = {
    {"--import-xmltv", RunImportXmltv},
    {"--export-ics", RunExportIcs},
};

const BatchCommand* FindBatchCommand(int argc, char* argv[]) {
    if (argc < 2) {
        return nullptr;
    }
    for (const BatchCommand& command : BatchCommands) {
        if (std::strcmp(argv[1], command.Option) == 0) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace

bool IsBatchCommand(int argc, char* argv[]) {
    return FindBatchCommand(argc, argv) != nullptr;
}

int RunBatchCommand(int argc, char* argv[]) {
    const BatchCommand* command = FindBatchCommand(argc, argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorv"));
    return command->Run(QCoreApplication::arguments().mid(2));
}
