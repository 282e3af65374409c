// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profilefile.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/safefile.h"
#include "support/failure.h"

namespace {

// One line of the file as it stands, so that a rewrite gives back every line it did not change.
struct ProfileLine {
    std::string Text;
    bool EndsWithCr = false;
};

using ProfileLines = std::vector<ProfileLine>;

// No settings file comes near this; a bigger one is not taken for one (and is never overwritten).
constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(line.substr(1, close - 1));
}

struct KeyValue {
    std::string_view Key;
    std::string_view Value;
};

// The key and value of a "Key=Value" line; comments and other lines have none.
std::optional<KeyValue> KeyValueOf(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (IsBlank(value.back()) || value.back() == '\r')) {
        value.remove_suffix(1);
    }
    return KeyValue{TrimBlanks(line.substr(0, equals)), value};
}

// Reads the whole file. Nothing for a missing file gives an empty list; any other failure gives none,
// and why, when given, gets the reason.
std::optional<ProfileLines> ReadLines(const std::string& file, std::string* why = nullptr) {
    const auto fail = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    ProfileLines lines;
    // A named pipe or a device is not waited on: only a regular file is a settings file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return lines;
        }
        return fail(std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "is not a regular file";
        ::close(fd);
        return fail(reason);
    }
    std::string content;
    char buffer[65536];
    std::string failed;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed = std::strerror(errno);
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > MaxFileSize) {
            failed =
                "larger than " + std::to_string(MaxFileSize >> 20) + " MB, more than a settings file holds";
            break;
        }
    }
    ::close(fd);
    if (!failed.empty()) {
        return fail(failed);
    }
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        ProfileLine line{content.substr(start, end - start)};
        if (!line.Text.empty() && line.Text.back() == '\r') {
            line.Text.pop_back();
            line.EndsWithCr = true;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

struct KeyPlace {
    std::optional<std::size_t> Section; // the "[Section]" line
    std::optional<std::size_t> Key;     // the key's line
    std::size_t SectionEnd = 0;         // after the last line of the section that is not blank
};

KeyPlace FindKey(const ProfileLines& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].Text);
        if (name) {
            if (place.Section) {
                break;
            }
            if (SameName(*name, section)) {
                place.Section = i;
                place.SectionEnd = i + 1;
            }
            continue;
        }
        if (!place.Section) {
            continue;
        }
        if (!TrimBlanks(lines[i].Text).empty()) {
            place.SectionEnd = i + 1;
        }
        const auto entry = KeyValueOf(lines[i].Text);
        if (entry && !place.Key && SameName(entry->Key, key)) {
            place.Key = i;
        }
    }
    return place;
}

// Replaces the file with the lines through the one writer of the program's files; false, with the old
// file as it was, when that fails.
bool ReplaceFile(const std::string& file, const ProfileLines& lines) {
    try {
        SafeFile replacement(file);
        for (const ProfileLine& line : lines) {
            replacement.Write(line.Text);
            replacement.Write(line.EndsWithCr ? "\r\n" : "\n");
        }
        replacement.Commit();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool IsKeyName(std::string_view key) {
    return !key.empty() && key == TrimBlanks(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';' && !HasLineBreak(key);
}

// Replaces the key's value where it stands, or adds it at the end of its section, or adds the section.
void SetKey(ProfileLines& lines, std::string_view section, const ProfileEntry& entry, bool crlf) {
    ProfileLine line{entry.Key + "=" + entry.Value, crlf};
    const KeyPlace place = FindKey(lines, section, entry.Key);
    if (place.Key) {
        line.EndsWithCr = lines[*place.Key].EndsWithCr;
        lines[*place.Key] = std::move(line);
    } else if (place.Section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.SectionEnd), std::move(line));
    } else {
        if (!lines.empty() && !TrimBlanks(lines.back().Text).empty()) {
            lines.push_back({std::string(), crlf});
        }
        lines.push_back({std::string("[").append(section).append("]"), crlf});
        lines.push_back(std::move(line));
    }
}

} // namespace

bool IsProfileSectionName(std::string_view name) {
    return !name.empty() && name == TrimBlanks(name) && name.find(']') == std::string_view::npos &&
           !HasLineBreak(name);
}

bool IsProfileKeyValue(std::string_view key, std::string_view value) {
    // The reader drops blanks at the end of a value.
    return IsKeyName(key) && !HasLineBreak(value) && (value.empty() || !IsBlank(value.back()));
}

namespace {

// A name or value that would change the file's structure when written is refused.
bool CanWrite(std::string_view section, std::string_view key, std::string_view value) {
    return IsProfileSectionName(section) && IsKeyName(key) && !HasLineBreak(value);
}

} // namespace

std::optional<std::vector<ProfileSection>> ReadProfileSections(const std::string& file, std::string* why) {
    const auto lines = ReadLines(file, why);
    if (!lines) {
        return std::nullopt;
    }
    std::vector<ProfileSection> sections;
    for (const ProfileLine& line : *lines) {
        // A NUL hides what follows it on its line from every reader: a section that would not be
        // seen (its keys then join the one before) or a value cut short. Such a file is not taken.
        if (line.Text.find('\0') != std::string::npos) {
            if (why != nullptr) {
                *why = "a NUL byte on line " + std::to_string(&line - lines->data() + 1);
            }
            return std::nullopt;
        }
        if (const auto name = SectionName(line.Text)) {
            sections.push_back({std::string(*name), {}});
        } else if (const auto entry = KeyValueOf(line.Text);
                   entry && !sections.empty() && IsKeyName(entry->Key)) {
            sections.back().Keys.push_back({std::string(entry->Key), std::string(entry->Value)});
        }
    }
    return sections;
}

std::vector<std::string> ProfileSectionLines(const std::vector<ProfileSection>& sections) {
    std::vector<std::string> lines;
    for (const ProfileSection& section : sections) {
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back("[" + section.Name + "]");
        for (const auto& [key, value] : section.Keys) {
            lines.push_back(key + "=" + value);
        }
    }
    return lines;
}

std::string ReadProfileString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view def) {
    const auto lines = ReadLines(file);
    if (!lines) {
        return std::string(def);
    }
    const KeyPlace place = FindKey(*lines, section, key);
    if (!place.Key) {
        return std::string(def);
    }
    return std::string(KeyValueOf((*lines)[*place.Key].Text)->Value);
}

std::string ProfileFileUnreadableReason(const std::string& file) {
    std::string why;
    return ReadLines(file, &why) ? std::string() : why;
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    const ProfileEntry entry{std::string(key), std::string(value)};
    return WriteProfileStrings(file, section, {&entry, 1});
}

bool WriteProfileStrings(const std::string& file, std::string_view section,
                         std::span<const ProfileEntry> entries) {
    for (const ProfileEntry& entry : entries) {
        if (!CanWrite(section, entry.Key, entry.Value)) {
            return false;
        }
    }
    auto lines = ReadLines(file);
    if (!lines) {
        return false;
    }
    // New lines follow the line ends the file already uses.
    const bool crlf = !lines->empty() && lines->front().EndsWithCr;
    for (const ProfileEntry& entry : entries) {
        SetKey(*lines, section, entry, crlf);
    }
    return ReplaceFile(file, *lines);
}
