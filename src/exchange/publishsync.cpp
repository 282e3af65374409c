// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/publishsync.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "model/safefile.h"
#include "support/failure.h"

namespace {

QByteArray Sha256Hex(std::string_view bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

std::vector<PublishedEvent> MakePublishedEvents(const EntryList& entries, const ChannelTable& channels,
                                                const CalendarExportOptions& options, QDate today,
                                                const QDateTime& stamp, CalendarExportCounts& counts) {
    std::vector<PublishedEvent> events;
    const std::string head = CalendarHeadText();
    counts = ForEachCalendarEvent(entries, channels, options, today, stamp,
                                  [&](const std::string& uid, const std::string& event) {
                                      std::string text = head + event + std::string(CalendarEndText);
                                      std::string hash = PublishedEventHash(text);
                                      events.push_back({uid, std::move(text), std::move(hash)});
                                  });
    return events;
}

std::string PublishedEventHash(std::string_view text) {
    // DTSTAMP is a short UTC time that libical never folds: its line ends at the next CR LF.
    const std::string_view stampLine = "\r\nDTSTAMP:";
    const std::size_t at = text.find(stampLine);
    if (at == std::string_view::npos) {
        return Sha256Hex(text).toStdString();
    }
    const std::size_t end = text.find("\r\n", at + stampLine.size());
    std::string without(text.substr(0, at));
    if (end != std::string_view::npos) {
        without += text.substr(end);
    }
    return Sha256Hex(without).toStdString();
}

QString PublishStateFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/zorv");
}

std::string PublishStatePath(const QString& kind, const QString& target) {
    const QByteArray name = Sha256Hex(target.toStdString()).left(24);
    return QFile::encodeName(PublishStateFolder() + u'/' + kind + u'-' + QString::fromLatin1(name) +
                             QStringLiteral(".state"))
        .toStdString();
}

std::vector<SyncKept> ReadPublishState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseSyncState(text);
}

void WritePublishState(const std::string& path, const std::vector<SyncKept>& kept) {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(FolderOfFile(path)));
    if (!QDir().mkpath(folder)) {
        throw Failure("Cannot make the folder " + folder.toStdString());
    }
    WriteFileSafely(path, FormatSyncState(kept));
}

SyncRunResult CarryOutSync(const std::vector<PublishedEvent>& events, const std::vector<SyncPresent>& present,
                           const std::string& statePath, SyncTarget& target) {
    const std::vector<SyncKept> kept = ReadPublishState(statePath);
    std::vector<SyncWanted> wanted;
    wanted.reserve(events.size());
    for (const PublishedEvent& event : events) {
        wanted.push_back({event.Uid, event.Hash});
    }
    const std::vector<SyncAction> actions = PlanSync(wanted, kept, present);

    SyncRunResult run;
    run.Counts = CountSteps(actions);
    // The new state by resource name: what the old one said of resources still there, then each
    // action's effect as it is done.
    std::unordered_map<std::string, std::string> presentTags;
    for (const SyncPresent& there : present) {
        presentTags.emplace(there.Name, there.Etag);
    }
    std::map<std::string, SyncKept> state;
    bool learned = false; // tags the writes did not give, taken from the listing
    for (const SyncKept& resource : kept) {
        const auto there = presentTags.find(resource.Name);
        if (there != presentTags.end()) {
            SyncKept& known = state[resource.Name] = resource;
            if (known.Etag.empty() && !there->second.empty()) {
                known.Etag = there->second;
                learned = true;
            }
        }
    }
    for (const SyncAction& action : actions) {
        if (run.Stopped || action.Step == SyncStep::Unchanged) {
            continue;
        }
        ++run.Writes;
        const SyncStepResult result =
            action.Step == SyncStep::Deleted
                ? target.Remove(action.Name, action.Etag)
                : target.Put(action.Name, events[static_cast<std::size_t>(action.Wanted)].Text,
                             action.Step == SyncStep::New ? std::string() : action.Etag);
        switch (result.Result) {
        case SyncStepResult::Outcome::Done:
            if (action.Step == SyncStep::Deleted) {
                state.erase(action.Name);
            } else {
                state[action.Name] = {action.Uid, action.Name, result.Etag, action.Hash};
            }
            break;
        case SyncStepResult::Outcome::Gone:
            state.erase(action.Name);
            break;
        case SyncStepResult::Outcome::Refused:
            run.Problems.push_back(result.Message);
            break;
        case SyncStepResult::Outcome::Failed:
            run.Problems.push_back(result.Message);
            run.Stopped = true;
            break;
        }
    }
    std::vector<SyncKept> next;
    next.reserve(state.size());
    for (auto& [name, resource] : state) {
        next.push_back(std::move(resource));
    }
    if (run.Writes > 0 || learned || next.size() != kept.size()) {
        WritePublishState(statePath, next);
    }
    return run;
}
