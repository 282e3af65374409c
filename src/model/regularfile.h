// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether what stands at a path is a regular file, the only kind the program reads or replaces.

#include <string>
#include <sys/stat.h>

// A folder, a named pipe, a device: what stands at a path where the program reads or writes a file and
// is not one. Throws Failure "<what> <path>: Is a directory" or "...: is not a regular file" at once,
// before any work that would be lost; a regular file, or nothing at all, passes. Links are followed.
inline constexpr const char* NotRegularReason = "is not a regular file";
void RefuseSpecialFile(const std::string& path, const char* what);
void RefuseSpecialFile(const struct stat& info, const char* what, const std::string& path);
// True when path is a regular file that can be opened for reading.
bool CanOpenForReading(const std::string& path);
