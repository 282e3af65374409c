#pragma once
// Settings files of the profile kind: "[Section]" lines and "Key=Value" lines, UTF-8. Keys are looked up
// without regard to case; other sections and lines are kept; the file is replaced atomically.

#include <span>
#include <string>
#include <string_view>

// The value of key in section, or def when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view def);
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
