// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a channel identifier: counted, moved to another identifier, with the links following.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listlines.h"
#include "model/channelentries.h"
#include "model/entryline.h"

namespace {

EntryList ListOf(const Lines& lines) {
    EntryList list;
    for (const std::string& line : lines) {
        list.Add(ShortText(line));
    }
    return list;
}

Lines Texts(const std::vector<ShortText>& lines) {
    Lines texts;
    for (const ShortText& line : lines) {
        texts.push_back(line.Str());
    }
    return texts;
}

const Lines Week{
    "2026/12/24 20:15-21:45 K01  + Tatort",
    "2026/12/24 22:00-22:30 K010 ? Four columns, not K01",
    "2026/12/25 08:00-09:00 k01  ? Lower case: another identifier",
    "2026/12/25 09:00-10:00 K02  ? K01 in the title only",
    "2026/12/26 20:15-21:00 K01  - Krimi",
    "short line K01",
};

TEST(ChannelEntries, CountsTheChannelColumnByteForByte) {
    const EntryList list = ListOf(Week);
    const struct {
        const char* Ident;
        int Count;
    } cases[] = {{"K01 ", 2}, {"K01", 2}, {"K010", 1}, {"k01 ", 1}, {"K02 ", 1}, {"K03 ", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountEntriesOnChannel(list, c.Ident), c.Count) << c.Ident;
    }
}

TEST(ChannelEntries, RenamesApplyAtOnceAndKeepTheRestOfTheLine) {
    const EntryList list = ListOf(Week);
    // K01 to K02 and K02 to K03 at once: K01's entries do not go on to K03.
    const RenamedEntries renamed = RenameEntryChannels(list, {{"K01 ", "K02 "}, {"K02 ", "K03A"}});
    EXPECT_EQ(Texts(renamed.Removed), (Lines{"2026/12/24 20:15-21:45 K01  + Tatort",
                                             "2026/12/25 09:00-10:00 K02  ? K01 in the title only",
                                             "2026/12/26 20:15-21:00 K01  - Krimi"}));
    EXPECT_EQ(Texts(renamed.Inserted), (Lines{"2026/12/24 20:15-21:45 K02  + Tatort",
                                              "2026/12/25 09:00-10:00 K03A ? K01 in the title only",
                                              "2026/12/26 20:15-21:00 K02  - Krimi"}));
    EXPECT_TRUE(RenameEntryChannels(list, {}).Removed.empty());
}

TEST(ChannelEntries, LinksFollowTheirIdentifiers) {
    ChannelLinks links = ChannelLinks::FromLines({"K01 one.tv", "K02 two.tv", "D01 ard.de"});
    RenameChannelLinks(links, {{"K01 ", "K02 "}, {"K02 ", "K03 "}, {"X01 ", "X02 "}});
    EXPECT_EQ(links.GuideIdOf("K02"), "one.tv");
    EXPECT_EQ(links.GuideIdOf("K03"), "two.tv");
    EXPECT_EQ(links.GuideIdOf("D01"), "ard.de");
    EXPECT_EQ(links.GuideIdOf("K01"), "");
    EXPECT_EQ(links.GuideIdOf("X02"), "");
}

} // namespace
