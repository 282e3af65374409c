// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a one-way publish of the list's events must do to a calendar collection or a folder of event
// files: from the events wanted, what the last run left there and what is there now, the resources to
// create, replace, delete or leave. Only resources named in the program's own UID form are ever touched.

#include <string>
#include <string_view>
#include <vector>

// An event the list wants published: its UID and a hash of its text (without its time stamp).
struct SyncWanted {
    std::string Uid;
    std::string Hash;
};
// What the last run put there: the resource's name, the tag it had after the write, the hash sent.
struct SyncKept {
    std::string Uid;
    std::string Name;
    std::string Etag;
    std::string Hash;
};
// A resource that is there now: its name (the last part of its address, decoded) and its tag.
struct SyncPresent {
    std::string Name;
    std::string Etag;
};

enum class SyncStep {
    New,       // create it, and only when nothing of that name is there
    Changed,   // replace it, only when it still has Etag
    Deleted,   // delete it, only when it still has Etag
    Unchanged, // leave it
};

struct SyncAction {
    SyncStep Step = SyncStep::Unchanged;
    std::string Uid;
    std::string Name;
    std::string Etag; // the tag Changed and Deleted require, and the one Unchanged keeps
    std::string Hash; // of the wanted text; empty for Deleted
    int Wanted = -1;  // the index of the wanted event; -1 for Deleted
};

struct SyncCounts {
    int New = 0;
    int Changed = 0;
    int Deleted = 0;
    int Unchanged = 0;
    int Total() const { return New + Changed + Deleted + Unchanged; }
};

// The resource name of an event: its UID and ".ics".
std::string SyncResourceName(std::string_view uid);
// True for a name of the program's own UID form (40 hex digits, "-", an order number, "@zorv.ics").
bool IsOwnResourceName(std::string_view name);

// One action for each wanted event and for each own resource to delete, wanted ones first in their
// order. A kept resource that another client changed since (its tag differs) is replaced only when the
// list changed it too, and then with the kept tag, so that the server refuses it. A resource of the
// program's form that no kept state names (the state was lost) is taken as the program's own.
std::vector<SyncAction> PlanSync(const std::vector<SyncWanted>& wanted, const std::vector<SyncKept>& kept,
                                 const std::vector<SyncPresent>& present);
SyncCounts CountSteps(const std::vector<SyncAction>& actions);

// "12 published: 3 new, 1 changed, 2 deleted, 6 unchanged"
std::string SyncSummaryText(const SyncCounts& counts);

// The kept state as text, a line a resource (UID, name, tag and hash separated by tabs), and back.
// A line that does not read is left out: its resource counts as unknown and is taken again from what
// is there.
std::string FormatSyncState(const std::vector<SyncKept>& kept);
std::vector<SyncKept> ParseSyncState(std::string_view text);
