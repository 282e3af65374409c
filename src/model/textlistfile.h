#pragma once
// Text-list files: one list line per text line, Windows-1252 bytes, CR LF written; CR LF, CR or LF
// read, byte 26 ends the text, lines cut to 255 bytes. Writes replace the file atomically.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads every line of the file, in file order. Throws Failure "Cannot open file <path>".
std::vector<std::string> ReadTextListFile(const std::string& path);
// True when path is a regular file that can be opened for reading.
bool CanOpenForReading(const std::string& path);
// Splits text already in memory by the same rules, calling take for each line.
void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take);
// Writes the lines, each followed by CR LF, to a temporary file in the same folder, flushes it and
// renames it over path. Throws Failure with the system's reason; the old file is then untouched.
void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt);

inline constexpr std::size_t TextListLineLimit = 255;

// A whole file's bytes, read in one go.
struct FileBytes {
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;
    std::string_view View() const noexcept { return {Data.get(), Size}; }
};

// Reads the whole regular file. Throws Failure "Cannot open file <path>" when it cannot be opened;
// after a read error bytes holds what was read before it and a Failure with the reason is thrown.
void ReadFileBytes(const std::string& path, FileBytes& bytes);

// The text without a last line that has no line break: what a read stopped half way has for certain.
std::string_view CompleteLines(std::string_view text) noexcept;

// The splitting rules of SplitTextList without a call through std::function, for the bulk loaders.
template <class Take> void ForEachTextListLine(std::string_view text, Take&& take) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* start = p;
    while (p != end) {
        const char c = *p;
        if (static_cast<unsigned char>(c) > 26 || (c != '\r' && c != '\n' && c != 26)) {
            ++p;
            continue;
        }
        if (c == 26) {
            break;
        }
        const std::size_t length = static_cast<std::size_t>(p - start);
        take(std::string_view(start, length < TextListLineLimit ? length : TextListLineLimit));
        ++p;
        if (c == '\r' && p != end && *p == '\n') {
            ++p;
        }
        start = p;
    }
    if (p != start) {
        const std::size_t length = static_cast<std::size_t>(p - start);
        take(std::string_view(start, length < TextListLineLimit ? length : TextListLineLimit));
    }
}
