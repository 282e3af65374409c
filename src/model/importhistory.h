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
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/hashchains.h"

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
    int Count() const noexcept { return static_cast<int>(m_records.size()); }
    TakenProgramme At(int index) const;
    // The programme taken at that start on that guide channel with that title and episode; -1 when none.
    int Find(const TakenProgramme& programme) const;
    // True when an import took that title and episode (not empty) before, on any channel.
    bool HasEpisode(const std::string& title, const std::string& episode) const;
    // The lines of the programme's guide channel, title and episode, at any start.
    std::vector<int> Airings(const TakenProgramme& programme) const;
    void Add(const TakenProgramme& programme);
    // The guide moved the programme, or it was taken again: the line at index becomes programme.
    void Replace(int index, const TakenProgramme& programme);
    bool Empty() const noexcept { return m_records.empty() && m_unread.empty(); }
    friend bool operator==(const ImportHistory& a, const ImportHistory& b);

    // A line that cannot be read is kept as it is and written back.
    static ImportHistory FromLines(const std::vector<std::string>& lines);
    // Without the programmes that ended (their start, when they have no stop) more than
    // ImportHistoryDays before now (seconds since 1970 UTC).
    std::vector<std::string> Lines(std::int64_t now) const;

private:
    // A taken programme with its texts in m_texts and its guide channel in m_channels: an import of
    // a million programmes costs about what their lines take in the file.
    struct Record {
        std::int64_t Start = 0;
        std::int64_t Stop = 0;
        std::uint64_t Texts = 0; // where its title, then its episode, begin in m_texts
        std::uint32_t Channel = 0;
        std::uint32_t TitleSize = 0;
        std::uint32_t EpisodeSize = 0;
        char Mark = '?';
        bool HasStop = false;
    };
    struct RecordTexts {
        std::string_view GuideId;
        std::string_view Title;
        std::string_view Episode;
    };
    RecordTexts TextsOf(const Record& record) const;
    Record Stored(const TakenProgramme& programme);
    bool SameProgramme(int index, const TakenProgramme& programme) const;
    void Index(int index);

    std::vector<Record> m_records;
    std::string m_texts;
    std::vector<std::string> m_channels; // each guide channel id once
    std::unordered_map<std::string, std::uint32_t> m_channelNumbers;
    std::vector<std::string> m_unread;
    // The records by a hash of their start, channel, title and episode, and by one of their title and
    // episode: an import of thousands of programmes looks each one up without a pass over all.
    HashChains m_byProgramme;
    HashChains m_byEpisode;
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
