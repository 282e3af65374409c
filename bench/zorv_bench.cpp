// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench load FILE: loads the data file and its channel file as the program does and prints the
// number of entries. zorv_bench save FILE OUT: loads FILE, then saves the document as OUT.
// zorv_bench find FILE TEXT: loads FILE, then looks for the first entry whose title or channel holds
// TEXT as Find text does; prints its row (0-based) or "none", and on stderr the seconds the search took.
// zorv_bench overlaps FILE [RECORDERS]: loads FILE, finds the recordings that clash for that many
// recorders (1 unless given) and prints "N entries overlap".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/overlaps.h"
#include "model/scheduledocument.h"
#include "model/textsearch.h"
#include "support/failure.h"

int main(int argc, char** argv) {
    const bool load = argc == 3 && std::strcmp(argv[1], "load") == 0;
    const bool save = argc == 4 && std::strcmp(argv[1], "save") == 0;
    const bool find = argc == 4 && std::strcmp(argv[1], "find") == 0;
    const bool overlaps = (argc == 3 || argc == 4) && std::strcmp(argv[1], "overlaps") == 0;
    int recorders = DefaultRecorders;
    if (overlaps && argc == 4) {
        char* end = nullptr;
        const long value = std::strtol(argv[3], &end, 10);
        if (*argv[3] == '\0' || *end != '\0' || value < MinRecorders || value > MaxRecorders) {
            std::fprintf(stderr, "zorv_bench: RECORDERS is a number from %d to %d\n", MinRecorders,
                         MaxRecorders);
            return 2;
        }
        recorders = static_cast<int>(value);
    }
    if (!load && !save && !find && !overlaps) {
        std::fprintf(stderr,
                     "usage: zorv_bench load FILE | zorv_bench save FILE OUT | zorv_bench find FILE TEXT"
                     " | zorv_bench overlaps FILE [RECORDERS]\n");
        return 2;
    }
    try {
        ScheduleDocument document;
        document.Load(ShortText(argv[2]));
        if (find) {
            const auto start = std::chrono::steady_clock::now();
            const int row = FindNextHoldingText(document.Entries, -1, ShortText(argv[3]));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (row < 0) {
                std::printf("none\n");
            } else {
                std::printf("%d\n", row);
            }
            std::fprintf(stderr, "search %.6f s\n", took.count());
            return 0;
        }
        if (overlaps) {
            Overlaps clashes;
            clashes.SetRecorders(recorders, document.Entries);
            std::printf("%d entries overlap\n", clashes.Count());
            return 0;
        }
        if (save) {
            document.Save(ShortText(argv[3]));
        }
        std::printf("%d\n", document.Entries.Count());
    } catch (const Failure& failure) {
        std::fprintf(stderr, "zorv_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
