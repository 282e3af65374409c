// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of a channel identifier: how many there are, and the lines to change when the
// identifier changes in the channel list, with the channel links following.

#include <vector>

#include "model/channellinks.h"
#include "model/entrylist.h"
#include "support/shorttext.h"

// One identifier of the channel list changed to another (as a channel line begins: four columns).
struct ChannelRename {
    ShortText From;
    ShortText To;
    friend bool operator==(const ChannelRename&, const ChannelRename&) = default;
};

// How many entries have the identifier in their channel column (IsEntryOnChannel).
int CountEntriesOnChannel(const EntryList& entries, ShortText ident);

// The entries on the renamed identifiers (Removed, in list order) and the same lines on the new ones
// (Inserted, in the same order). The renames apply at once: A to B and B to C move A's entries to B
// and B's to C.
struct RenamedEntries {
    std::vector<ShortText> Removed;
    std::vector<ShortText> Inserted;
};
RenamedEntries RenameEntryChannels(const EntryList& entries, const std::vector<ChannelRename>& renames);

// The links of the renamed identifiers follow them, all at once as above.
void RenameChannelLinks(ChannelLinks& links, const std::vector<ChannelRename>& renames);
