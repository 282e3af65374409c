// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping a calendar collection or a folder of event files in step with the list, one way: the
// events wanted, the state kept of the last run in $XDG_STATE_HOME/zorv/, and the one loop that carries
// out the plan against either target and records what it did, also when it stops half-way.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/calendarexport.h"
#include "model/syncplan.h"

class ChannelTable;
class EntryList;

// One entry's event as a calendar of its own, and the hash the plan compares.
struct PublishedEvent {
    std::string Uid;
    std::string Text;
    std::string Hash;
};

// The chosen entries' events (each a whole calendar); counts: as the export counts them.
std::vector<PublishedEvent> MakePublishedEvents(const EntryList& entries, const ChannelTable& channels,
                                                const CalendarExportOptions& options, QDate today,
                                                const QDateTime& stamp, CalendarExportCounts& counts);
// The SHA-256 of an event's text without its DTSTAMP line, which changes with every run.
std::string PublishedEventHash(std::string_view text);

// $XDG_STATE_HOME/zorv/ (by default ~/.local/state/zorv/), where what was published is kept.
QString PublishStateFolder();
// The state file of one target: kind ("caldav", "vdir") and what names the target (its address and
// user, or its folder), hashed into the file's name.
std::string PublishStatePath(const QString& kind, const QString& target);
// The kept state; none when the file is missing or cannot be read (it is then rebuilt).
std::vector<SyncKept> ReadPublishState(const std::string& path);
// Throws Failure with the reason; the old state file is then untouched.
void WritePublishState(const std::string& path, const std::vector<SyncKept>& kept);

// The outcome of one write or delete at the target.
struct SyncStepResult {
    enum class Outcome {
        Done,    // Etag: the resource's new tag (empty after a delete, or when the target gives none)
        Refused, // another client changed or made it: reported, not overwritten
        Gone,    // a delete found nothing to delete
        Failed,  // the target cannot go on (an answer, an error, a timeout): the run stops
    };
    Outcome Result = Outcome::Failed;
    std::string Etag;
    std::string Message; // for the user when Refused or Failed
};

// A calendar collection or a folder: writes and deletes that check the tag they are given.
class SyncTarget {
public:
    virtual ~SyncTarget() = default;
    // etag empty: create, only when nothing of that name is there; otherwise replace, only when it
    // still has etag.
    virtual SyncStepResult Put(const std::string& name, const std::string& text, const std::string& etag) = 0;
    virtual SyncStepResult Remove(const std::string& name, const std::string& etag) = 0;
};

struct SyncRunResult {
    SyncCounts Counts;                 // the plan's
    std::vector<std::string> Problems; // what was refused, and why the run stopped when it did
    bool Stopped = false;              // a failure ended the run before the plan was done
    int Writes = 0;                    // the writes and deletes sent
};

// Plans against present and the state at statePath, carries the plan out on target and writes the
// new state: what was done, and the old state of the rest. Throws Failure when the state cannot be written.
SyncRunResult CarryOutSync(const std::vector<PublishedEvent>& events, const std::vector<SyncPresent>& present,
                           const std::string& statePath, SyncTarget& target);
