#include "batch/exportcommand.h"

#include <cstdio>

int RunExportIcs(const QStringList&) {
    std::fputs("zorv: --export-ics is not available yet\n", stderr);
    return 1;
}
