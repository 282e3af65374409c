#pragma once
// Text-list files: one list line per text line, Windows-1252 bytes, CR LF written; CR LF, CR or LF
// read, byte 26 ends the text, lines cut to 255 bytes. Writes replace the file atomically.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reads every line of the file, in file order. Throws Failure "Cannot open file <path>".
std::vector<std::string> ReadTextListFile(const std::string& path);
// Splits text already in memory by the same rules, calling take for each line.
void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take);
// Writes the lines, each followed by CR LF, to a temporary file in the same folder, flushes it and
// renames it over path. Throws Failure with the system's reason; the old file is then untouched.
void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt);
