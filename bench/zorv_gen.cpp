// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_gen COUNT SEED [CHANNELFILE]: writes COUNT entry lines to standard output, CR LF ended, and
// with CHANNELFILE also the channel lines to that file.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "generator.h"

namespace {

bool WriteLines(std::FILE* out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fputs("\r\n", out) < 0) {
            return false;
        }
    }
    return std::fflush(out) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zorv_gen COUNT SEED [CHANNELFILE] > DATAFILE\n");
        return 2;
    }
    const auto count = std::strtoull(argv[1], nullptr, 10);
    const auto seed = std::strtoull(argv[2], nullptr, 10);
    if (argc == 4) {
        std::FILE* channels = std::fopen(argv[3], "wb");
        if (channels == nullptr || !WriteLines(channels, GeneratedChannelLines()) ||
            std::fclose(channels) != 0) {
            std::perror(argv[3]);
            return 1;
        }
    }
    if (!WriteLines(stdout, GeneratedEntryLines(count, seed))) {
        std::perror("zorv_gen");
        return 1;
    }
    return 0;
}
