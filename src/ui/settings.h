#pragma once
// The settings file: the options, the window placement, the open data file and the list font, read
// once at start-up and written once at close.

#include <QColor>
#include <QFont>
#include <cstdint>
#include <string>

#include "support/shorttext.h"

class QWidget;

struct TSettings {
    ShortText DataFile; // the file system's bytes; empty when the document has no file
    bool ShowDuration;
    bool ShowToolBar;
    bool ShowHints;
    std::int16_t WndLeft;
    std::int16_t WndTop;
    std::int16_t WndHeight;
    std::int16_t WndWidth;
};

extern const TSettings DefaultSettings;

// The entry list's font as the settings file stores it: face, size, colour, bold and italic.
struct TListFont {
    QFont Font;
    QColor Color;
};

// The list's initial font: "Courier" 11 points, navy, regular.
TListFont DefaultListFont();

// Computed once at start-up from the program file (QCoreApplication::applicationFilePath()).
extern std::string IniFileName;
extern ShortText IniSection;

// The program file's name before its first ".", upper-cased, at most 8 characters.
ShortText MakeIniSection(const std::string& programPath);
// The program file's path with its extension replaced by ".INI" while the program runs from where it was
// built (its folder writable, no ../share/zorv/ZORV.HLP beside it); for an installed program, or one whose
// folder cannot be written, the same file name in $XDG_CONFIG_HOME/zorv/ (by default ~/.config/zorv/).
std::string MakeIniFileName(const std::string& programPath);

// Throws Failure "'<value>' is not a valid integer value" at the first bad integer; the keys before it
// have been taken.
void LoadSettings(TSettings& settings, TListFont& listFont);
// Writes the thirteen keys in order; at the first failed write shows "Error writing <file>" and stops.
bool SaveSettings(const TSettings& settings, const TListFont& listFont, QWidget* parent);

// The number of recordings that can run at the same time, in the section [Recording] of the settings
// file, key Recorders: 1 to 9; a missing key or any other value reads as 1.
int LoadRecorders();
// Writes it at once; on failure shows "Error writing <file>".
bool SaveRecorders(int recorders, QWidget* parent);
