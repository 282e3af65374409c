// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --update-guides FILE.zvd [--source URL|PATH|tv_grab_NAME]...

#include <QString>
#include <QStringList>

// Fetches the enabled sources of the settings file and those given (not saved), a line for each, then
// adds what the watch rules of the data file take from all the cached guides together. Returns 0 when
// every source gave a guide, 1 when one did not (its last good guide used) or the rules could not be
// applied, 2 when a source given cannot be fetched at all.
int RunUpdateGuides(const QString& dataFileName, const QStringList& sources);
