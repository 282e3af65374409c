#include "batch/exportcommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <exception>
#include <string>

#include "core/reminderoptions.h"
#include "exchange/calendarexport.h"
#include "model/datafilecheck.h"
#include "model/scheduledocument.h"
#include "model/textlistfile.h"
#include "support/failure.h"
#include "ui/settings.h"

namespace {

constexpr const char* ExportUsage =
    "usage: zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]\n";

void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

// A list most of whose entries cannot become events is not what the user meant to export (another
// file, or one that lost its dates): that fails, and the calendar is not written.
void RefuseMostlySkipped(const CalendarExportCounts& counts, const std::string& calendarFile) {
    if (counts.Skipped * 2 > counts.Exported + counts.Skipped) {
        throw Failure("more than half the entries skipped: " + std::to_string(counts.Skipped) + " of " +
                      std::to_string(counts.Exported + counts.Skipped) +
                      " have no valid date or start time; " + calendarFile + " not written");
    }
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
        if (!FileLooksLikeDataFile(dataFile)) {
            throw Failure(NotADataFileMessage(dataFile));
        }
        ScheduleDocument document;
        document.Load(ShortText(dataFile));
        // The reminder options of the settings file the window uses.
        const std::string settingsFile =
            MakeIniFileName(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
        RefuseSpecialFile(settingsFile, "Cannot read file");
        TakeReminderAlarm(options, ReadReminderOptions(settingsFile));
        CalendarExportCounts counts;
        const std::string calendar =
            MakeCalendarText(document.Entries, document.Channels, options, QDate::currentDate(),
                             QDateTime::currentDateTimeUtc(), counts);
        RefuseMostlySkipped(counts, calendarFile);
        WriteCalendarText(calendarFile, calendar);
        std::printf("%s\n", ExportSummaryText(counts, true).toUtf8().constData());
        return 0;
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}
