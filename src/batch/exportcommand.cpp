// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/exportcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <string>

#include "core/settingsfile.h"
#include "exchange/calendarexport.h"
#include "model/datafilecheck.h"
#include "model/regularfile.h"
#include "model/safefile.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

// Runs a calendar export without a window: it checks the paths, loads the data file into a
// document, takes the alarm from the settings file, builds the whole calendar text in memory and
// writes it last. Failures arrive as exceptions at one handler, which prints the message to stderr
// and returns 1. The text is built before the skipped entries are judged, because the counts are
// filled in while it is made.
void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

} // namespace

int RunExportIcs(const QString& dataFileName, const QString& calendarFileName,
                 CalendarExportOptions options) {
    const std::string dataFile = QFile::encodeName(dataFileName).toStdString();
    const std::string calendarFile = QFile::encodeName(calendarFileName).toStdString();
    try {
        RefuseLongPath(dataFile);
        CheckCalendarFile(calendarFile, dataFile);
        RefuseUnlessDataFile(dataFile);
        ScheduleDocument document;
        document.Load(ShortText(dataFile));
        // The reminder options of the settings file the window uses.
        const SettingsFile settings = SettingsFile::ForProgram(
            QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
        RefuseSpecialFile(settings.Path(), "Cannot read file");
        TakeReminderAlarm(options, settings.ReadReminders());
        // Written event by event; refused, the new file goes and the old one stays.
        SafeFile calendar(calendarFile);
        const CalendarExportCounts counts =
            WriteCalendarInto(calendar, document.Entries, document.Channels, options);
        RefuseMostlySkipped(counts, calendarFile + " not written");
        calendar.Commit();
        std::printf("%s\n", ExportSummaryText(counts, true).toUtf8().constData());
        return 0;
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}
