// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --export-ics FILE.zvd OUT.ics [--from-today] [--record-only]

#include <QString>

#include "exchange/calendarexport.h"

// Writes the entries of the data file to the calendar file, with the alarm of the settings file's
// reminder options. Returns the exit status.
int RunExportIcs(const QString& dataFileName, const QString& calendarFileName, CalendarExportOptions options);
