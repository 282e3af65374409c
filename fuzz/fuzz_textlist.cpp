// Text-list files as they come from disk, with the entry list and the channel table behind them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/foldorder.h"
#include "model/textlistfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    ChannelTable channels;
    SplitTextList(text, [&](std::string_view line) {
        if (line.size() > 255)
            std::abort();
        lines.emplace_back(line);
        channels.Add(ShortText(line));
    });

    EntryList entries;
    entries.Assign(lines);
    if (entries.Count() != static_cast<int>(lines.size()))
        std::abort();
    // Insert and remove a few lines the way the editing commands do.
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        const int at = entries.Add(ShortText(lines[i]));
        if (entries.LineView(at) != ShortText(lines[i]).View())
            std::abort();
        entries.RemoveAt(static_cast<int>(i) % entries.Count());
    }
    for (int i = 1; i < entries.Count(); ++i)
        if (CompareFolded(entries.LineView(i - 1), entries.LineView(i)) > 0)
            std::abort();
    for (int i = 1; i < channels.Count(); ++i)
        if (CompareFolded(channels.Line(i - 1).View(), channels.Line(i).View()) >= 0 ||
            EqualFolded(channels.Line(i - 1).View(), channels.Line(i).View()))
            std::abort();
    return 0;
}
