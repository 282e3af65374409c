// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/deletebeforecommand.h"

#include <QDate>
#include <QFile>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "model/datafilecheck.h"
#include "model/datafilelock.h"
#include "model/entrytime.h"
#include "model/pastentries.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

// The Julian day number of 1970-01-01, where the entries' day count starts.
constexpr qint64 JulianDayOfEpoch = 2440588;

std::optional<std::int64_t> DayOfArgument(const QString& date) {
    if (date == QStringLiteral("today")) {
        return QDate::currentDate().toJulianDay() - JulianDayOfEpoch;
    }
    const QByteArray text = date.toLatin1();
    // Only the full form: a blank inside a date on a command line is a typing error.
    if (text.size() != 10 || text.contains(' ')) {
        return std::nullopt;
    }
    return EntryDayOf(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

} // namespace

int RunDeleteBefore(const QString& date, const QString& dataFileName, bool keepMarked) {
    const std::string dataFile = QFile::encodeName(dataFileName).toStdString();
    try {
        const std::optional<std::int64_t> day = DayOfArgument(date);
        if (!day) {
            throw Failure("not a date (yyyy-mm-dd or today): " + date.toStdString());
        }
        RefuseLongPath(dataFile);
        RefuseUnlessDataFile(dataFile);
        // From before the list is read until its save is renamed: another writer's work is not lost.
        const DataFileLock lock(dataFile);
        ScheduleDocument document;
        document.Load(ShortText(dataFile));
        const std::vector<RowRun> runs = PastEntryRuns(document.Entries, *day, keepMarked);
        const int count = RowsIn(runs);
        if (count > 0) {
            document.RefuseLosingUnseenLines(false);
            if (const std::string cuts = TextListCutsMessage(dataFile, document.DataCuts); !cuts.empty()) {
                std::fprintf(stderr, "zorv: %s\n", cuts.c_str());
            }
            document.Entries.RemoveRuns(runs);
            // Only the data file changes; the channel file stays as it is.
            document.Entries.SaveToFile(dataFile);
        }
        std::printf(count == 1 ? "%d entry deleted\n" : "%d entries deleted\n", count);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorv: %s\n", failure.what());
        return 1;
    }
}
