// zorv_bench load FILE: loads the data file and its channel file as the program does and prints the
// number of entries. zorv_bench save FILE OUT: loads FILE, then saves the document as OUT.

#include <cstdio>
#include <cstring>

#include "model/scheduledocument.h"
#include "support/failure.h"

int main(int argc, char** argv) {
    const bool load = argc == 3 && std::strcmp(argv[1], "load") == 0;
    const bool save = argc == 4 && std::strcmp(argv[1], "save") == 0;
    if (!load && !save) {
        std::fprintf(stderr, "usage: zorv_bench load FILE | zorv_bench save FILE OUT\n");
        return 2;
    }
    try {
        ScheduleDocument document;
        document.Load(ShortText(argv[2]));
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
