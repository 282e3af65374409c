// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict whether a file looks like a list of entries, on any bytes: it holds for the text given
// more good lines than it has lines, and a file is judged as the text of its start.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/datafilecheck.h"
#include "model/textlistfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool verdict = LooksLikeDataFile(text);

    std::size_t lines = 0;
    SplitTextList(text, [&lines](std::string_view line) { lines += line.empty() ? 0 : 1; });
    std::string outvoted;
    for (std::size_t i = 0; i <= lines; ++i) {
        outvoted += "2026-12-24 20:15-21:45 ARD  + Concert\r\n";
    }
    outvoted += text;
    if (!LooksLikeDataFile(outvoted))
        std::abort();

    static const std::string path = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    std::string("/zorv-fuzz-check-") + std::to_string(::getpid()) + ".zvd";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const bool fromFile = FileLooksLikeDataFile(path);
    if (fromFile !=
        (size <= DataFileSampleSize ? verdict : LooksLikeDataFile(text.substr(0, DataFileSampleSize))))
        std::abort();
    return 0;
}
