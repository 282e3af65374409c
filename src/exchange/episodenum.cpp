// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/episodenum.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr int NumberLimit = 9999;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole number of digits alone, up to NumberLimit; -1 for an empty text; false for anything else.
bool ReadNumber(std::string_view text, int& value) {
    text = Trimmed(text);
    value = -1;
    if (text.empty()) {
        return true;
    }
    long long read = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        read = read * 10 + (c - '0');
        if (read > NumberLimit) {
            return false;
        }
    }
    value = static_cast<int>(read);
    return true;
}

// "n" or "n/total" (either may be empty).
bool ReadCounted(std::string_view text, int& value, int& total) {
    const std::size_t slash = text.find('/');
    total = -1;
    if (slash != std::string_view::npos && !ReadNumber(text.substr(slash + 1), total)) {
        return false;
    }
    return ReadNumber(text.substr(0, slash), value);
}

// Digits at text[at...]; advances at past them. False when there are none or too many.
bool DigitsAt(std::string_view text, std::size_t& at, int& value) {
    const std::size_t begin = at;
    long long read = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        read = read * 10 + (text[at] - '0');
        if (read > NumberLimit) {
            return false;
        }
        ++at;
    }
    value = static_cast<int>(read);
    return at > begin;
}

// Up to two blanks or punctuation marks ("5, Episode", "Folge. 12").
void SkipSeparators(std::string_view text, std::size_t& at) {
    for (int skipped = 0;
         at < text.size() && skipped < 2 && std::isalnum(static_cast<unsigned char>(text[at])) == 0;
         ++skipped) {
        ++at;
    }
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool ReadXmltvNsEpisode(std::string_view text, EpisodeNumber& number) {
    if (text.size() > EpisodeNumLimit) {
        return false;
    }
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (parts.size() > 3) {
        return false;
    }
    parts.resize(3);
    int season = -1, seasons = -1, episode = -1, episodes = -1, part = -1, totalParts = -1;
    if (!ReadCounted(parts[0], season, seasons) || !ReadCounted(parts[1], episode, episodes) ||
        !ReadCounted(parts[2], part, totalParts) || (season < 0 && episode < 0 && part < 0)) {
        return false;
    }
    // Zero-based numbers; a total counts from one.
    number = {season + 1, episode + 1, part + 1, totalParts > 0 ? totalParts : 0};
    return true;
}

bool ReadOnscreenEpisode(std::string_view text, EpisodeNumber& number) {
    if (text.size() > EpisodeNumLimit) {
        return false;
    }
    const std::string lowered = Lowered(Trimmed(text));
    const std::string_view view(lowered);
    std::size_t at = 0;
    int season = 0;
    int episode = 0;
    // "S05E12", "s5 e12", "Season 5, Episode 12", "Staffel 5 Folge 12".
    for (const std::string_view seasonWord : {"season", "staffel", "s"}) {
        if (!StartsWith(view, seasonWord)) {
            continue;
        }
        at = seasonWord.size();
        SkipSeparators(view, at);
        if (!DigitsAt(view, at, season)) {
            return false;
        }
        SkipSeparators(view, at);
        const std::string_view rest = view.substr(at);
        for (const std::string_view episodeWord : {"episode", "folge", "ep", "e"}) {
            if (StartsWith(rest, episodeWord)) {
                at += episodeWord.size();
                SkipSeparators(view, at);
                if (!DigitsAt(view, at, episode) || at != view.size()) {
                    return false;
                }
                number = {season, episode, 0, 0};
                return episode > 0;
            }
        }
        return false;
    }
    // "5x12".
    if (DigitsAt(view, at, season) && at < view.size() && view[at] == 'x') {
        ++at;
        if (DigitsAt(view, at, episode) && at == view.size() && episode > 0) {
            number = {season, episode, 0, 0};
            return true;
        }
        return false;
    }
    // "Episode 12", "Folge 12".
    for (const std::string_view episodeWord : {"episode", "folge", "ep"}) {
        if (StartsWith(view, episodeWord)) {
            at = episodeWord.size();
            SkipSeparators(view, at);
            if (DigitsAt(view, at, episode) && at == view.size() && episode > 0) {
                number = {0, episode, 0, 0};
                return true;
            }
            return false;
        }
    }
    return false;
}

namespace {

// The number with at least two digits, as "%02d" writes it.
void AppendTwoDigits(std::string& text, int number) {
    const std::string digits = std::to_string(number);
    if (digits.size() < 2) {
        text += '0';
    }
    text += digits;
}

} // namespace

std::string EpisodeText(const EpisodeNumber& number) {
    if (number.Season <= 0 && number.Episode <= 0) {
        return {};
    }
    // Written by hand: every programme of a guide has its episode made as it is read.
    std::string result;
    if (number.Season > 0) {
        result += 'S';
        AppendTwoDigits(result, number.Season);
    }
    if (number.Episode > 0) {
        result += 'E';
        AppendTwoDigits(result, number.Episode);
    }
    if (number.Part > 0 && number.Parts > 1) {
        result += " (" + std::to_string(number.Part) + '/' + std::to_string(number.Parts) + ')';
    }
    return result;
}

std::string GuideEpisodeText(std::string_view xmltvNs, std::string_view onscreen) {
    EpisodeNumber number;
    if (ReadXmltvNsEpisode(xmltvNs, number) || ReadOnscreenEpisode(onscreen, number)) {
        std::string text = EpisodeText(number);
        if (!text.empty()) {
            return text;
        }
    }
    constexpr std::size_t OnscreenShown = 16;
    std::string shown;
    if (onscreen.size() > EpisodeNumLimit) {
        return shown;
    }
    bool blankOwed = false;
    for (const char c : onscreen) {
        if (c <= ' ' || c > '~') {
            blankOwed = !shown.empty();
            continue;
        }
        if (shown.size() + (blankOwed ? 2 : 1) > OnscreenShown) {
            // Cut after a whole word where there is one.
            if (!blankOwed && shown.rfind(' ') != std::string::npos) {
                shown.resize(shown.rfind(' '));
            }
            break;
        }
        if (blankOwed) {
            shown += ' ';
            blankOwed = false;
        }
        shown += c;
    }
    return shown;
}
