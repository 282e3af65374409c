// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget side of the settings file: the list font as QFont and QColor, and the "Error writing
// <file>" message when a section cannot be written. The file itself is core/settingsfile.

#include <QColor>
#include <QFont>
#include <QString>

#include "core/settingsfile.h"

class QWidget;

// The entry list's font as the settings file stores it: face, size, colour, bold and italic.
struct TListFont {
    QFont Font;
    QColor Color;
};

// The list's initial font: "Courier" 11 points, navy, regular.
TListFont DefaultListFont();

// Reads [ZORV]. Throws Failure "'<value>' is not a valid integer value for <key> in <file>" at the
// first bad integer; the keys before it have been taken. Returns what the user is to be told of a
// value not taken (a font size outside the font dialog's sizes), empty when there is nothing.
QString LoadSettings(const SettingsFile& file, TSettings& settings, TListFont& listFont);
// "Cannot read the settings file <file>: <reason>" with what follows from it; empty when the file
// can be read or does not exist yet.
QString UnreadableSettingsText(const SettingsFile& file);
// Writes the thirteen keys in order, in one write; on failure shows "Error writing <file>".
bool SaveSettings(const SettingsFile& file, const TSettings& settings, const TListFont& listFont,
                  QWidget* parent);

// Shows "Error writing <file>" over parent, with the reason on a second line when the program refused
// the file itself (another user's link in a shared folder, not a regular file).
void ShowSettingsWriteError(const SettingsFile& file, QWidget* parent);
