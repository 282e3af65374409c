// SPDX-License-Identifier: GPL-3.0-or-later
// The links of channel identifiers to guide channels, and their file beside the data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/tempfolder.h"
#include "model/channellinks.h"
#include "model/scheduledocument.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ChannelLinks, FindsRenamesAndUnlinks) {
    ChannelLinks links = ChannelLinks::FromLines({"K01 ch020.example.tv", "D01 ard.de"});
    EXPECT_EQ(links.GuideIdOf("k01 "), "ch020.example.tv"); // case and trailing blanks aside
    EXPECT_EQ(links.IdentOf("ard.de"), "D01");
    EXPECT_EQ(links.IdentOf("ARD.de"), ""); // guide ids are exact
    links.Rename("K01", "K20");
    EXPECT_EQ(links.GuideIdOf("K01"), "");
    EXPECT_EQ(links.IdentOf("ch020.example.tv"), "K20");
    // A link made again replaces both sides' old ones: one identifier a guide channel, and back.
    links.Link("D01", "ch020.example.tv");
    EXPECT_EQ(links.Lines(), (Lines{"D01 ch020.example.tv"}));
    links.Unlink("d01");
    EXPECT_TRUE(links.Empty());
}

TEST(ChannelLinks, ALinkMadeAgainGoesLastAsWrittenNow) {
    struct Case {
        const char* What;
        const char* Ident;
        const char* GuideId;
        Lines After;
    };
    const Case cases[] = {
        {"the last one again", "Z01", "zdf.de", {"K01 ch020.example.tv", "D01 ard.de", "Z01 zdf.de"}},
        {"the first one again",
         "K01",
         "ch020.example.tv",
         {"D01 ard.de", "Z01 zdf.de", "K01 ch020.example.tv"}},
        {"in other case", "d01 ", "ard.de", {"K01 ch020.example.tv", "Z01 zdf.de", "d01 ard.de"}},
        {"one side of two links", "K01", "zdf.de", {"D01 ard.de", "K01 zdf.de"}},
        {"a new one", "S01", "sat1.de", {"K01 ch020.example.tv", "D01 ard.de", "Z01 zdf.de", "S01 sat1.de"}},
    };
    const Lines before{"K01 ch020.example.tv", "D01 ard.de", "Z01 zdf.de"};
    for (const Case& c : cases) {
        ChannelLinks links = ChannelLinks::FromLines(before);
        links.Link(c.Ident, c.GuideId);
        EXPECT_EQ(links.Lines(), c.After) << c.What;
        // The same links read from the file are the same, however they were made.
        EXPECT_EQ(ChannelLinks::FromLines(links.Lines()), links) << c.What;
        EXPECT_EQ(links.GuideIdOf(c.Ident), c.GuideId) << c.What;
    }
    EXPECT_FALSE(ChannelLinks::FromLines(before) ==
                 ChannelLinks::FromLines({before[1], before[0], before[2]}));
}

TEST(ChannelLinks, KeepsLinesItCannotReadAndWritesThemBack) {
    const Lines lines{"K01 ch020.example.tv", "",          "no-blank",
                      " K02 leading",         "TOOLONG x", "K03 id with blanks"};
    const ChannelLinks links = ChannelLinks::FromLines(lines);
    EXPECT_EQ(links.GuideIdOf("K03"), "id with blanks");
    EXPECT_EQ(links.Lines(),
              (Lines{"K01 ch020.example.tv", "K03 id with blanks", "no-blank", " K02 leading", "TOOLONG x"}));
}

TEST(ChannelLinks, FileBesideTheDataFile) {
    TempFolder folder;
    EXPECT_EQ(ChannelLinksPath(folder.Path("week.zvd")), folder.Path("week.zvm"));
    EXPECT_EQ(ChannelLinksPath("/a.b/week"), "/a.b/week.zvm");
    EXPECT_TRUE(ReadChannelLinks(folder.Path("week.zvm")).Empty()); // none yet
    // CR LF or LF, and a last line without its break.
    WriteBytes(folder.Path("week.zvm"), "K01 ch020.example.tv\r\nÄ01 süd.de\nD01 ard.de");
    const ChannelLinks read = ReadChannelLinks(folder.Path("week.zvm"));
    EXPECT_EQ(read.GuideIdOf("Ä01"), "süd.de");
    WriteChannelLinks(folder.Path("again.zvm"), read);
    EXPECT_EQ(ReadBytes(folder.Path("again.zvm")), "K01 ch020.example.tv\r\nÄ01 süd.de\r\nD01 ard.de\r\n");
    EXPECT_EQ(ReadChannelLinks(folder.Path("again.zvm")), read);
}

TEST(ChannelLinks, ADocumentWithoutImportsGetsNoSideFiles) {
    TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    WriteBytes(data, "2026-12-24 20:15-21:45 D01  + Christmas concert\r\n");
    ScheduleDocument document;
    document.Load(ShortText(data));
    document.Save(ShortText(data));
    EXPECT_EQ(FolderEntries(folder.Path()), 2); // the data file and its channel file
    document.Links.Link("D01", "ard.de");
    document.Save(ShortText(data));
    EXPECT_EQ(ReadBytes(folder.Path("week.zvm")), "D01 ard.de\r\n");
    document.Clear();
    document.Load(ShortText(data));
    EXPECT_EQ(document.Links.IdentOf("ard.de"), "D01");
    // Emptied, the file is written empty rather than left with links the list no longer has.
    document.Links.Unlink("D01");
    document.Save(ShortText(data));
    EXPECT_EQ(ReadBytes(folder.Path("week.zvm")), "");
}

} // namespace
