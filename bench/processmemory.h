// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For benchmarks: the memory this process holds.

#include <fstream>
#include <unistd.h>

// The resident memory of this process, in bytes.
inline long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}
