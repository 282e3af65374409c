// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What imports took from guides, kept beside the data file in <name>.zvh (UTF-8, a line a
// programme): so that a programme the guide moved is followed and one the user deleted is not taken
// again. A line: guide channel id, start and stop in UTC, the record mark the entry got, the title
// and the episode, separated by tabs ("ard.de<TAB>2026-12-24T19:15:00Z<TAB>2026-12-24T20:45:00Z<TAB>+
// <TAB>Tatort<TAB>S05E12"); an empty stop for a programme without one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct TakenProgramme {
    std::string GuideId;
    std::int64_t Start = 0; // seconds since 1970 UTC
    std::int64_t Stop = 0;
    bool HasStop = false;
    char Mark = '?';
    std::string Title;   // UTF-8: the entry's title without its episode
    std::string Episode; // "S05E12", or empty
    friend bool operator==(const TakenProgramme&, const TakenProgramme&) = default;
};

// Lines kept after the programme ended: long enough for every guide that still lists it.
inline constexpr std::int64_t ImportHistoryDays = 30;

class ImportHistory {
public:
    const std::vector<TakenProgramme>& Taken() const noexcept { return m_taken; }
    // The programme taken at that start on that guide channel with that title and episode; -1 when none.
    int Find(const TakenProgramme& programme) const;
    // True when an import took that title and episode (not empty) before, on any channel.
    bool HasEpisode(const std::string& title, const std::string& episode) const;
    void Add(const TakenProgramme& programme);
    // The guide moved the programme, or it was taken again: the line at index becomes programme.
    void Replace(int index, const TakenProgramme& programme);
    bool Empty() const noexcept { return m_taken.empty() && m_unread.empty(); }
    friend bool operator==(const ImportHistory& a, const ImportHistory& b) {
        return a.m_taken == b.m_taken && a.m_unread == b.m_unread;
    }

    // A line that cannot be read is kept as it is and written back.
    static ImportHistory FromLines(const std::vector<std::string>& lines);
    // Without the programmes that ended (their start, when they have no stop) more than
    // ImportHistoryDays before now (seconds since 1970 UTC).
    std::vector<std::string> Lines(std::int64_t now) const;

private:
    void Index(int index);
    void Unindex(int index);

    std::vector<TakenProgramme> m_taken;
    std::vector<std::string> m_unread;
    // The lines of m_taken by a hash of their start, channel, title and episode, and by one of their
    // title and episode: an import of thousands of programmes looks each one up without a pass over all.
    std::unordered_multimap<std::size_t, int> m_byProgramme;
    std::unordered_multimap<std::size_t, int> m_byEpisode;
};

// "2026-12-24T19:15:00Z", and back; false when the text is not such a time.
std::string UtcTimeText(std::int64_t seconds);
bool ReadUtcTime(const std::string& text, std::int64_t& seconds);

// week.zvd: week.zvh.
std::string ImportHistoryPath(const std::string& dataFile);
// The history of the data file; none when the file does not exist. Throws Failure when it exists and
// cannot be read.
ImportHistory ReadImportHistory(const std::string& path);
// Writes the file atomically, without what ended long ago; throws Failure with the system's reason.
void WriteImportHistory(const std::string& path, const ImportHistory& history, std::int64_t now);
