#pragma once
// Text-list files: one list line per text line, Windows-1252 bytes, CR LF written; CR LF, CR or LF
// read, byte 26 ends the text, lines cut to 255 bytes. Writes replace the file atomically.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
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
// The biggest file read: several million entries. Reading a bigger one (a disk image opened by
// mistake, a file that keeps growing) would take the machine's memory for no list anyone keeps.
inline constexpr std::size_t TextListFileLimit = std::size_t(256) << 20;

// Memory for the big buffers of a bulk load, in large pages where the system offers them: a file of a
// million lines then costs a few dozen page faults instead of tens of thousands. Throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes) noexcept;

// An allocator over AllocateLarge whose elements start uninitialised (no zero fill of a buffer that
// a read overwrites at once).
template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() noexcept = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { FreeLarge(memory, n * sizeof(T)); }
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

using LargeBytes = std::vector<char, LargePageAllocator<char>>;

// A whole file's bytes, read in one go: the first Size bytes of Data.
struct FileBytes {
    LargeBytes Data;
    std::size_t Size = 0;
    std::string_view View() const noexcept { return {Data.data(), Size}; }
};

// Reads the whole regular file. Throws Failure "Cannot open file <path>" when it cannot be opened and
// "File too large (more than 256 MB): <path>" past TextListFileLimit; after a read error, or once a
// file growing while it is read passes the limit, bytes holds what was read and a Failure is thrown.
void ReadFileBytes(const std::string& path, FileBytes& bytes);

// The text without a last line that has no line break: what a read stopped half way has for certain.
std::string_view CompleteLines(std::string_view text) noexcept;

// The splitting rules of SplitTextList without a call through std::function, for the bulk loaders.
template <class Take> void ForEachTextListLine(std::string_view text, Take&& take) {
    if (text.empty()) {
        return;
    }
    const char* p = text.data();
    if (const void* stop = std::memchr(p, 26, text.size())) {
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(stop) - p));
    }
    const char* const textEnd = p + text.size();
    // The next carriage return and the next line feed, each searched for again once passed.
    auto next = [textEnd](const char* from, char c) {
        const void* found =
            from == textEnd ? nullptr : std::memchr(from, c, static_cast<std::size_t>(textEnd - from));
        return found != nullptr ? static_cast<const char*>(found) : textEnd;
    };
    const char* nextCr = next(p, '\r');
    const char* nextLf = next(p, '\n');
    while (p != textEnd) {
        const char* const lineEnd = nextCr < nextLf ? nextCr : nextLf;
        const std::size_t length = static_cast<std::size_t>(lineEnd - p);
        take(std::string_view(p, length < TextListLineLimit ? length : TextListLineLimit));
        if (lineEnd == textEnd) {
            break;
        }
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != textEnd && *p == '\n') {
            ++p;
        }
        if (nextCr < p) {
            nextCr = next(p, '\r');
        }
        if (nextLf < p) {
            nextLf = next(p, '\n');
        }
    }
}
