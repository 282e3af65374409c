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
#include "model/textlistfile.h"
#include "support/shorttext.h"

// The channel file of a data file, as load and save use it. The old program's file system made no
// difference of letter case, so where the exact name does not exist, the one file in that folder whose
// name equals it ignoring case (week.zvc beside week.zvd) is the channel file, for reading and for
// writing back. The data file itself never serves, and with several such files none is guessed at.
std::string ChannelFileOnDisk(ShortText dataFile);

// Why a list of that many bytes as saved is not written: "the list would take 344 MB, more than the
// 256 MB a data file may hold". A bigger file could not be read back.
std::string ListTooLargeReason(std::size_t savedBytes);
// True when a data file of that many bytes can be read back.
inline bool ListFits(std::size_t savedBytes) noexcept {
    return savedBytes <= TextListFileLimit;
}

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
    // files that are there); Modified false after success. Throws Failure with the reason; Modified is
    // then unchanged. A list too large to be read back is refused before either is written.
    void Save(ShortText dataFile);
    // File New: the lists emptied, Modified false.
    void Clear();

    // What the next save loses of the files the last load read (TextListCuts), so that whoever loads
    // can say so before anything is written; Save and Clear reset them.
    TextListCuts DataCuts;
    TextListCuts ChannelCuts;
    // One line for each of the two files that loses something (TextListCutsMessage); empty when none.
    std::string CutsWarning() const;
    // For a command that rewrites the files with no one to see the list first: lines after an
    // end-of-text mark never show in the list, so a save would drop them unseen. Throws Failure "Not
    // changing <path>: ..." when the data file (and, with channelsToo, the channel file) has such
    // lines; lines cut to 255 characters show, and are only warned of (CutsWarning).
    void RefuseLosingUnseenLines(bool channelsToo) const;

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
