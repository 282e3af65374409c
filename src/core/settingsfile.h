// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: where it lives and every section the program keeps in it, [ZORV] (the options,
// the window placement, the open data file and the list font), [Reminders], [Recording] and
// [Guide sources]. Its
// folder is made before any write; each section is written in one replacement of the file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>

#include "core/guidesource.h"
#include "core/profilefile.h"
#include "model/reminders.h"
#include "support/shorttext.h"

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

// The guide window as the user left it; an empty or zero field stands for the window's own default.
struct GuideWindowLayout {
    int Width = 0;
    int Height = 0;
    std::vector<int> Splitter;            // the sizes of the choices and the programmes, left to right
    std::vector<int> DescriptionSplitter; // the sizes of the programmes and the description, top to bottom
    std::vector<int> Columns;             // the widths the user gave the table's columns; 0: fitted
};

// The list font's keys as the file holds them; on reading, a missing key leaves its field empty.
struct TStoredFont {
    std::optional<std::string> Name;
    std::optional<std::int16_t> Size;
    // The old platform's colour number: red in the lowest byte, then green and blue; a negative
    // number names a system colour.
    std::optional<std::int32_t> Color;
    // Both are read together, after every other key.
    std::optional<bool> Bold;
    std::optional<bool> Italic;
};

// The program file's name before its first ".", upper-cased, at most 8 characters.
ShortText MakeIniSection(const std::string& programPath);
// The program file's path with its extension replaced by ".INI" while the program runs from where it was
// built (its folder writable, no ../share/zorv/ZORV.HLP beside it); for an installed program, or one whose
// folder cannot be written, the same file name in $XDG_CONFIG_HOME/zorv/ (by default ~/.config/zorv/).
std::string MakeIniFileName(const std::string& programPath);
// The user's configuration folder: $XDG_CONFIG_HOME when it is absolute, else ~/.config.
QString UserConfigFolder();

inline constexpr int GuideWindowMinimum = 100;
inline constexpr int GuideWindowMaximum = 16384;

class SettingsFile {
public:
    // path: the file system's bytes; section: the name of the program's own section.
    SettingsFile(std::string path, ShortText section);
    // The settings file of the program at programPath (see MakeIniFileName and MakeIniSection), or
    // the program's section in the file at path when one is given.
    static SettingsFile ForProgram(const std::string& programPath, const std::string& path = {});

    const std::string& Path() const { return m_path; }
    ShortText Section() const { return m_section; }

    // Why the file cannot be read ("Permission denied", "Is a directory"); empty when it can, or when
    // there is none yet. A file that cannot be read reads as empty and is never written.
    std::string UnreadableReason() const;

    // [ZORV]. Throws Failure "'<value>' is not a valid integer value for <key> in <file>" at the first
    // bad integer; the keys before it have been taken.
    void ReadMain(TSettings& settings, TStoredFont& font) const;
    // Writes the thirteen keys in their order, all at once; false when the file could not be written.
    bool WriteMain(const TSettings& settings, const TStoredFont& font) const;

    // [Reminders]: Enabled ("1" or "0"), MinutesBefore (0 to 999), Marks (the record marks reminded, of
    // "+-?"; "none" for none) and Persistent ("1": notifications stay on screen until dismissed). Missing
    // keys keep the defaults (on, 5 minutes, every mark, kept on screen); a MinutesBefore that is not a
    // number keeps 5, one outside 0 to 999 is brought within.
    ReminderOptions ReadReminders() const;
    bool WriteReminders(const ReminderOptions& options) const;

    // [Recording], key Recorders: the recordings that can run at the same time, 1 to 9; a missing key
    // or any other value reads as 1.
    int ReadRecorders() const;
    bool WriteRecorders(int recorders) const;

    // [Guide sources]: Count, then for each source n from 1 SourceN (its location), DaysN (1 to 30,
    // else 7), EnabledN ("1" or "0") and LimitN (seconds; 0 or missing: the kind's own). An empty
    // SourceN is skipped. Writing replaces every source at once and clears the keys of sources no longer
    // there; a source with a problem (GuideSourceProblem) is never written and the write is refused.
    std::vector<GuideSource> ReadGuideSources() const;
    bool WriteGuideSources(const std::vector<GuideSource>& sources) const;

    // [Guide]: Width and Height (GuideWindowMinimum to GuideWindowMaximum pixels), Splitter and
    // DescriptionSplitter (sizes separated by commas), Columns (widths separated by commas, 0 for a
    // column the window fits itself). A value that is not such a number, or a list with one bad
    // number in it, reads as missing; keys the window does not know are left alone.
    GuideWindowLayout ReadGuideLayout() const;
    bool WriteGuideLayout(const GuideWindowLayout& layout) const;

private:
    std::string Read(std::string_view section, std::string_view key) const;
    bool Write(std::string_view section, std::span<const ProfileEntry> entries) const;

    std::string m_path;
    ShortText m_section;
};
