// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the program when the user logs in: an XDG autostart entry, zorv.desktop in
// $XDG_CONFIG_HOME/autostart/ (by default ~/.config/autostart/), that starts it iconified.

#include <QString>

// The entry's path; empty when neither an absolute XDG_CONFIG_HOME nor HOME is set.
QString AutostartFilePath();
// True when the entry exists.
bool IsAutostartOn();
// The entry's text for the program at programPath (an absolute path), quoted as desktop entries require.
QByteArray AutostartEntry(const QString& programPath);
// Writes the entry (atomically, the folder created as needed) or removes it. False, with the message for
// the user in error, when that fails or the program's path cannot be written into the entry.
bool SetAutostart(bool on, const QString& programPath, QString& error);
