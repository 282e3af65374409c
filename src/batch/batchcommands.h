#pragma once
// The commands that run without a window (a guide import, a calendar export): recognised from the
// first argument before any display is looked for.

// True when the first argument names a batch command.
bool IsBatchCommand(int argc, char* argv[]);
// Runs it under a QCoreApplication; returns the program's exit status.
int RunBatchCommand(int argc, char* argv[]);
