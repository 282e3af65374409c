// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator.h"

#include <array>
#include <cstdio>
#include <random>

namespace {

// Makes synthetic entry and channel lines by picking from fixed tables. Both functions read the
// same identifier table, so a channel named in a generated entry also has a channel line. Nothing
// is kept between calls: the entry lines follow from the count and the seed alone, which lets
// separate benchmarks ask for the same list or, with another seed, for different lines.
// Identifiers have at most four characters, the width the line formats pad to.
constexpr std::array<const char*, 50> ChannelIds = {
    "ARD",  "ZDF",  "3SAT", "ARTE", "BR",  "HR",   "MDR",  "NDR",  "RBB",  "SWR",  "WDR",  "PHX",  "KIKA",
    "ONE",  "ALFA", "ZDFN", "ZDFI", "RTL", "RTL2", "SAT1", "PRO7", "VOX",  "K1",   "SPRT", "N24",  "NTV",
    "TELE", "DLF",  "DKUL", "DRW",  "B5",  "BR4",  "HR2",  "NDRK", "SWR2", "WDR3", "WDR5", "RBBK", "MDRK",
    "RSR",  "BBC1", "BBC2", "BBC4", "R3",  "R4",   "ORF1", "ORF2", "OE1",  "SRF1", "K12"};

// Accented letters and the pound sign are single Latin-1 bytes, not UTF-8. The bound has to match
// the number of words: a surplus slot would hold a null pointer, which must not be appended to a
// string.
constexpr std::array<const char*, 60> Words = {"Evening",
                                               "concert",
                                               "News",
                                               "weather",
                                               "Tatort",
                                               "Symphony",
                                               "No.",
                                               "in",
                                               "the",
                                               "of",
                                               "and",
                                               "Live",
                                               "from",
                                               "Vienna",
                                               "Berlin",
                                               "Documentary",
                                               "Nature",
                                               "wildlife",
                                               "Caf\xE9",
                                               "Kr\xF6nung",
                                               "\xC9t\xE9",
                                               "M\xFCnchen",
                                               "Quiz",
                                               "Show",
                                               "Sport",
                                               "Football",
                                               "Tennis",
                                               "Final",
                                               "Late",
                                               "Night",
                                               "jazz",
                                               "Opera",
                                               "Mozart",
                                               "Beethoven",
                                               "Brahms",
                                               "Bach",
                                               "Mahler",
                                               "Film",
                                               "Western",
                                               "Comedy",
                                               "Crime",
                                               "series",
                                               "Part",
                                               "II",
                                               "episode",
                                               "Children's",
                                               "hour",
                                               "science",
                                               "history",
                                               "Rome",
                                               "\xA3"
                                               "Money",
                                               "Report",
                                               "Talk",
                                               "politics",
                                               "Magazine",
                                               "Travel",
                                               "Alps",
                                               "Sea",
                                               "Islands",
                                               "radio"};

// One character each, which keeps the title at a fixed offset behind the mark.
constexpr std::array<const char*, 3> Marks = {"+", "-", "?"};

} // namespace

std::vector<std::string> GeneratedChannelLines() {
    std::vector<std::string> lines;
    for (const char* ident : ChannelIds) {
        char line[64];
        // Pads the identifier to four columns, so BR gives "BR   BR programme" with the name
        // starting at offset 5.
        std::snprintf(line, sizeof line, "%-4s %s programme", ident, ident);
        lines.emplace_back(line);
    }
    return lines;
}

// Draws the fields of each line from one random sequence. An added, dropped or moved draw shifts
// the later ones, and so changes the data that timings are compared on. A count of 0 gives an
// empty vector.
std::vector<std::string> GeneratedEntryLines(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    // The remainder gives 0 to n - 1, so n must not be 0.
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int year = 2000 + static_cast<int>(pick(31));
        const int month = 1 + static_cast<int>(pick(12));
        // Stops at 28 so that the day exists in every month, February included.
        const int day = 1 + static_cast<int>(pick(28));
        // A day has 288 steps of five minutes, so starts run from 0 to 1435, that is 23:55.
        const int start = static_cast<int>(pick(288)) * 5;
        // Lasts 5 to 180 minutes and wraps at midnight: a start of 1430 (23:50) with 180 minutes
        // gives 1610, then 170, written as 02:50. The end can therefore be earlier than the start,
        // but never equal to it.
        const int end = (start + 5 + static_cast<int>(pick(36)) * 5) % 1440;
        char head[64];
        // Every field has a fixed width, as in "2015-06-05 20:15-21:00 BR   + ": the channel
        // starts at offset 23, the mark is at 28 and the title starts at 30. BM_OverlapsChange
        // overwrites offset 28 and relies on this.
        std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d-%02d:%02d %-4s %s ", year, month, day,
                      start / 60, start % 60, end / 60, end % 60, ChannelIds[pick(ChannelIds.size())],
                      Marks[pick(Marks.size())]);
        std::string line(head);
        // At least one word, so no title is empty; a word may occur twice.
        const std::size_t words = 1 + pick(6);
        for (std::size_t w = 0; w < words; ++w) {
            if (w > 0) {
                line += ' ';
            }
            line += Words[pick(Words.size())];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
