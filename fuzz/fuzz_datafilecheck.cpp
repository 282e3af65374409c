// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict whether a file looks like a list of entries, on any bytes: what a save of the text writes
// looks like a list whenever most of its lines are entries (a save never makes a list look like none),
// and a file is judged as the text of its start.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "model/datafilecheck.h"
#include "model/foldorder.h"
#include "model/textlistfile.h"

namespace {

// The lines as a load reads them, sorted and ended as a save writes them.
std::string SavedText(std::string_view text, std::size_t& lines, std::size_t& odd) {
    std::vector<std::string_view> read;
    SplitTextList(text, [&read](std::string_view line) { read.push_back(line); });
    std::stable_sort(read.begin(), read.end(),
                     [](std::string_view a, std::string_view b) { return CompareFolded(a, b) < 0; });
    std::string saved;
    for (const std::string_view line : read) {
        lines += line.empty() ? 0 : 1;
        odd += IsOddEntryLine(line) ? 1 : 0;
        saved.append(line).append("\r\n");
    }
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool verdict = LooksLikeDataFile(text);

    std::size_t lines = 0;
    std::size_t odd = 0;
    const std::string saved = SavedText(text, lines, odd);
    // Sorted, an XML declaration stands first only when no line sorts before it.
    std::string_view start(saved);
    if (start.starts_with("\xEF\xBB\xBF"))
        start.remove_prefix(3);
    const bool xml = start.find_first_not_of(" \t\r\n") != std::string_view::npos &&
                     start.substr(start.find_first_not_of(" \t\r\n")).starts_with("<?xml");
    if (odd * 2 <= lines && !xml && !LooksLikeDataFile(saved))
        std::abort();

    static const std::string path = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    std::string("/zorv-fuzz-check-") + std::to_string(::getpid()) + ".zvd";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const bool fromFile = FileLooksLikeDataFile(path);
    if (fromFile !=
        (size <= DataFileSampleSize ? verdict : LooksLikeDataFile(text.substr(0, DataFileSampleSize), false)))
        std::abort();
    return 0;
}
