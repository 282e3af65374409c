// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget side of the settings file: the list font as QFont and QColor, and the "Error writing
// <file>" message when a section cannot be written. The file itself is core/settingsfile.

#include <QColor>
#include <QFont>

#include "core/settingsfile.h"

class QWidget;

// The entry list's font as the settings file stores it: face, size, colour, bold and italic.
struct TListFont {
    QFont Font;
    QColor Color;
};

// The list's initial font: "Courier" 11 points, navy, regular.
TListFont DefaultListFont();

// Reads [ZORV]. Throws Failure "'<value>' is not a valid integer value" at the first bad integer; the
// keys before it have been taken.
void LoadSettings(const SettingsFile& file, TSettings& settings, TListFont& listFont);
// Writes the thirteen keys in order, in one write; on failure shows "Error writing <file>".
bool SaveSettings(const SettingsFile& file, const TSettings& settings, const TListFont& listFont,
                  QWidget* parent);

// Shows "Error writing <file>" over parent, with the reason on a second line when the program refused
// the file itself (another user's link in a shared folder, not a regular file).
void ShowSettingsWriteError(const SettingsFile& file, QWidget* parent);
