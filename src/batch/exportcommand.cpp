#include "batch/exportcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <string>

#include "core/settingsfile.h"
#include "exchange/calendarexport.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

namespace {

constexpr const char* ExportUsage =
    "usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]\n";

void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

} // namespace

int RunExportIcs(const QStringList& arguments) {
    CalendarExportOptions options;
    QStringList operands;
    bool optionsEnd = false;
    for (const QString& argument : arguments) {
        if (!optionsEnd && argument == QStringLiteral("--from-today")) {
            options.FromToday = true;
        } else if (!optionsEnd && argument == QStringLiteral("--record-only")) {
            options.RecordOnly = true;
        } else if (!optionsEnd && argument == QStringLiteral("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            PrintError("unknown option " + argument.toStdString());
            std::fputs(ExportUsage, stderr);
            return 2;
        } else {
            operands << argument;
        }
    }
    if (operands.size() != 2 || operands[0].isEmpty() || operands[1].isEmpty()) {
        std::fputs(ExportUsage, stderr);
        return 2;
    }
    const std::string dataFile = QFile::encodeName(operands[0]).toStdString();
    const std::string calendarFile = QFile::encodeName(operands[1]).toStdString();
    try {
        if (dataFile.size() > ShortText::Capacity) {
            throw Failure("The file name is longer than " + std::to_string(ShortText::Capacity) +
                          " bytes: " + dataFile);
        }
        CheckCalendarFile(calendarFile, dataFile);
        ScheduleDocument document;
        document.Load(ShortText(dataFile));
        // The reminder options of the settings file the window uses.
        TakeReminderAlarm(
            options,
            SettingsFile::ForProgram(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())
                .ReadReminders());
        const CalendarExportCounts counts =
            WriteCalendarFile(calendarFile, document.Entries, document.Channels, options);
        std::printf("%s\n", ExportSummaryText(counts, true).toUtf8().constData());
        return 0;
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}
