// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --publish-caldav: the list published to its calendar server without a window, for cron.

#include <QString>

// Publishes the entries of dataFile to address, or to the server of the settings file when address
// is empty, with the password from the secret store or ~/.netrc. Prints the summary; returns 0, or 1
// with the reason (the server's answer) on stderr.
int RunPublishCalDav(const QString& dataFile, const QString& address);
