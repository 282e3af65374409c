// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing to a local radicale: 1,000 entries the first time, then runs with one new entry each,
// against what the server alone costs for them (one PROPFIND of the collection and one PUT).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/support/radicaleserver.h"
#include "exchange/caldavclient.h"
#include "exchange/publishsync.h"
#include "generator.h"
#include "model/channeltable.h"
#include "model/entrylist.h"

namespace {

constexpr int Entries = 1000;
constexpr int Rounds = 7;

std::vector<PublishedEvent> Events(const EntryList& entries) {
    CalendarExportOptions options;
    options.AlarmMinutesBefore = 5;
    CalendarExportCounts counts;
    return MakePublishedEvents(entries, ChannelTable(), options, QDate(2026, 1, 1),
                               QDateTime::currentDateTimeUtc(), counts);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    RadicaleServer server;
    if (!state.isValid() || !server.Start()) {
        std::fprintf(stderr, "radicale did not start\n");
        return 1;
    }
    CalDavAccount account = ReadCollectionAddress(server.CollectionAddress(QStringLiteral("bench")));
    account.Password = QString::fromLatin1(RadicaleServer::Password);

    EntryList entries;
    entries.Assign(GeneratedEntryLines(Entries, 1));
    QElapsedTimer clock;
    clock.start();
    const SyncRunResult first = PublishToCalDav(account, Events(entries));
    const double firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!first.Problems.empty()) {
        std::fprintf(stderr, "%s\n", first.Problems.front().c_str());
        return 1;
    }

    std::vector<double> runs;
    std::vector<double> alone;
    CalDavClient client(account);
    for (int round = 0; round < Rounds; ++round) {
        // One new entry: the run sends one PROPFIND and one PUT.
        entries.Add(ShortText("2030-01-0" + std::to_string(round + 1) + " 20:15-21:00 BENC + One more"));
        const std::vector<PublishedEvent> events = Events(entries);
        clock.restart();
        const SyncRunResult run = PublishToCalDav(account, events);
        runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (run.Counts.New != 1 || run.Writes != 1) {
            std::fprintf(stderr, "expected one new event, got %s\n", SyncSummaryText(run.Counts).c_str());
            return 1;
        }
        // The same two requests without the program's own work.
        clock.restart();
        client.ListOrMake();
        const std::string name = "bench-" + std::to_string(round) + ".ics";
        client.Put(name, events.front().Text, std::string());
        alone.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    const double run = Median(runs);
    const double requests = Median(alone);
    std::printf("first publish of %d entries: %.1f ms\n", Entries, firstMs);
    std::printf("a run with one change (median of %d): %.1f ms\n", Rounds, run);
    std::printf("one PROPFIND plus one PUT alone (median of %d): %.1f ms\n", Rounds, requests);
    std::printf("ratio: %.2fx (goal at most 1.5x)\n", run / requests);
    return 0;
}
