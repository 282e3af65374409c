// SPDX-License-Identifier: GPL-3.0-or-later
// What imports took, and its file beside the data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/tempfolder.h"
#include "model/importhistory.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ImportHistory, UtcTimesBothWays) {
    struct Case {
        const char* Text;
        bool Valid;
        std::int64_t Seconds;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", true, 0},
        {"2026-12-24T19:15:00Z", true, 1798139700},
        {"2028-02-29T23:59:59Z", true, 1835481599},
        {"1969-12-31T23:59:59Z", true, -1},
        {"2027-02-29T10:00:00Z", false, 0}, // no such day
        {"2026-12-24T24:00:00Z", false, 0},
        {"2026-12-24 19:15:00Z", false, 0},
        {"2026-12-24T19:15:00", false, 0},
        {"2026-1x-24T19:15:00Z", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t seconds = 0;
        EXPECT_EQ(ReadUtcTime(c.Text, seconds), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(seconds, c.Seconds) << c.Text;
            EXPECT_EQ(UtcTimeText(seconds), c.Text);
        }
    }
}

TEST(ImportHistory, ReadsKeepsWhatItCannotReadAndDropsWhatEndedLongAgo) {
    const Lines lines{
        "ard.de\t2026-12-24T19:15:00Z\t2026-12-24T20:45:00Z\t+\tTatort\tS05E12",
        "ard.de\t2026-12-25T19:15:00Z\t\t?\tTatort\t", // no stop, no episode
        "ard.de\t2026-11-01T19:15:00Z\t2026-11-01T20:45:00Z\t?\tOld\t",
        "ard.de\tyesterday\t\t?\tBroken\t",
        "ard.de\t2026-12-24T19:15:00Z\t\tx\tBad mark\t",
        "",
    };
    ImportHistory history = ImportHistory::FromLines(lines);
    ASSERT_EQ(history.Count(), 3);
    const TakenProgramme first = history.At(0);
    EXPECT_EQ(first.GuideId, "ard.de");
    EXPECT_EQ(first.Stop - first.Start, 90 * 60);
    EXPECT_EQ(first.Mark, '+');
    EXPECT_EQ(first.Episode, "S05E12");
    EXPECT_FALSE(history.At(1).HasStop);
    EXPECT_TRUE(history.HasEpisode("Tatort", "S05E12"));
    EXPECT_FALSE(history.HasEpisode("Tatort", ""));
    EXPECT_FALSE(history.HasEpisode("Polizeiruf", "S05E12"));
    EXPECT_EQ(history.Find(first), 0);

    // Thirty days after the end of the first November one: it goes, the others stay.
    std::int64_t now = 0;
    ASSERT_TRUE(ReadUtcTime("2026-12-01T20:45:01Z", now));
    EXPECT_EQ(history.Lines(now), (Lines{lines[0], lines[1], lines[3], lines[4]}));
    ASSERT_TRUE(ReadUtcTime("2026-12-01T20:45:00Z", now));
    EXPECT_EQ(history.Lines(now).size(), 5u);
}

TEST(ImportHistory, FileBesideTheDataFile) {
    TempFolder folder;
    EXPECT_EQ(ImportHistoryPath(folder.Path("week.zvd")), folder.Path("week.zvh"));
    EXPECT_TRUE(ReadImportHistory(folder.Path("week.zvh")).Empty());
    ImportHistory history;
    // A title longer than a text-list line: the history keeps it whole.
    const std::string title = "Café " + std::string(300, 'x');
    history.Add({"süd.de", 1798139700, 1798145100, true, '-', title, ""});
    WriteImportHistory(folder.Path("week.zvh"), history, 1798139700);
    EXPECT_EQ(ReadBytes(folder.Path("week.zvh")),
              "süd.de\t2026-12-24T19:15:00Z\t2026-12-24T20:45:00Z\t-\t" + title + "\t\r\n");
    EXPECT_EQ(ReadImportHistory(folder.Path("week.zvh")), history);
}

TEST(ImportHistory, ThousandsFoundMovedAndRetitled) {
    // Enough programmes that the index grows several times; a few titles and episodes on many channels.
    const auto programme = [](int i) {
        return TakenProgramme{"ch" + std::to_string(i % 7) + ".tv",
                              1798139700 + 3600LL * i,
                              i % 3 != 0 ? 1798139700 + 3600LL * i + 1800 : 0,
                              i % 3 != 0,
                              '+',
                              "Title " + std::to_string(i % 11),
                              i % 2 == 0 ? "S01E" + std::to_string(i % 5) : ""};
    };
    ImportHistory history;
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i) {
        history.Add(programme(i));
    }
    history.Add(programme(17)); // taken twice: the first line is the one found
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(history.Find(programme(i)), i);
        ASSERT_EQ(history.At(i), programme(i));
    }
    // The airings of a programme: its channel, title and episode, at any start.
    for (const int of : {0, 17, 4999}) {
        const TakenProgramme wanted = programme(of);
        std::vector<int> airings;
        for (int i = 0; i < history.Count(); ++i) {
            const TakenProgramme taken = history.At(i);
            if (taken.GuideId == wanted.GuideId && taken.Title == wanted.Title &&
                taken.Episode == wanted.Episode) {
                airings.push_back(i);
            }
        }
        EXPECT_GT(airings.size(), 1u);
        EXPECT_EQ(history.Airings(wanted), airings) << of;
    }

    struct Case {
        const char* What;
        int Index;
        TakenProgramme Becomes;
    };
    TakenProgramme moved = programme(40);
    moved.Start += 900;
    moved.Mark = '-';
    TakenProgramme retitled = programme(41);
    retitled.Title = "Tatort";
    retitled.Episode = "S09E09";
    TakenProgramme otherChannel = programme(42);
    otherChannel.GuideId = "new.tv";
    const Case cases[] = {
        {"moved", 40, moved}, {"retitled", 41, retitled}, {"on another channel", 42, otherChannel}};
    for (const Case& c : cases) {
        const TakenProgramme was = history.At(c.Index);
        history.Replace(c.Index, c.Becomes);
        EXPECT_EQ(history.At(c.Index), c.Becomes) << c.What;
        EXPECT_EQ(history.Find(c.Becomes), c.Index) << c.What;
        EXPECT_EQ(history.Find(was), -1) << c.What;
        EXPECT_EQ(history.Count(), count + 1) << c.What;
    }
    EXPECT_TRUE(history.HasEpisode("Tatort", "S09E09"));
    EXPECT_EQ(history.Airings(retitled), std::vector<int>{41});
    // Every tenth one moves: each of the others is still found where it was.
    const auto movedOf = [&](int i) {
        TakenProgramme later = programme(i);
        later.Start += 900;
        return later;
    };
    for (int i = 100; i < count; i += 10) {
        history.Replace(i, movedOf(i));
    }
    for (int i = 43; i < count; ++i) {
        ASSERT_EQ(history.Find(i >= 100 && i % 10 == 0 ? movedOf(i) : programme(i)), i) << i;
    }
    EXPECT_EQ(ImportHistory::FromLines(history.Lines(0)), history);
}

} // namespace
