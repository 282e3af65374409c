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

void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

} // namespace

int RunExportIcs(const QString& dataFileName, const QString& calendarFileName,
                 CalendarExportOptions options) {
    const std::string dataFile = QFile::encodeName(dataFileName).toStdString();
    const std::string calendarFile = QFile::encodeName(calendarFileName).toStdString();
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
