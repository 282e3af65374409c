// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files that travel beside a data file (week.zvd: week.zvr, week.zvm, week.zvh): their names, and
// the one way they are written.

#include <string>
#include <vector>

// The data file's path with its extension replaced by extension (".zvm"); a name without one gets it.
std::string SideFilePath(const std::string& dataFile, const char* extension);
// Replaces the file by the lines atomically, through the program's one atomic writer. Throws Failure
// with the system's reason; the old file is then untouched.
void WriteSideFile(const std::string& path, const std::vector<std::string>& lines);
