// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings files of the profile kind: "[Section]" lines and "Key=Value" lines, UTF-8. Keys are looked up
// without regard to case; other sections and lines are kept; the file is replaced atomically.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The value of key in section, or def when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view def);
// Why the file cannot be read; empty when it can or does not exist. Such a file is never written.
std::string ProfileFileUnreadableReason(const std::string& file);
// Creates the file, the section or the key as needed and replaces an existing value. False on failure.
bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value);

struct ProfileEntry {
    std::string Key;
    std::string Value;
};
// Sets every key of section in one replacement of the file: either all are written or the file stays
// as it was. False when a name or value cannot be written or the file cannot be replaced.
bool WriteProfileStrings(const std::string& file, std::string_view section,
                         std::span<const ProfileEntry> entries);

// One section of a profile file with its keys and values in file order.
struct ProfileSection {
    std::string Name;
    std::vector<ProfileEntry> Keys;
};

// Every section of the file in file order; lines before the first section, comments and lines that
// could not be written back as they are ("=x") are not kept.
// Empty for a missing file; nothing when the file cannot be read or holds a NUL byte, and why, when
// given, then gets the reason ("Is a directory", "a NUL byte on line 3").
std::optional<std::vector<ProfileSection>> ReadProfileSections(const std::string& file,
                                                               std::string* why = nullptr);
// True when the name can stand in a "[Section]" line and reads back the same.
bool IsProfileSectionName(std::string_view name);
// True when the key and the value can stand in a "Key=Value" line and read back the same.
bool IsProfileKeyValue(std::string_view key, std::string_view value);
// The lines of a file holding the sections, a blank line between two; every name, key and value
// must pass the checks above.
std::vector<std::string> ProfileSectionLines(const std::vector<ProfileSection>& sections);
