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

std::size_t EpisodeHash(std::string_view title, std::string_view episode) {
    return Mixed(std::hash<std::string_view>()(title), std::hash<std::string_view>()(episode));
}

std::size_t ProgrammeHash(std::int64_t start, std::string_view guideId, std::string_view title,
                          std::string_view episode) {
    return Mixed(Mixed(EpisodeHash(title, episode), std::hash<std::string_view>()(guideId)),
                 std::hash<std::int64_t>()(start));
}

std::size_t ProgrammeHash(const TakenProgramme& taken) {
    return ProgrammeHash(taken.Start, taken.GuideId, taken.Title, taken.Episode);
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

ImportHistory::RecordTexts ImportHistory::TextsOf(const Record& record) const {
    const std::string_view texts(m_texts);
    return {m_channels[record.Channel], texts.substr(record.Texts, record.TitleSize),
            texts.substr(record.Texts + record.TitleSize, record.EpisodeSize)};
}

TakenProgramme ImportHistory::At(int index) const {
    const Record& record = m_records[static_cast<std::size_t>(index)];
    const RecordTexts fields = TextsOf(record);
    return {std::string(fields.GuideId),
            record.Start,
            record.Stop,
            record.HasStop,
            record.Mark,
            std::string(fields.Title),
            std::string(fields.Episode)};
}

bool ImportHistory::SameProgramme(int index, const TakenProgramme& programme) const {
    const Record& record = m_records[static_cast<std::size_t>(index)];
    if (record.Start != programme.Start) {
        return false;
    }
    const RecordTexts fields = TextsOf(record);
    return fields.GuideId == programme.GuideId && fields.Title == programme.Title &&
           fields.Episode == programme.Episode;
}

int ImportHistory::Find(const TakenProgramme& programme) const {
    // The first line that holds it, as a pass in order would find.
    int first = -1;
    m_byProgramme.Any(ProgrammeHash(programme), [&](std::uint32_t at) {
        const int index = static_cast<int>(at);
        if ((first < 0 || index < first) && SameProgramme(index, programme)) {
            first = index;
        }
        return false;
    });
    return first;
}

bool ImportHistory::HasEpisode(const std::string& title, const std::string& episode) const {
    if (episode.empty()) {
        return false;
    }
    return m_byEpisode.Any(EpisodeHash(title, episode), [&](std::uint32_t at) {
        const RecordTexts fields = TextsOf(m_records[at]);
        return fields.Episode == episode && fields.Title == title;
    });
}

std::vector<int> ImportHistory::Airings(const TakenProgramme& programme) const {
    std::vector<int> airings;
    m_byEpisode.Any(EpisodeHash(programme.Title, programme.Episode), [&](std::uint32_t at) {
        const RecordTexts fields = TextsOf(m_records[at]);
        if (fields.Episode == programme.Episode && fields.Title == programme.Title &&
            fields.GuideId == programme.GuideId) {
            airings.push_back(static_cast<int>(at));
        }
        return false;
    });
    std::sort(airings.begin(), airings.end());
    return airings;
}

ImportHistory::Record ImportHistory::Stored(const TakenProgramme& programme) {
    Record record;
    record.Start = programme.Start;
    record.Stop = programme.Stop;
    record.HasStop = programme.HasStop;
    record.Mark = programme.Mark;
    const auto [channel, added] =
        m_channelNumbers.try_emplace(programme.GuideId, static_cast<std::uint32_t>(m_channels.size()));
    if (added) {
        m_channels.push_back(programme.GuideId);
    }
    record.Channel = channel->second;
    record.Texts = m_texts.size();
    record.TitleSize = static_cast<std::uint32_t>(programme.Title.size());
    record.EpisodeSize = static_cast<std::uint32_t>(programme.Episode.size());
    m_texts += programme.Title;
    m_texts += programme.Episode;
    return record;
}

void ImportHistory::Add(const TakenProgramme& programme) {
    m_records.push_back(Stored(programme));
    Index(Count() - 1);
}

void ImportHistory::Replace(int index, const TakenProgramme& programme) {
    Record& record = m_records[static_cast<std::size_t>(index)];
    const RecordTexts was = TextsOf(record);
    const auto at = static_cast<std::uint32_t>(index);
    m_byProgramme.Remove(at);
    if (was.GuideId == programme.GuideId && was.Title == programme.Title &&
        was.Episode == programme.Episode) {
        // A move or a new mark: the texts stay where they are.
        record.Start = programme.Start;
        record.Stop = programme.Stop;
        record.HasStop = programme.HasStop;
        record.Mark = programme.Mark;
    } else {
        m_byEpisode.Remove(at);
        record = Stored(programme);
        m_byEpisode.Insert(at, EpisodeHash(programme.Title, programme.Episode));
    }
    m_byProgramme.Insert(at, ProgrammeHash(programme));
}

void ImportHistory::Index(int index) {
    const RecordTexts fields = TextsOf(m_records[static_cast<std::size_t>(index)]);
    const auto at = static_cast<std::uint32_t>(index);
    m_byProgramme.Insert(at,
                         ProgrammeHash(m_records[at].Start, fields.GuideId, fields.Title, fields.Episode));
    m_byEpisode.Insert(at, EpisodeHash(fields.Title, fields.Episode));
}

bool operator==(const ImportHistory& a, const ImportHistory& b) {
    if (a.Count() != b.Count() || a.m_unread != b.m_unread) {
        return false;
    }
    for (int i = 0; i < a.Count(); ++i) {
        if (a.At(i) != b.At(i)) {
            return false;
        }
    }
    return true;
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
        history.Add(taken);
    }
    return history;
}

std::vector<std::string> ImportHistory::Lines(std::int64_t now) const {
    std::vector<std::string> lines;
    lines.reserve(m_records.size() + m_unread.size());
    for (const Record& record : m_records) {
        if ((record.HasStop ? record.Stop : record.Start) < now - ImportHistoryDays * SecondsPerDay) {
            continue;
        }
        const RecordTexts fields = TextsOf(record);
        std::string line(fields.GuideId);
        line += '\t';
        line += UtcTimeText(record.Start);
        line += '\t';
        line += record.HasStop ? UtcTimeText(record.Stop) : std::string();
        line += '\t';
        line += record.Mark;
        line += '\t';
        line += fields.Title;
        line += '\t';
        line += fields.Episode;
        lines.push_back(std::move(line));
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
