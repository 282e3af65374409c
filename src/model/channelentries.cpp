// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/channelentries.h"

#include <string>
#include <utility>

#include "model/entryline.h"

int CountEntriesOnChannel(const EntryList& entries, ShortText ident) {
    int count = 0;
    for (int i = 0; i < entries.Count(); ++i) {
        count += IsEntryOnChannel(ShortText(entries.LineView(i)), ident) ? 1 : 0;
    }
    return count;
}

RenamedEntries RenameEntryChannels(const EntryList& entries, const std::vector<ChannelRename>& renames) {
    RenamedEntries renamed;
    if (renames.empty()) {
        return renamed;
    }
    for (int i = 0; i < entries.Count(); ++i) {
        const ShortText line(entries.LineView(i));
        for (const ChannelRename& rename : renames) {
            if (IsEntryOnChannel(line, rename.From)) {
                renamed.Removed.push_back(line);
                renamed.Inserted.push_back(WithEntryChannel(line, rename.To));
                break;
            }
        }
    }
    return renamed;
}

void RenameChannelLinks(ChannelLinks& links, const std::vector<ChannelRename>& renames) {
    // Every link is read before any moves, so that one rename does not carry another's link along.
    std::vector<std::pair<ShortText, std::string>> moved;
    for (const ChannelRename& rename : renames) {
        std::string guideId = links.GuideIdOf(rename.From.View());
        if (!guideId.empty()) {
            moved.emplace_back(rename.To, std::move(guideId));
        }
    }
    for (const ChannelRename& rename : renames) {
        links.Unlink(rename.From.View());
    }
    for (const auto& [ident, guideId] : moved) {
        links.Link(ident.View(), guideId);
    }
}
