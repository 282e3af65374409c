// SPDX-License-Identifier: GPL-3.0-or-later
// Data-file lines of any shape behind the clashes of recordings: a whole-list pass and the following of
// single changes agree with each other and with each line asked on its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/entrylist.h"
#include "model/overlaps.h"
#include "model/textlistfile.h"

namespace {

void CheckAgainstLines(const EntryList& entries, const Overlaps& overlaps) {
    int clashing = 0;
    for (int row = 0; row < entries.Count(); ++row) {
        const bool alone = overlaps.PartnersOfLine(entries, entries.LineView(row), row).empty();
        if (overlaps.IsOverlapping(row) == alone) {
            std::abort();
        }
        clashing += alone ? 0 : 1;
    }
    if (overlaps.Count() != clashing) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const int recorders = 1 + data[0] % 3;
    std::vector<std::string> lines;
    SplitTextList(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                  [&](std::string_view line) { lines.emplace_back(line.substr(0, 255)); });
    if (lines.size() > 400) {
        lines.resize(400);
    }
    EntryList entries;
    entries.Assign(lines);
    Overlaps loaded;
    loaded.SetRecorders(recorders, entries);
    CheckAgainstLines(entries, loaded);

    // The same lines added one by one, then removed from the middle one by one.
    EntryList grown;
    Overlaps following;
    following.SetRecorders(recorders, grown);
    for (const std::string& line : lines) {
        following.Inserted(grown, grown.Add(ShortText(line)));
    }
    CheckAgainstLines(grown, following);
    while (grown.Count() > 0) {
        const int row = grown.Count() / 2;
        const std::string removed(grown.LineView(row));
        grown.RemoveAt(row);
        following.Removed(grown, row, removed);
        if (grown.Count() % 16 == 0) {
            CheckAgainstLines(grown, following);
        }
    }
    return 0;
}
