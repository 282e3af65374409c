// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a list of entries from the other files a user may open by mistake, on texts like the real
// ones: a list the program wrote, one edited by hand, an empty one, guides, notes, channel and settings
// files, programs.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "model/datafilecheck.h"
#include "../support/tempfolder.h"

using namespace std::string_literals;

namespace {

// A list as the program writes it: entry lines in order, CR LF.
std::string WrittenList(int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        const int day = 1 + i % 28;
        text += "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                " 20:15-21:45 ARD  + Evening concert " + std::to_string(i) + "\r\n";
    }
    return text;
}

} // namespace

TEST(DataFileCheck, OddLines) {
    struct Case {
        std::string line;
        bool odd;
    };
    const Case cases[] = {
        {"2026-12-24 20:15-21:45 ARD  + Christmas concert", false},
        {"2026-12-24 20:15-21:45 ARD  + ", false}, // no title
        {"2026-12-24 20:15-21:45 ARD  +", false},  // its trailing blank gone
        {"2026-  -   20:15-21:45 ARD  ? Some day", false},
        {"2026-12-   __:__-__:__      ? A day not known", false},
        {"2026/12/24 20:15-21:45 ARD  + Other separators", false},
        {"2026-12-24 20:15-21:45 ARD  + Tab\tin the title", false},
        {"", false},
        {"2026-12-24 20:15-21:45 ARD ", true}, // shorter than the columns
        {"ARD  Das Erste, the channel file's line", true},
        {"<programme start=\"20261224201500 +0100\" channel=\"ard.de\">", true},
        {"    -  -   20:15-21:45 ARD  + No year", true},
        {"2026-12-24 20:15-21:45 ARD  + A NUL \0 in it"s, true},
        {"2026-12-24 20:15-21:45 ARD  + An escape \x1b[0m", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOddEntryLine(c.line), c.odd) << c.line;
    }
}

TEST(DataFileCheck, RealFiles) {
    const std::string list = WrittenList(200);
    std::string edited = WrittenList(20);
    edited.insert(0, "My recordings\r\n\r\n");
    edited += "todo: ask about the repeat\r\n";
    struct Case {
        const char* name;
        std::string text;
        bool looksLikeList;
    };
    const Case cases[] = {
        {"a list the program wrote", list, true},
        {"an empty file", "", true},
        {"empty lines only", "\r\n\r\n", true},
        {"a few odd lines among good ones", edited, true},
        {"as many odd lines as good ones", "2026-12-24 20:15-21:45 ARD  + Concert\nA note\n", true},
        {"a line without its line break", "2026-12-24 20:15-21:45 ARD  + Concert", true},
        {"a guide",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n<programme start=\"20261224201500\">\n"
         "<title>Concert</title></programme>\n</tv>\n",
         false},
        {"a guide on one line", "\xEF\xBB\xBF<?xml version=\"1.0\"?><tv></tv>", false},
        {"a list under an XML declaration", "<?xml version=\"1.0\"?>\r\n" + list, false},
        {"a note", "Buy a new recorder\nand a cable\n", false},
        {"a channel file", "ARD  Das Erste\r\nZDF  Zweites Deutsches Fernsehen\r\n", false},
        {"a settings file", "[ZORV]\r\nDataFile=/home/me/week.zvd\r\nShowDuration=1\r\n", false},
        {"more odd lines than good ones", "2026-12-24 20:15-21:45 ARD  + Concert\nA note\nAnother\n", false},
        {"a program",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0"s,
         false},
        {"an image", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksLikeDataFile(c.text), c.looksLikeList) << c.name;
    }
}

TEST(DataFileCheck, FilesAreJudgedByTheirStart) {
    TempFolder folder;
    const std::string list = folder.Path("week.zvd");
    // A good start of more than the sample, then what would be odd lines.
    std::string text = WrittenList(2000);
    ASSERT_GT(text.size(), DataFileSampleSize);
    WriteBytes(list, text + std::string(200000, 'x'));
    EXPECT_TRUE(FileLooksLikeDataFile(list));
    const std::string guide = folder.Path("guide.xml");
    WriteBytes(guide, "<?xml version=\"1.0\"?>\n<tv/>\n" + text);
    EXPECT_FALSE(FileLooksLikeDataFile(guide));
    // Nothing to judge: the load says what is wrong.
    EXPECT_TRUE(FileLooksLikeDataFile(folder.Path("missing.zvd")));
    EXPECT_TRUE(FileLooksLikeDataFile(folder.Path("")));
    const std::string fifo = folder.Path("pipe.zvd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(FileLooksLikeDataFile(fifo)); // and does not wait for a writer
}
