// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's data: the entry list, the channel table and the unsaved-changes flag, with the load
// and save of the data file and its channel file.

#include <optional>
#include <string>

#include "model/channellinks.h"
#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/fileidentity.h"
#include "model/importhistory.h"
#include "support/shorttext.h"

// The channel file of a data file, as load and save use it. The old program's file system made no
// difference of letter case, so where the exact name does not exist, the one file in that folder whose
// name equals it ignoring case (week.zvc beside week.zvd) is the channel file, for reading and for
// writing back. The data file itself never serves, and with several such files none is guessed at.
std::string ChannelFileOnDisk(ShortText dataFile);

struct ScheduleDocument {
    EntryList Entries;
    ChannelTable Channels;
    bool Modified = false;
    // What imports keep beside the data file (<name>.zvm, <name>.zvh); empty for a list without them.
    ChannelLinks Links;
    ImportHistory History;

    // Channel file first (an empty table when it cannot be opened), then the data file; Modified false
    // after success. Throws Failure ("Cannot open file <path>", ...) leaving what was read so far.
    // Also removes what killed saves left in the data file's folder.
    void Load(ShortText dataFile);
    // Channel file, then data file, then the links and the history where there are any (or were, in
    // files that are there); Modified false after success. Throws Failure with the reason;
    // Modified is then unchanged.
    void Save(ShortText dataFile);
    // File New: the lists emptied, Modified false.
    void Clear();

    // A data file that exists but whose last load did not read it completely (too large, a read error,
    // no permission). Save refuses to replace it with the part that was read; Load and Clear reset it.
    ShortText UnreadFile;

    // The files as this document last read or wrote them. An identity is taken before a file is read,
    // so that a change made while it is read shows afterwards; it is unknown for a file at a path the
    // document has neither read nor written (the channel file of a save that failed half way to a new
    // name, for instance).
    struct DiskState {
        ShortText DataFile;
        std::optional<FileIdentity> Data;
        std::optional<FileIdentity> Channels;
    };
    DiskState OnDisk;

    // The path of a file that another program changed since this document read or wrote its files at
    // dataFile: the data file's, else the channel file's; empty when neither changed. A file that is
    // gone counts as unchanged (a save simply writes it again), and files at another path than the
    // document's (a Save as onto another file) are none of its business.
    ShortText ChangedOnDisk(ShortText dataFile) const;

    // The two files at dataFile as they are on disk now, the channel file as a load would find it.
    struct Versions {
        FileIdentity Data;
        FileIdentity Channels;
        friend bool operator==(const Versions&, const Versions&) = default;
    };
    static Versions VersionsOnDisk(ShortText dataFile);
};
