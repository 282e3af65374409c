#include "batch/importcommand.h"

#include <cstdio>

int RunImportXmltv(const QStringList&) {
    std::fputs("zorv: --import-xmltv is not available yet\n", stderr);
    return 1;
}
