// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The episode numbers of XMLTV guides, read into the short form the guide window and the entry titles
// show ("S05E12"): system="xmltv_ns" (zero-based "season.episode.part", each with an optional
// "/total", any of them empty) and system="onscreen" (the text the broadcaster shows).

#include <string>
#include <string_view>

// The longest episode-num text looked at; anything longer is no episode number.
inline constexpr std::size_t EpisodeNumLimit = 256;

struct EpisodeNumber {
    int Season = 0;  // 1-based; 0: not given
    int Episode = 0; // 1-based; 0: not given
    int Part = 0;    // 1-based; 0: not given
    int Parts = 0;   // the part's total; 0: not given
};

// An xmltv_ns text ("4.11.0/2", " . 3 . ", "0.5/12."); false when it is none (no number in it, a
// number that is not one, more than three parts, a number past 9999).
bool ReadXmltvNsEpisode(std::string_view text, EpisodeNumber& number);
// An onscreen text that says season and episode in a common way ("S05E12", "s5 e12", "5x12",
// "Season 5, Episode 12", "Episode 12", "Folge 12"); false for any other text.
bool ReadOnscreenEpisode(std::string_view text, EpisodeNumber& number);
// "S05E12", "E12" (no season), "S05" (no episode), with " (2/3)" for a part of a total; empty when
// neither season nor episode is given.
std::string EpisodeText(const EpisodeNumber& number);
// The short form of a programme's episode: from its xmltv_ns text, else from its onscreen text, else
// the onscreen text itself (blanks collapsed, at most 16 characters, only printable ASCII kept).
std::string GuideEpisodeText(std::string_view xmltvNs, std::string_view onscreen);
