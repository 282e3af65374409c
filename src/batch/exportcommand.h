#pragma once
// zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]

#include <QStringList>

// arguments: what follows "--export-ics". Returns the exit status.
int RunExportIcs(const QStringList& arguments);
