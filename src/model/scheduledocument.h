#pragma once
// The document's data: the entry list, the channel table and the unsaved-changes flag, with the load
// and save of the data file and its channel file.

#include "model/channeltable.h"
#include "model/entrylist.h"
#include "support/shorttext.h"

struct ScheduleDocument {
    EntryList Entries;
    ChannelTable Channels;
    bool Modified = false;

    // Channel file first (an empty table when it cannot be opened), then the data file; Modified false
    // after success. Throws Failure ("Cannot open file <path>", ...) leaving what was read so far.
    void Load(ShortText dataFile);
    // Channel file, then data file; Modified false after success. Throws Failure with the reason;
    // Modified is then unchanged.
    void Save(ShortText dataFile);
    // File New: both lists emptied, Modified false.
    void Clear();

    // A data file that exists but whose last load did not read it completely (too large, a read error,
    // no permission). Save refuses to replace it with the part that was read; Load and Clear reset it.
    ShortText UnreadFile;
};
