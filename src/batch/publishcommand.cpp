// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/publishcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <string>

#include "core/settingsfile.h"
#include "exchange/caldavclient.h"
#include "exchange/calendarpassword.h"
#include "exchange/publishsync.h"
#include "model/datafilecheck.h"
#include "model/regularfile.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "support/pathlimit.h"

int RunPublishCalDav(const QString& dataFileName, const QString& address) {
    const std::string dataFile = QFile::encodeName(dataFileName).toStdString();
    try {
        const SettingsFile settings = SettingsFile::ForProgram(
            QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
        RefuseSpecialFile(settings.Path(), "Cannot read file");
        const CalendarServerSettings server = settings.ReadCalendarServer();
        const QString collection = address.isEmpty() ? QString::fromStdString(server.Address) : address;
        if (collection.isEmpty()) {
            throw Failure("No calendar server is set up: give the collection's address, or set it up with "
                          "File > Publish to calendar server...");
        }
        CalDavAccount account = ReadCollectionAddress(collection, QString::fromStdString(server.User));
        RefuseLongPath(dataFile);
        RefuseUnlessDataFile(dataFile);
        ScheduleDocument document;
        document.Load(ShortText(dataFile));

        CalendarExportOptions options;
        options.FromToday = server.FromToday;
        options.RecordOnly = server.RecordOnly;
        TakeReminderAlarm(options, settings.ReadReminders());
        account.Password = FindCalendarPassword(account);

        CalendarExportCounts counts;
        const std::vector<PublishedEvent> events =
            MakePublishedEvents(document.Entries, document.Channels, options, QDate::currentDate(),
                                QDateTime::currentDateTimeUtc(), counts);
        // Else the server would lose the events of every entry that did not read.
        RefuseMostlySkipped(counts, "nothing published");
        const SyncRunResult run = PublishToCalDav(account, events);
        // A run that went to its end says what it did, also when the server refused some of it.
        if (!run.Stopped) {
            std::printf("%s\n", SyncSummaryText(run.Counts).c_str());
        }
        for (const std::string& problem : run.Problems) {
            std::fprintf(stderr, "zorv: %s\n", problem.c_str());
        }
        return run.Problems.empty() ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorv: %s\n", failure.what());
        return 1;
    }
}
