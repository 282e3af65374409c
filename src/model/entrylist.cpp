// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entrylist.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>

#include "model/foldorder.h"
#include "support/failure.h"

namespace {

// A chunk grows to MaxChunkLines before it is split in two; a bulk load fills chunks to half that.
constexpr std::size_t MaxChunkLines = 4096;
// Half-full chunks leave room for 2048 more lines before an insertion has to split one.
constexpr std::size_t BulkChunkLines = MaxChunkLines / 2;

// Three keys of eight bytes each; SortRecord and TieLess both depend on this length.
constexpr std::size_t KeyBytes = 24;

// Below this many lines one thread sorts faster than several.
constexpr std::size_t ParallelSortMinimum = std::size_t(1) << 16;

// The first byte ends up in the highest eight bits, so comparing two keys as numbers gives the
// same order as comparing their eight folded bytes from left to right. The caller must supply
// eight readable bytes.
std::uint64_t FoldedKey(const unsigned char* bytes) noexcept {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) {
        key = key << 8 | FoldCaseTable[bytes[i]];
    }
    return key;
}

// The order of two lines whose first 24 folded bytes are equal.
bool TieLess(std::string_view a, std::string_view b) noexcept {
    // When both lines fill the keys, their equal first 24 folded bytes can be skipped. A shorter
    // line was padded with zeros, so equal keys say nothing certain about its length and the whole
    // lines are compared. The same full comparison settles lines that differ only before folding.
    if (a.size() >= KeyBytes && b.size() >= KeyBytes) {
        const int folded = CompareFoldedOnly(a.substr(KeyBytes), b.substr(KeyBytes));
        if (folded != 0) {
            return folded < 0;
        }
    }
    return CompareFolded(a, b) < 0;
}

void InsertLine(std::vector<char>& bytes, std::vector<std::uint32_t>& ends, std::size_t local,
                std::string_view line) {
    const std::uint32_t start = local == 0 ? 0 : ends[local - 1];
    const auto length = static_cast<std::uint32_t>(line.size());
    bytes.insert(bytes.begin() + start, line.begin(), line.end());
    ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(local), start + length);
    for (std::size_t i = local + 1; i < ends.size(); ++i) {
        ends[i] += length;
    }
}

void EraseLine(std::vector<char>& bytes, std::vector<std::uint32_t>& ends, std::size_t local) {
    const std::uint32_t start = local == 0 ? 0 : ends[local - 1];
    const std::uint32_t length = ends[local] - start;
    bytes.erase(bytes.begin() + start, bytes.begin() + start + length);
    ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(local));
    for (std::size_t i = local; i < ends.size(); ++i) {
        ends[i] -= length;
    }
}

} // namespace

// One line of a bulk load: its first 24 folded bytes as three big-endian numbers, so that nearly all
// comparisons of the sort never touch the lines themselves (entry lines differ within date, times and
// channel), and where the line stands.
struct EntryList::SortRecord {
    std::uint64_t Key0;
    std::uint64_t Key1;
    std::uint64_t Key2;
    std::uint64_t OffsetAndLength; // offset << 8 | length; lines hold at most 255 bytes

    // The length must fit into the low eight bits, or it would spill into the offset; both callers
    // pass lines within the limit.
    SortRecord(const char* base, std::size_t offset, std::size_t length) noexcept
        : OffsetAndLength(static_cast<std::uint64_t>(offset) << 8 | length) {
        // Bytes past the end read as 0, which sorts a shorter line first as the fold order does.
        unsigned char prefix[KeyBytes] = {};
        if (length > 0) {
            std::memcpy(prefix, base + offset, std::min(length, KeyBytes));
        }
        Key0 = FoldedKey(prefix);
        Key1 = FoldedKey(prefix + 8);
        Key2 = FoldedKey(prefix + 16);
    }

    std::size_t Offset() const noexcept { return static_cast<std::size_t>(OffsetAndLength >> 8); }
    std::size_t Length() const noexcept { return static_cast<std::size_t>(OffsetAndLength & 0xFF); }
};

// A shared chunk finds its lines through the common index, any other through its own ends. An
// index value of 256040 means offset 1000 and length 40. The view points into the list's storage
// and is good only until that storage changes or is released.
std::string_view EntryList::LineIn(const Chunk& chunk, std::size_t local) const noexcept {
    if (chunk.Shared) {
        const std::uint64_t line = m_sharedLines[chunk.SharedFirst + local];
        return {m_sharedBytes.data() + (line >> 8), static_cast<std::size_t>(line & 0xFF)};
    }
    const std::uint32_t start = local == 0 ? 0 : chunk.Ends[local - 1];
    return {chunk.Own.data() + start, chunk.Ends[local] - start};
}

// Gives a chunk its own copy of its lines, which must happen before one is inserted or erased,
// because the loaded bytes and their index serve other chunks too.
void EntryList::Unshare(Chunk& chunk) {
    if (!chunk.Shared) {
        return;
    }
    std::vector<char> own;
    std::vector<std::uint32_t> ends;
    // One more than needed now, for the line that an insertion usually adds next.
    ends.reserve(chunk.SharedCount + 1);
    for (std::size_t i = 0; i < chunk.SharedCount; ++i) {
        const std::string_view line = LineIn(chunk, i);
        own.insert(own.end(), line.begin(), line.end());
        ends.push_back(static_cast<std::uint32_t>(own.size()));
    }
    // Own and Ends are filled before Shared is cleared: LineIn picks the storage by that flag and
    // had to read the shared one throughout the loop.
    chunk.Own = std::move(own);
    chunk.Ends = std::move(ends);
    chunk.Shared = false;
    // The last chunk to leave the shared storage frees it, so views into it do not survive this
    // call.
    if (--m_sharedChunks == 0) {
        m_sharedBytes = {};
        m_sharedLines = {};
    }
}

int EntryList::Count() const noexcept {
    return m_count;
}

std::size_t EntryList::SavedSize() const noexcept {
    std::size_t bytes = 0;
    for (const Chunk& chunk : m_chunks) {
        if (chunk.Shared) {
            for (std::size_t i = 0; i < chunk.SharedCount; ++i) {
                bytes += m_sharedLines[chunk.SharedFirst + i] & 0xFF;
            }
        } else if (!chunk.Ends.empty()) {
            bytes += chunk.Ends.back();
        }
        bytes += 2 * chunk.Count();
    }
    return bytes;
}

std::size_t EntryList::LongestLineLength() const noexcept {
    std::size_t longest = 0;
    for (const Chunk& chunk : m_chunks) {
        if (chunk.Shared) {
            for (std::size_t i = 0; i < chunk.SharedCount; ++i) {
                // The length is in the low byte of the index value, so the text itself is not
                // touched.
                longest = std::max<std::size_t>(longest, m_sharedLines[chunk.SharedFirst + i] & 0xFF);
            }
        } else {
            std::uint32_t start = 0;
            for (const std::uint32_t end : chunk.Ends) {
                longest = std::max<std::size_t>(longest, end - start);
                start = end;
            }
        }
    }
    return longest;
}

// m_starts holds the row of each chunk's first line. With starts {0, 2048, 4096}, row 2050 has
// 4096 as the first greater start, so it lies in chunk 1 at local place 2.
std::pair<std::size_t, std::size_t> EntryList::Locate(int index) const {
    if (index < 0 || index >= m_count) {
        throw Failure("List index out of bounds (" + std::to_string(index) + ")");
    }
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const auto chunk = static_cast<std::size_t>(after - m_starts.begin() - 1);
    return {chunk, static_cast<std::size_t>(index - m_starts[chunk])};
}

std::string_view EntryList::LineView(int index) const {
    const auto [chunk, local] = Locate(index);
    return LineIn(m_chunks[chunk], local);
}

std::size_t EntryList::LineViews(int first, std::span<std::string_view> views) const {
    // A start at or past the end gives no views, but a negative one reaches Locate and throws.
    if (first >= m_count || views.empty()) {
        return 0;
    }
    auto [chunk, local] = Locate(first);
    std::size_t filled = 0;
    // Only the first chunk is entered in its middle; local goes back to 0 for those that follow.
    for (; chunk < m_chunks.size() && filled < views.size(); ++chunk, local = 0) {
        const Chunk& part = m_chunks[chunk];
        for (; local < part.Count() && filled < views.size(); ++local) {
            views[filled++] = LineIn(part, local);
        }
    }
    return filled;
}

// Returns the first row whose line is not less than the given one in fold order, or m_count when
// there is none. It relies on the list being sorted.
int EntryList::LowerBound(std::string_view line) const {
    int low = 0;
    int high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareFolded(LineView(middle), line) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int EntryList::Find(std::string_view line) const {
    // In the fold order only byte-equal lines compare equal.
    const int row = LowerBound(line);
    // LowerBound may return m_count, which LineView would reject, so the row is tested first.
    return row < m_count && LineView(row) == line ? row : -1;
}

int EntryList::Add(ShortText line) {
    const std::string_view text = line.View();
    if (m_count == INT_MAX) {
        throw Failure("Unable to insert a line");
    }
    // The search below starts at the second chunk, so a first one must exist even if it is empty.
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_starts.push_back(0);
    }
    // The last chunk whose first line is not greater than the new one takes it.
    const auto later = std::upper_bound(m_chunks.begin() + 1, m_chunks.end(), text,
                                        [this](std::string_view value, const Chunk& chunk) {
                                            return CompareFolded(value, LineIn(chunk, 0)) < 0;
                                        });
    // The first chunk is left out of the search, so the result is at least 0 and a line smaller
    // than all others goes into chunk 0.
    const auto chunk = static_cast<std::size_t>(later - m_chunks.begin() - 1);
    Chunk& target = m_chunks[chunk];
    std::size_t low = 0;
    std::size_t high = target.Count();
    // Equal lines send the search upward, so a new line goes behind the ones equal to it.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (CompareFolded(text, LineIn(target, middle)) < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    // A shared chunk has nothing in Own and Ends yet, so the insertion has to wait for this.
    Unshare(target);
    InsertLine(target.Own, target.Ends, low, text);
    for (std::size_t i = chunk + 1; i < m_starts.size(); ++i) {
        ++m_starts[i];
    }
    ++m_count;
    // Taken before a split, which moves lines between chunks but changes no row. After SplitChunk
    // the reference target may be dangling.
    const int position = m_starts[chunk] + static_cast<int>(low);
    if (target.Count() > MaxChunkLines) {
        SplitChunk(chunk);
    }
    return position;
}

// Works on Own and Ends, so the chunk must be unshared already, and it needs at least two lines,
// or keep - 1 would wrap around. From 4097 lines, 2048 stay and 2049 move to the new chunk.
void EntryList::SplitChunk(std::size_t chunk) {
    Chunk upper;
    Chunk& lower = m_chunks[chunk];
    const std::size_t keep = lower.Count() / 2;
    const std::uint32_t cut = lower.Ends[keep - 1];
    upper.Own.assign(lower.Own.begin() + cut, lower.Own.end());
    upper.Ends.reserve(lower.Count() - keep);
    for (std::size_t i = keep; i < lower.Count(); ++i) {
        // The upper half's bytes now start at 0, so the cut is taken off its ends.
        upper.Ends.push_back(lower.Ends[i] - cut);
    }
    lower.Own.resize(cut);
    lower.Own.shrink_to_fit();
    lower.Ends.resize(keep);
    lower.Ends.shrink_to_fit();
    const int upperStart = m_starts[chunk] + static_cast<int>(keep);
    // Inserting may move all chunks, so lower must not be used from here on.
    m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, upperStart);
}

void EntryList::RemoveAt(int index) {
    const auto [chunk, local] = Locate(index);
    Chunk& target = m_chunks[chunk];
    Unshare(target);
    EraseLine(target.Own, target.Ends, local);
    for (std::size_t i = chunk + 1; i < m_starts.size(); ++i) {
        --m_starts[i];
    }
    // An empty chunk may not stay: Add compares with the first line of the chunks it searches.
    if (target.Count() == 0) {
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
        m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(chunk));
    }
    --m_count;
}

// Works out the starts, the line count and the number of shared chunks anew from m_chunks, after a
// step that replaced the chunks as a whole.
void EntryList::CountChunks() {
    m_starts.resize(m_chunks.size());
    std::size_t count = 0;
    m_sharedChunks = 0;
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        m_starts[c] = static_cast<int>(count);
        count += m_chunks[c].Count();
        m_sharedChunks += m_chunks[c].Shared ? 1 : 0;
    }
    m_count = static_cast<int>(count);
    if (m_sharedChunks == 0) {
        m_sharedBytes = {};
        m_sharedLines = {};
    }
}

// Runs must be ascending, not empty and without overlap; touching runs are allowed. All are
// checked before anything is changed, so a bad run leaves the list as it was.
void EntryList::RemoveRuns(std::span<const RowRun> runs) {
    long long previousEnd = 0;
    for (const RowRun& run : runs) {
        if (run.Count <= 0 || run.First < previousEnd ||
            static_cast<long long>(run.First) + run.Count > m_count) {
            throw Failure("List index out of bounds (" + std::to_string(run.First) + ")");
        }
        previousEnd = static_cast<long long>(run.First) + run.Count;
    }
    std::vector<Chunk> kept;
    kept.reserve(m_chunks.size());
    std::size_t next = 0; // the first run that does not end before the chunk
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        Chunk& chunk = m_chunks[c];
        const long long start = m_starts[c];
        const long long end = start + static_cast<long long>(chunk.Count());
        // A run that reaches beyond this chunk is not passed over yet, as the next chunk needs it
        // too.
        while (next < runs.size() && static_cast<long long>(runs[next].First) + runs[next].Count <= start) {
            ++next;
        }
        // An untouched chunk is moved as it is; a shared one stays shared and no text is copied.
        if (next == runs.size() || runs[next].First >= end) {
            kept.push_back(std::move(chunk));
            continue;
        }
        if (runs[next].First <= start && static_cast<long long>(runs[next].First) + runs[next].Count >= end) {
            continue; // the whole chunk goes
        }
        // A chunk hit in part is rewritten with its own storage. If it covers rows 100 to 199 and
        // the run is 20 rows from 150, rows 150 to 169 are skipped and 80 lines are kept.
        Chunk rest;
        std::size_t run = next;
        for (std::size_t local = 0; local < chunk.Count(); ++local) {
            const long long row = start + static_cast<long long>(local);
            while (run < runs.size() && static_cast<long long>(runs[run].First) + runs[run].Count <= row) {
                ++run;
            }
            if (run < runs.size() && runs[run].First <= row) {
                continue;
            }
            const std::string_view line = LineIn(chunk, local);
            rest.Own.insert(rest.Own.end(), line.begin(), line.end());
            rest.Ends.push_back(static_cast<std::uint32_t>(rest.Own.size()));
        }
        // Several touching runs can together empty a chunk that no single one covers.
        if (!rest.Ends.empty()) {
            kept.push_back(std::move(rest));
        }
    }
    m_chunks = std::move(kept);
    CountChunks();
}

// Puts the line where it is told without checking the order, so the caller must choose a row that
// keeps the list sorted. A row equal to m_count appends to the last chunk.
void EntryList::InsertLineAt(int row, std::string_view line) {
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_starts.push_back(0);
    }
    std::size_t chunk = m_chunks.size() - 1;
    std::size_t local = m_chunks.back().Count();
    if (row < m_count) {
        std::tie(chunk, local) = Locate(row);
    }
    Chunk& target = m_chunks[chunk];
    Unshare(target);
    InsertLine(target.Own, target.Ends, local, line);
    for (std::size_t i = chunk + 1; i < m_starts.size(); ++i) {
        ++m_starts[i];
    }
    ++m_count;
    if (target.Count() > MaxChunkLines) {
        SplitChunk(chunk);
    }
}

// Rows are places in the finished list, not in the present one: lines B and D at rows {1, 3} turn
// A, C into A, B, C, D.
void EntryList::InsertAtRows(std::span<const int> rows, std::span<const std::string_view> lines) {
    const long long total = static_cast<long long>(m_count) + static_cast<long long>(lines.size());
    if (rows.size() != lines.size() || total > INT_MAX) {
        throw Failure("Unable to insert a line");
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Strictly ascending rows below total also ensure that the old lines suffice to fill the
        // gaps between the new ones.
        if (rows[k] < 0 || rows[k] >= total || (k > 0 && rows[k] <= rows[k - 1])) {
            throw Failure("List index out of bounds (" + std::to_string(rows[k]) + ")");
        }
    }
    // A few lines go in one by one; many are merged with the list in one pass that writes it anew.
    if (rows.size() <= MaxChunkLines) {
        // Going upward, each insertion finds the rows before it already final.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            InsertLineAt(rows[k], lines[k]);
        }
        return;
    }
    std::vector<Chunk> merged;
    merged.reserve(static_cast<std::size_t>(total) / BulkChunkLines + 1);
    std::size_t chunk = 0;
    std::size_t local = 0;
    std::size_t k = 0;
    // Each new chunk's lines are gathered first, so that its bytes are taken in one piece.
    std::vector<std::string_view> gathered;
    gathered.reserve(BulkChunkLines);
    for (long long row = 0; row < total;) {
        gathered.clear();
        std::size_t bytes = 0;
        for (; row < total && gathered.size() < BulkChunkLines; ++row) {
            if (k < rows.size() && rows[k] == row) {
                gathered.push_back(lines[k++]);
            } else {
                // Steps over chunks that are used up. The row checks above guarantee that an old
                // line is left here.
                while (local == m_chunks[chunk].Count()) {
                    ++chunk;
                    local = 0;
                }
                gathered.push_back(LineIn(m_chunks[chunk], local++));
            }
            bytes += gathered.back().size();
        }
        Chunk& out = merged.emplace_back();
        out.Own.resize(bytes);
        out.Ends.reserve(gathered.size());
        std::size_t at = 0;
        for (const std::string_view line : gathered) {
            std::copy(line.begin(), line.end(), out.Own.begin() + static_cast<std::ptrdiff_t>(at));
            at += line.size();
            out.Ends.push_back(static_cast<std::uint32_t>(at));
        }
    }
    // The gathered views pointed into the old chunks, which therefore had to live until the last
    // line was copied. The merged chunks share nothing, so CountChunks then frees the loaded
    // bytes.
    m_chunks = std::move(merged);
    CountChunks();
}

EntryList EntryList::TakeRuns(std::span<const RowRun> runs) {
    EntryList taken;
    // Taking the whole list moves its storage instead of copying the lines.
    if (runs.size() == 1 && runs.front().First == 0 && runs.front().Count == m_count && m_count > 0) {
        taken = std::move(*this);
        *this = EntryList();
        return taken;
    }
    std::vector<std::string_view> lines;
    for (const RowRun& run : runs) {
        if (run.First < 0 || run.Count <= 0 || static_cast<long long>(run.First) + run.Count > m_count) {
            throw Failure("List index out of bounds (" + std::to_string(run.First) + ")");
        }
        ForEachLine(run.First, run.Count, [&lines](std::string_view line) { lines.push_back(line); });
    }
    std::vector<int> rows(lines.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k] = static_cast<int>(k);
    }
    // The views still point into this list, so they are copied before RemoveRuns changes it. Rows
    // 0, 1, 2 and so on simply append to the empty list.
    taken.InsertAtRows(rows, lines);
    RemoveRuns(runs);
    return taken;
}

void EntryList::PutBack(std::span<const int> rows, EntryList taken) {
    // With ascending rows, as InsertAtRows demands, a first row of 0 and a last row of count - 1
    // mean that the whole list comes back, and it can be moved in.
    if (m_count == 0 && static_cast<std::size_t>(taken.Count()) == rows.size() && !rows.empty() &&
        rows.front() == 0 && rows.back() == taken.Count() - 1) {
        *this = std::move(taken);
        return;
    }
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(taken.Count()));
    // taken is held by value, so these views stay good until the insertion is done.
    taken.ForEachLine(0, taken.Count(), [&lines](std::string_view line) { lines.push_back(line); });
    InsertAtRows(rows, lines);
}

void EntryList::Clear() {
    m_chunks.clear();
    m_starts.clear();
    m_count = 0;
    m_sharedBytes = {};
    m_sharedLines = {};
    m_sharedChunks = 0;
}

void EntryList::Assign(std::vector<std::string> lines) {
    std::size_t total = 0;
    for (const std::string& line : lines) {
        // Adding up the lengths first lets the buffer be allocated once; the loop below must cut
        // lines at the same limit to stay within it.
        total += std::min(line.size(), TextListLineLimit);
    }
    Clear();
    LargeBytes joined(total);
    SortRecords records;
    records.reserve(lines.size());
    std::size_t used = 0;
    for (const std::string& line : lines) {
        const std::size_t length = std::min(line.size(), TextListLineLimit);
        if (length > 0) {
            std::memcpy(joined.data() + used, line.data(), length);
        }
        // The record reads its keys from the joined bytes, so the line has to be copied there
        // first.
        records.emplace_back(joined.data(), used, length);
        used += length;
    }
    // Frees the separate strings before the sort needs its memory.
    lines = {};
    m_sharedBytes = std::move(joined);
    BuildSorted(records);
}

TextListCuts EntryList::BuildFromText(LargeBytes text, std::size_t length) {
    Clear();
    // A file the program saved is already in order: one pass locates its lines and checks the order,
    // and only a file with a line out of place is sorted.
    LineIndex lines;
    // Pages of the reserve that are never used cost no memory, so a generous guess is cheap.
    lines.reserve(length / 24 + 1);
    const char* const base = text.data();
    std::string_view previous;
    bool inOrder = true;
    const TextListCuts cuts = ForEachTextListLine(std::string_view(base, length), [&](std::string_view line) {
        inOrder = inOrder && (lines.empty() || InFoldOrder(previous, line));
        previous = line;
        lines.push_back(static_cast<std::uint64_t>(line.data() - base) << 8 | line.size());
    });
    m_sharedBytes = std::move(text);
    if (inOrder) {
        if (lines.size() > static_cast<std::size_t>(INT_MAX)) {
            Clear();
            throw Failure("Unable to insert a line");
        }
        m_sharedLines = std::move(lines);
        ShareLoadedLines();
        return cuts;
    }
    SortRecords records;
    records.reserve(lines.size());
    for (const std::uint64_t line : lines) {
        records.emplace_back(base, static_cast<std::size_t>(line >> 8),
                             static_cast<std::size_t>(line & 0xFF));
    }
    lines = {};
    BuildSorted(records);
    return cuts;
}

// Expects the text in m_sharedBytes, with the records holding offsets into it. Sorts the records,
// keeps only their places as the index and leaves the list ready for use.
void EntryList::BuildSorted(SortRecords& records) {
    if (records.size() > static_cast<std::size_t>(INT_MAX)) {
        Clear();
        throw Failure("Unable to insert a line");
    }
    const char* const base = m_sharedBytes.data();
    const auto less = [base](const SortRecord& a, const SortRecord& b) {
        if (a.Key0 != b.Key0) {
            return a.Key0 < b.Key0;
        }
        if (a.Key1 != b.Key1) {
            return a.Key1 < b.Key1;
        }
        if (a.Key2 != b.Key2) {
            return a.Key2 < b.Key2;
        }
        return TieLess({base + a.Offset(), a.Length()}, {base + b.Offset(), b.Length()});
    };
    // A big list is sorted in up to four parts at once, which the merge below joins into the index.
    const std::size_t parts = records.size() < ParallelSortMinimum ? 1 : BulkThreads();
    // Part p runs from bounds[p] to bounds[p + 1], so parts + 1 pointers are needed. With 100000
    // records in four parts they stand at 0, 25000, 50000, 75000 and 100000.
    std::vector<SortRecord*> bounds;
    for (std::size_t part = 0; part <= parts; ++part) {
        bounds.push_back(records.data() + records.size() * part / parts);
    }
    {
        // The threads are joined when this block ends, so all parts are sorted before the merge
        // reads them. They use bounds and less by reference, and both outlive the block.
        std::vector<std::jthread> workers;
        for (std::size_t part = 1; part < parts; ++part) {
            try {
                workers.emplace_back(
                    [&bounds, &less, part] { std::sort(bounds[part], bounds[part + 1], less); });
            } catch (const std::system_error&) {
                std::sort(bounds[part], bounds[part + 1], less); // no thread to be had: this one sorts it
            }
        }
        std::sort(bounds[0], bounds[1], less);
    }
    m_sharedLines.resize(records.size());
    std::vector<const SortRecord*> heads(bounds.begin(), bounds.end() - 1);
    // Takes the smallest of the parts' first remaining records each time; smallest == parts means
    // none is chosen yet. The index has as many places as there are records, so one is always
    // found.
    for (std::uint64_t& line : m_sharedLines) {
        std::size_t smallest = parts;
        for (std::size_t part = 0; part < parts; ++part) {
            if (heads[part] != bounds[part + 1] &&
                (smallest == parts || less(*heads[part], *heads[smallest]))) {
                smallest = part;
            }
        }
        line = heads[smallest]->OffsetAndLength;
        ++heads[smallest];
    }
    // The keys have done their work, and their memory is freed before the chunks are made.
    records = {};
    ShareLoadedLines();
}

// Divides the index into chunks that only refer to it: 5000 lines give chunks of 2048, 2048 and
// 904. The callers have cleared the list, since chunks are only appended here.
void EntryList::ShareLoadedLines() {
    m_chunks.reserve((m_sharedLines.size() + BulkChunkLines - 1) / BulkChunkLines);
    m_starts.reserve(m_chunks.capacity());
    for (std::size_t first = 0; first < m_sharedLines.size(); first += BulkChunkLines) {
        Chunk chunk;
        chunk.Shared = true;
        chunk.SharedFirst = first;
        chunk.SharedCount = std::min(BulkChunkLines, m_sharedLines.size() - first);
        m_chunks.push_back(std::move(chunk));
        m_starts.push_back(static_cast<int>(first));
    }
    m_sharedChunks = m_chunks.size();
    m_count = static_cast<int>(m_sharedLines.size());
    // An empty load makes no chunk, so no later Unshare would free the storage.
    if (m_sharedChunks == 0) {
        m_sharedBytes = {};
        m_sharedLines = {};
    }
}

TextListCuts EntryList::LoadFromFile(const std::string& path) {
    Clear();
    FileBytes bytes;
    try {
        try {
            ReadFileBytes(path, bytes);
        } catch (const Failure&) {
            // A read that stopped half way keeps the lines it read completely.
            const std::size_t complete = CompleteLines(bytes.View()).size();
            BuildFromText(std::move(bytes.Data), complete);
            throw;
        }
        return BuildFromText(std::move(bytes.Data), bytes.Size);
    } catch (const std::bad_alloc&) {
        Clear();
        throw Failure("Not enough memory to load " + path);
    }
}

void EntryList::SaveToFile(const std::string& path, FileIdentity* written) const {
    SafeFile file(path);
    WriteTo(file);
    file.Commit();
    if (written != nullptr) {
        *written = file.Written();
    }
}

void EntryList::WriteTo(SafeFile& file) const {
    // The writer asks for the lines in order, so a cursor saves looking each one up.
    const auto lineAt = [this, chunk = std::size_t(0), local = std::size_t(0)](std::size_t index) mutable {
        if (chunk >= m_chunks.size() || static_cast<std::size_t>(m_starts[chunk]) + local != index) {
            std::tie(chunk, local) = Locate(static_cast<int>(index));
        }
        const Chunk& current = m_chunks[chunk];
        // Lines of a loaded file lie anywhere in its bytes; fetching ahead hides the wait.
        if (current.Shared && local + 16 < current.SharedCount) {
            const std::uint64_t ahead = m_sharedLines[current.SharedFirst + local + 16];
            __builtin_prefetch(m_sharedBytes.data() + (ahead >> 8));
        }
        const std::string_view line = LineIn(current, local);
        if (++local == m_chunks[chunk].Count()) {
            ++chunk;
            local = 0;
        }
        return line;
    };
    WriteTextListLines(file, static_cast<std::size_t>(m_count), lineAt);
}
