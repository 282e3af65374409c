// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --delete-before DATE FILE.zvd [--keep-marked]

#include <QString>

// Removes from the data file the entries that end before the date (yyyy-mm-dd, or "today"), those
// marked + left when keepMarked, and saves it in place of the old one; prints "N entries deleted".
// Returns the exit status: 1, with the files as they were, on any failure.
int RunDeleteBefore(const QString& date, const QString& dataFileName, bool keepMarked);
