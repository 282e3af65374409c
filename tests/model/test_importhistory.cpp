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
    ASSERT_EQ(history.Taken().size(), 3u);
    const TakenProgramme& first = history.Taken()[0];
    EXPECT_EQ(first.GuideId, "ard.de");
    EXPECT_EQ(first.Stop - first.Start, 90 * 60);
    EXPECT_EQ(first.Mark, '+');
    EXPECT_EQ(first.Episode, "S05E12");
    EXPECT_FALSE(history.Taken()[1].HasStop);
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

} // namespace
