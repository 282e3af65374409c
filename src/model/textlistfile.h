// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text-list files: one list line per text line, Windows-1252 bytes, CR LF written; CR LF, CR or LF
// read, byte 26 ends the text, lines cut to 255 bytes. Writes go through the one writer (safefile).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/bulkmemory.h"
#include "model/fileidentity.h"
#include "model/safefile.h"

// What a save loses of a text read by these rules, since it writes only what was read: the lines
// after an end-of-text mark (byte 26), which are never read, and the lines longer than
// TextListLineLimit, which are read cut.
struct TextListCuts {
    std::size_t LinesAfterEnd = 0; // lines with any byte after the mark, the rest of the mark's own included
    std::size_t LongLines = 0;
    bool Any() const noexcept { return LinesAfterEnd + LongLines > 0; }
};
// "<path>: 3 lines after an end-of-text mark will be dropped, 2 lines longer than 255 characters will
// be cut when the file is saved"; empty when nothing is lost.
std::string TextListCutsMessage(const std::string& path, TextListCuts cuts);

// Reads every line of the file, in file order; cuts, when given, gets what a save would lose.
// Throws Failure "Cannot open file <path>".
std::vector<std::string> ReadTextListFile(const std::string& path, TextListCuts* cuts = nullptr);
// Splits text already in memory by the same rules, calling take for each line.
void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take);
// Writes the lines, each followed by CR LF, into a file being replaced.
void WriteTextListLines(SafeFile& file, std::size_t count,
                        const std::function<std::string_view(std::size_t)>& lineAt);
// The same as a whole file of its own: WriteTextListLines and SafeFile's Commit. written, when given,
// gets the new file's identity. Throws Failure with the system's reason; the old file is then untouched.
void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt,
                       FileIdentity* written = nullptr);

inline constexpr std::size_t TextListLineLimit = 255;
// The biggest file read: several million entries. Reading a bigger one (a disk image opened by
// mistake, a file that keeps growing) would take the machine's memory for no list anyone keeps.
inline constexpr std::size_t TextListFileLimit = std::size_t(256) << 20;

// A whole file's bytes, read in one go: the first Size bytes of Data.
struct FileBytes {
    LargeBytes Data;
    std::size_t Size = 0;
    std::string_view View() const noexcept { return {Data.data(), Size}; }
};

// Reads the whole regular file. Throws Failure "Cannot open file <path>" when it does not exist, with
// the reason after a colon when it cannot be opened or is not a regular file (RefuseSpecialFile), and
// "File too large (more than 256 MB): <path>" past TextListFileLimit; after a read error, or once a
// file growing while it is read passes the limit, bytes holds what was read and a Failure is thrown.
void ReadFileBytes(const std::string& path, FileBytes& bytes);

// The text without a last line that has no line break: what a read stopped half way has for certain.
std::string_view CompleteLines(std::string_view text) noexcept;

// The lines that follow an end-of-text mark: the text after it split by the same rules, empty lines
// aside (a mark that ends the file, or one followed by a last line break, drops nothing).
std::size_t CountLinesAfterEnd(std::string_view rest) noexcept;

// The splitting rules of SplitTextList without a call through std::function, for the bulk loaders:
// one pass over the text that stops at every line break and at byte 26, sixteen bytes at a time.
// Returns what a save of the lines taken would lose.
template <class Take> TextListCuts ForEachTextListLine(std::string_view text, Take&& take) {
    TextListCuts cuts;
    const char* const begin = text.data();
    const std::size_t size = text.size();
    std::size_t lineStart = 0;
    // Handles the special byte at; false once the text has ended there.
    const auto atBreak = [&](std::size_t at) {
        const char c = begin[at];
        if (c == 26) {
            return false;
        }
        // The line feed of a CR LF pair ends no line of its own.
        if (c == '\n' && at == lineStart && at > 0 && begin[at - 1] == '\r') {
            lineStart = at + 1;
            return true;
        }
        const std::size_t length = at - lineStart;
        cuts.LongLines += length > TextListLineLimit ? 1 : 0;
        take(std::string_view(begin + lineStart, length < TextListLineLimit ? length : TextListLineLimit));
        lineStart = at + 1;
        return true;
    };
    std::size_t at = 0;
    bool ended = false;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eof = _mm_set1_epi8(26);
    while (!ended && at + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)), _mm_cmpeq_epi8(block, eof));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t found = at + static_cast<std::size_t>(__builtin_ctz(mask));
            if (!atBreak(found)) {
                ended = true;
                at = found;
                break;
            }
        }
        if (!ended) {
            at += 16;
        }
    }
#endif
    for (; !ended && at < size; ++at) {
        const char c = begin[at];
        if ((c == '\r' || c == '\n' || c == 26) && !atBreak(at)) {
            ended = true;
            break;
        }
    }
    // The text ends at byte 26, or at its size; a last line without a line break counts too.
    const std::size_t end = ended ? at : size;
    if (lineStart < end) {
        const std::size_t length = end - lineStart;
        cuts.LongLines += length > TextListLineLimit ? 1 : 0;
        take(std::string_view(begin + lineStart, length < TextListLineLimit ? length : TextListLineLimit));
    }
    if (ended) {
        cuts.LinesAfterEnd = CountLinesAfterEnd(text.substr(at + 1));
    }
    return cuts;
}
