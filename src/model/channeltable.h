// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel lines (identifier in columns 1-4, a blank, the description), the sorted channel table
// without case-insensitive duplicates, and its channel file beside the data file.

#include <string>
#include <string_view>
#include <vector>

#include "model/fileidentity.h"
#include "model/safefile.h"
#include "support/shorttext.h"

struct TextListCuts;

ShortText MakeChannelLine(ShortText ident, ShortText descr);
ShortText ChannelIdOf(ShortText line);
ShortText ChannelDescrOf(ShortText line);

class ChannelTable {
public:
    void Clear();
    // Adds at the sorted place; a line equal to one already present (case ignored) changes nothing.
    // Returns the position of the new line, or -1 when it was not added.
    int Add(ShortText line);
    int Count() const noexcept;
    ShortText Line(int index) const;
    // The line at a position, valid until the table changes.
    std::string_view LineView(int index) const;
    // Empties the table, then adds each line in order under the table's rules.
    void Assign(const std::vector<ShortText>& lines);

private:
    std::vector<ShortText> m_lines;
};

ShortText LookupChannel(ShortText ident, const ChannelTable& channels);
// The data file's path with its extension replaced by ".ZVC". Throws Failure when it exceeds 255 bytes.
ShortText ChannelFileName(ShortText dataFile);
bool ReadChannelFile(ShortText dataFile, ChannelTable& channels);
bool WriteChannelFile(ShortText dataFile, const ChannelTable& channels);
// The same, given the channel file's own path rather than the data file's.
// cuts, when given, gets what a save would lose of the file read (TextListCuts).
bool ReadChannelFileAt(const std::string& channelFile, ChannelTable& channels, TextListCuts* cuts = nullptr);
bool WriteChannelFileAt(const std::string& channelFile, const ChannelTable& channels,
                        FileIdentity* written = nullptr);
// Writes the table's lines into a channel file being replaced, to be committed with the data file.
void WriteChannelLines(SafeFile& file, const ChannelTable& channels);
