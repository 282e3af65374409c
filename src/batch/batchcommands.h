// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks for that needs no window: the usage, the version, a usage error, a guide
// import or a calendar export. Needs no display.

#include "batch/commandline.h"

// True when the command line starts the window.
bool StartsWindow(const CommandLine& line);
// Acts on any other command line, under a QCoreApplication made here when there is none yet; returns
// the program's exit status.
int RunWithoutWindow(const CommandLine& line, int& argc, char* argv[]);
