// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_guidegen PROGRAMMES CHANNELS SEED: writes an XMLTV guide to standard output, as a guide
// grabber would: channels with display names and icons, programmes spread over the days the count
// needs, each with titles in two languages, a sub-title, a description, credits, categories and
// ratings, the times in several zone forms; half of them repeats (<previously-shown>), a quarter new
// episodes (<new />).

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const char* const Words[] = {"night",   "story",    "garden",    "river",    "journey",  "music",
                             "concert", "news",     "city",      "coast",    "mountain", "kitchen",
                             "history", "science",  "detective", "family",   "island",   "winter",
                             "summer",  "railway",  "opera",     "quiz",     "football", "weather",
                             "market",  "portrait", "library",   "harbour",  "forest",   "orchestra",
                             "comedy",  "drama",    "report",    "magazine", "evening",  "morning"};
constexpr int WordCount = sizeof(Words) / sizeof(Words[0]);
const char* const Zones[] = {" +0000", " +0100", " +0200", " -0500", " CET", " CEST",
                             " UTC",   " GMT",   " BST",   " EST",   ""};
constexpr int ZoneCount = sizeof(Zones) / sizeof(Zones[0]);
const int ZoneMinutes[] = {0, 60, 120, -300, 60, 120, 0, 0, 60, -300, 0};

std::string Phrase(std::mt19937& random, int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += Words[random() % WordCount];
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The time of minute m after 2026-03-23 00:00 UTC, written in zone z.
std::string GuideTime(long m, int z) {
    long local = m + ZoneMinutes[z];
    long day = local / 1440;
    long minute = local % 1440;
    static const int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2026;
    int month = 2; // March, 0-based
    int dayOfMonth = 23 + static_cast<int>(day);
    while (dayOfMonth > MonthDays[month]) {
        dayOfMonth -= MonthDays[month];
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02ld%02ld00%s", year, month + 1, dayOfMonth, minute / 60,
                  minute % 60, Zones[z]);
    return text;
}

// Of every four programmes of a channel, two are repeats and one is a new episode.
const char* Novelty(long programme) {
    switch (programme % 4) {
    case 0:
        return "    <new />\n";
    case 1:
        return "    <previously-shown start=\"20250101\" />\n";
    case 2:
        return "    <previously-shown />\n";
    default:
        return "";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zorv_guidegen PROGRAMMES CHANNELS SEED > GUIDE.xml\n");
        return 2;
    }
    const long programmes = std::strtol(argv[1], nullptr, 10);
    const long channels = std::strtol(argv[2], nullptr, 10);
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    if (programmes < 0 || channels <= 0) {
        std::fprintf(stderr, "zorv_guidegen: PROGRAMMES >= 0, CHANNELS > 0\n");
        return 2;
    }
    std::printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                "<tv source-info-name=\"zorv bench\" generator-info-name=\"zorv_guidegen\">\n");
    for (long c = 0; c < channels; ++c) {
        std::printf("  <channel id=\"ch%ld.bench.example\">\n"
                    "    <display-name lang=\"en\">Channel %ld</display-name>\n"
                    "    <display-name>C%ld</display-name>\n"
                    "    <icon src=\"http://bench.example/logos/%ld.png\" />\n"
                    "  </channel>\n",
                    c, c, c, c);
    }
    // Each channel's programmes follow one another, 20 to 90 minutes long.
    const long perChannel = (programmes + channels - 1) / channels;
    long written = 0;
    for (long c = 0; c < channels && written < programmes; ++c) {
        long minute = 600; // from 10:00 UTC, so that no zone reaches back before the first day
        for (long p = 0; p < perChannel && written < programmes; ++p, ++written) {
            const long length = 20 + static_cast<long>(random() % 71);
            const int zone = static_cast<int>(random() % ZoneCount);
            const std::string start = GuideTime(minute, zone);
            const std::string stop = GuideTime(minute + length, zone);
            minute += length;
            const std::string title = Phrase(random, 2 + static_cast<int>(random() % 3));
            std::printf("  <programme start=\"%s\" stop=\"%s\" channel=\"ch%ld.bench.example\">\n"
                        "    <title lang=\"en\">%s</title>\n"
                        "    <title lang=\"de\">%s &amp; mehr</title>\n"
                        "    <sub-title lang=\"en\">%s</sub-title>\n"
                        "    <desc lang=\"en\">%s. %s.</desc>\n"
                        "    <credits>\n"
                        "      <director>%s</director>\n"
                        "      <actor role=\"%s\">%s</actor>\n"
                        "      <actor>%s</actor>\n"
                        "    </credits>\n"
                        "    <date>20%02ld</date>\n"
                        "    <category lang=\"en\">%s</category>\n"
                        "    <episode-num system=\"xmltv_ns\">%ld.%ld.</episode-num>\n"
                        "%s"
                        "  </programme>\n",
                        start.c_str(), stop.c_str(), c, title.c_str(), title.c_str(),
                        Phrase(random, 3).c_str(), Phrase(random, 5).c_str(), Phrase(random, 5).c_str(),
                        Phrase(random, 2).c_str(), Phrase(random, 1).c_str(), Phrase(random, 2).c_str(),
                        Phrase(random, 2).c_str(), static_cast<long>(random() % 26),
                        Phrase(random, 1).c_str(), static_cast<long>(random() % 10),
                        static_cast<long>(random() % 30), Novelty(p));
        }
    }
    std::printf("</tv>\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
