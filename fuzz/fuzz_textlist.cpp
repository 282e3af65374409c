// SPDX-License-Identifier: GPL-3.0-or-later
// Text-list files as they come from disk, with the entry list and the channel table behind them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/foldorder.h"
#include "model/textlistfile.h"

namespace {

// In memory where the system has a RAM folder: a save flushes to disk, which would slow every run.
std::string FilePath(const char* kind) {
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/zorv-fuzz-" + std::to_string(::getpid()) + "." + kind;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::string dataPath = FilePath("zvd");
    static const std::string savedPath = FilePath("saved.zvd");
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
    // The file's bulk load gives the same list, and a save writes exactly its lines back.
    WriteFile(dataPath, text);
    EntryList loaded;
    loaded.LoadFromFile(dataPath);
    if (loaded.Count() != entries.Count())
        std::abort();
    std::string expected;
    for (int i = 0; i < entries.Count(); ++i) {
        if (loaded.LineView(i) != entries.LineView(i))
            std::abort();
        expected.append(entries.LineView(i)).append("\r\n");
    }
    loaded.SaveToFile(savedPath);
    if (ReadFile(savedPath) != expected)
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
