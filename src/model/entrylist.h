// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sorted list of entry lines (also the channel list dialog's working list): ascending in the
// fold order, duplicates kept, stored compactly so that a million lines cost little more than their file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/textlistfile.h"
#include "support/shorttext.h"

// Rows next to each other: First and the Count rows after it.
struct RowRun {
    int First = 0;
    int Count = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

// How many rows the runs hold.
inline int RowsIn(std::span<const RowRun> runs) noexcept {
    long long rows = 0;
    for (const RowRun& run : runs) {
        rows += run.Count;
    }
    return static_cast<int>(rows);
}

class EntryList {
public:
    int Count() const noexcept;
    // The line at a 0-based position; the view stays valid until the list changes.
    std::string_view LineView(int index) const;
    ShortText Line(int index) const { return ShortText(LineView(index)); }
    // The lines from first on, in order, as many as views holds or the list has; returns how many.
    // Faster than LineView line by line for a pass over many lines.
    std::size_t LineViews(int first, std::span<std::string_view> views) const;
    // The length of the longest line, read from the lines' index without visiting the lines.
    std::size_t LongestLineLength() const noexcept;
    // The bytes a save writes: every line with its CR LF, read from the lines' index likewise.
    std::size_t SavedSize() const noexcept;
    // The first position whose line does not come before line in the fold order (Count() when none).
    int LowerBound(std::string_view line) const;
    // The first position of a line equal to this one byte for byte, or -1 when there is none.
    int Find(std::string_view line) const;
    // Inserts at the sorted place (after equal lines) and returns that position.
    int Add(ShortText line);
    void RemoveAt(int index);
    // Removes the runs of rows (ascending, apart from one another) in one pass over the lines; throws
    // Failure, with the list unchanged, for runs out of that order or out of the list.
    void RemoveRuns(std::span<const RowRun> runs);
    // The opposite of RemoveRuns: puts the lines in at the rows they are to stand at in the list as it
    // will be (ascending). The caller knows that the rows keep the order (they are where the lines
    // stood before a removal); throws Failure, with the list unchanged, for rows out of order or range.
    void InsertAtRows(std::span<const int> rows, std::span<const std::string_view> lines);
    // RemoveRuns that gives the removed lines, in order, as a list of their own. A run of the whole
    // list hands over the list's memory as it stands, without a copy.
    EntryList TakeRuns(std::span<const RowRun> runs);
    // InsertAtRows of the lines of taken; into an empty list they move back without a copy.
    void PutBack(std::span<const int> rows, EntryList taken);
    // The lines from first on, count of them, each given to take in order.
    template <class Take> void ForEachLine(int first, int count, Take&& take) const;
    void Clear();
    // Replaces the content by these lines, sorted once in bulk.
    void Assign(std::vector<std::string> lines);
    // Reads a text-list file into the list (emptied first); throws Failure as ReadTextListFile.
    // Returns what a save of the lines read would lose of the file (TextListCuts).
    TextListCuts LoadFromFile(const std::string& path);
    // Writes the list as a text-list file; throws Failure as WriteTextListFile.
    void SaveToFile(const std::string& path, FileIdentity* written = nullptr) const;
    // Writes the list's lines into a file being replaced, to be committed with others.
    void WriteTo(SafeFile& file) const;
    // The first position from first on whose line passes the test, -1 when none does. A pass over many
    // lines: it reads lines ahead of the test, so that lines scattered in memory after a load cost
    // little more than lines side by side.
    template <class Test> int FindFrom(int first, Test&& test) const;
    // The first position whose line does not pass the test (Count() when all do), for a test that the
    // lines pass up to some position and fail from there on, as "comes before a key" does in the sorted
    // list. A binary search over the chunks' first lines, then within one chunk.
    template <class Before> int PartitionPoint(Before&& before) const;

private:
    // Lines stand in chunks of a few thousand, so that an insert or a removal moves little memory.
    // After a bulk load a chunk's lines are still those of the loaded text (m_sharedBytes, located
    // by m_sharedLines); the first change gives the chunk bytes of its own.
    struct Chunk {
        std::vector<char> Own;
        std::vector<std::uint32_t> Ends; // where each own line ends in Own
        std::size_t SharedFirst = 0;
        std::size_t SharedCount = 0;
        bool Shared = false;
        std::size_t Count() const noexcept { return Shared ? SharedCount : Ends.size(); }
    };
    struct SortRecord;
    using SortRecords = std::vector<SortRecord, LargePageAllocator<SortRecord>>;
    using LineIndex = std::vector<std::uint64_t, LargePageAllocator<std::uint64_t>>;

    std::string_view LineIn(const Chunk& chunk, std::size_t local) const noexcept;
    void Unshare(Chunk& chunk);
    // The chunk and the place in it of a 0-based position.
    std::pair<std::size_t, std::size_t> Locate(int index) const;
    // Replaces the content by the lines of text (kept as the shared bytes), split by the text-list
    // rules, up to length.
    TextListCuts BuildFromText(LargeBytes text, std::size_t length);
    // Replaces the content by the lines the records point to in the shared bytes, sorted once.
    void BuildSorted(SortRecords& records);
    // Makes the chunks over m_sharedLines, which hold the lines in order.
    void ShareLoadedLines();
    void SplitChunk(std::size_t chunk);
    void InsertLineAt(int row, std::string_view line);
    // Makes m_starts and m_count from the chunks, and lets the shared bytes go when no chunk uses them.
    void CountChunks();

    std::vector<Chunk> m_chunks;
    std::vector<int> m_starts; // the position of each chunk's first line
    int m_count = 0;
    LargeBytes m_sharedBytes;
    LineIndex m_sharedLines; // offset << 8 | length of each line in m_sharedBytes
    std::size_t m_sharedChunks = 0;
};

template <class Take> void EntryList::ForEachLine(int first, int count, Take&& take) const {
    std::string_view block[512];
    for (int done = 0; done < count;) {
        const std::size_t wanted = std::min<std::size_t>(512, static_cast<std::size_t>(count - done));
        const std::size_t got = LineViews(first + done, std::span(block, wanted));
        if (got == 0) {
            return;
        }
        for (std::size_t k = 0; k < got; ++k) {
            take(block[k]);
        }
        done += static_cast<int>(got);
    }
}

template <class Test> int EntryList::FindFrom(int first, Test&& test) const {
    if (first < 0) {
        first = 0;
    }
    if (first >= m_count) {
        return -1;
    }
    // How many lines ahead of the test their bytes are asked for.
    constexpr std::size_t Ahead = 16;
    auto [chunk, local] = Locate(first);
    for (; chunk < m_chunks.size(); ++chunk, local = 0) {
        const Chunk& c = m_chunks[chunk];
        const std::size_t count = c.Count();
        for (; local < count; ++local) {
            if (c.Shared && local + Ahead < count) {
                const std::uint64_t ahead = m_sharedLines[c.SharedFirst + local + Ahead];
                const char* bytes = m_sharedBytes.data() + (ahead >> 8);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + (ahead & 0xFF));
            }
            if (test(LineIn(c, local))) {
                return m_starts[chunk] + static_cast<int>(local);
            }
        }
    }
    return -1;
}

template <class Before> int EntryList::PartitionPoint(Before&& before) const {
    if (m_count == 0) {
        return 0;
    }
    std::size_t low = 0;
    std::size_t high = m_chunks.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_chunks[middle].Count() > 0 && before(LineIn(m_chunks[middle], 0))) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Every chunk before low begins with a line that passes; the answer lies in the last of them.
    if (low == 0) {
        return 0;
    }
    const Chunk& chunk = m_chunks[low - 1];
    std::size_t first = 1;
    std::size_t last = chunk.Count();
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (before(LineIn(chunk, middle))) {
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    return m_starts[low - 1] + static_cast<int>(first);
}
