// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/importhistory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>

#include "model/channellinks.h"
#include "model/sidefiles.h"
#include "support/civildate.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

bool Number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::size_t Mixed(std::size_t hash, std::size_t more) {
    return hash ^ (more + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

std::size_t EpisodeHash(const std::string& title, const std::string& episode) {
    return Mixed(std::hash<std::string>()(title), std::hash<std::string>()(episode));
}

std::size_t ProgrammeHash(const TakenProgramme& taken) {
    return Mixed(Mixed(EpisodeHash(taken.Title, taken.Episode), std::hash<std::string>()(taken.GuideId)),
                 std::hash<std::int64_t>()(taken.Start));
}

bool SameProgramme(const TakenProgramme& a, const TakenProgramme& b) {
    return a.Start == b.Start && a.GuideId == b.GuideId && a.Title == b.Title && a.Episode == b.Episode;
}

// Takes the entry of index out of the map under hash.
void EraseIndex(std::unordered_multimap<std::size_t, int>& map, std::size_t hash, int index) {
    const auto [first, last] = map.equal_range(hash);
    for (auto at = first; at != last; ++at) {
        if (at->second == index) {
            map.erase(at);
            return;
        }
    }
}

} // namespace

std::string UtcTimeText(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
    const std::int64_t inDay = seconds - days * SecondsPerDay;
    const CivilDay date = CivilFromDays(days);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(date.Year),
                  date.Month, date.Day, static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                  static_cast<int>(inDay % 60));
    return text;
}

bool ReadUtcTime(const std::string& text, std::int64_t& seconds) {
    // yyyy-mm-ddThh:mm:ssZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return false;
    }
    const std::string_view view(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Number(view.substr(0, 4), year) || !Number(view.substr(5, 2), month) ||
        !Number(view.substr(8, 2), day) || !Number(view.substr(11, 2), hour) ||
        !Number(view.substr(14, 2), minute) || !Number(view.substr(17, 2), second) || month < 1 ||
        month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    seconds = DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
    return true;
}

int ImportHistory::Find(const TakenProgramme& programme) const {
    // The first line that holds it, as a pass in order would find.
    int first = -1;
    const auto [from, to] = m_byProgramme.equal_range(ProgrammeHash(programme));
    for (auto at = from; at != to; ++at) {
        if ((first < 0 || at->second < first) &&
            SameProgramme(m_taken[static_cast<std::size_t>(at->second)], programme)) {
            first = at->second;
        }
    }
    return first;
}

bool ImportHistory::HasEpisode(const std::string& title, const std::string& episode) const {
    if (episode.empty()) {
        return false;
    }
    const auto [from, to] = m_byEpisode.equal_range(EpisodeHash(title, episode));
    return std::any_of(from, to, [&](const auto& at) {
        const TakenProgramme& taken = m_taken[static_cast<std::size_t>(at.second)];
        return taken.Episode == episode && taken.Title == title;
    });
}

void ImportHistory::Add(const TakenProgramme& programme) {
    m_taken.push_back(programme);
    Index(static_cast<int>(m_taken.size() - 1));
}

void ImportHistory::Replace(int index, const TakenProgramme& programme) {
    Unindex(index);
    m_taken[static_cast<std::size_t>(index)] = programme;
    Index(index);
}

void ImportHistory::Index(int index) {
    const TakenProgramme& taken = m_taken[static_cast<std::size_t>(index)];
    m_byProgramme.emplace(ProgrammeHash(taken), index);
    m_byEpisode.emplace(EpisodeHash(taken.Title, taken.Episode), index);
}

void ImportHistory::Unindex(int index) {
    const TakenProgramme& taken = m_taken[static_cast<std::size_t>(index)];
    EraseIndex(m_byProgramme, ProgrammeHash(taken), index);
    EraseIndex(m_byEpisode, EpisodeHash(taken.Title, taken.Episode), index);
}

ImportHistory ImportHistory::FromLines(const std::vector<std::string>& lines) {
    ImportHistory history;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        TakenProgramme taken;
        const bool read = fields.size() == 6 && !fields[0].empty() && !fields[4].empty() &&
                          ReadUtcTime(std::string(fields[1]), taken.Start) &&
                          (fields[2].empty() || ReadUtcTime(std::string(fields[2]), taken.Stop)) &&
                          fields[3].size() == 1 &&
                          std::string_view("+-?").find(fields[3][0]) != std::string_view::npos;
        if (!read) {
            history.m_unread.push_back(line);
            continue;
        }
        taken.GuideId = fields[0];
        taken.HasStop = !fields[2].empty();
        taken.Mark = fields[3][0];
        taken.Title = fields[4];
        taken.Episode = fields[5];
        history.m_taken.push_back(std::move(taken));
        history.Index(static_cast<int>(history.m_taken.size() - 1));
    }
    return history;
}

std::vector<std::string> ImportHistory::Lines(std::int64_t now) const {
    std::vector<std::string> lines;
    lines.reserve(m_taken.size() + m_unread.size());
    for (const TakenProgramme& taken : m_taken) {
        if ((taken.HasStop ? taken.Stop : taken.Start) < now - ImportHistoryDays * SecondsPerDay) {
            continue;
        }
        lines.push_back(taken.GuideId + '\t' + UtcTimeText(taken.Start) + '\t' +
                        (taken.HasStop ? UtcTimeText(taken.Stop) : std::string()) + '\t' + taken.Mark + '\t' +
                        taken.Title + '\t' + taken.Episode);
    }
    lines.insert(lines.end(), m_unread.begin(), m_unread.end());
    return lines;
}

std::string ImportHistoryPath(const std::string& dataFile) {
    return SideFilePath(dataFile, ".zvh");
}

ImportHistory ReadImportHistory(const std::string& path) {
    return ImportHistory::FromLines(ReadSideFileLines(path));
}

void WriteImportHistory(const std::string& path, const ImportHistory& history, std::int64_t now) {
    WriteSideFile(path, history.Lines(now));
}
