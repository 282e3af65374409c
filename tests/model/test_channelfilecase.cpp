// SPDX-License-Identifier: GPL-3.0-or-later
// The channel file found with its letter case ignored, as a data file and channel file copied from the
// old program's file system are often named (week.zvd beside week.zvc).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "../support/tempfolder.h"
#include "model/scheduledocument.h"

namespace {

const char* const Entry = "2000-03-01 20:00-21:00 K1   + One\r\n";
const char* const OldChannels = "K1   One\r\n";
const char* const NewChannels = "K1   One\r\nK2   Two\r\n";

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ChannelFileCaseTest : public ::testing::Test {
protected:
    // Loads the data file, adds a channel and saves: what was read and where it went back.
    int LoadAddSave(const std::string& dataName) { return LoadAddSaveAt(m_folder.Path(dataName)); }
    int LoadAddSaveAt(const std::string& dataPath) {
        const ShortText data(dataPath);
        m_document.Load(data);
        const int read = m_document.Channels.Count();
        m_document.Channels.Add(ShortText("K2   Two"));
        m_document.Save(data);
        return read;
    }

    TempFolder m_folder;
    ScheduleDocument m_document;
};

TEST_F(ChannelFileCaseTest, TheOneFileOfAnotherCaseIsReadAndWrittenBack) {
    struct Case {
        const char* data;
        const char* channels;
    };
    int number = 0;
    for (const Case c : {Case{"week.zvd", "week.zvc"}, Case{"week.zvd", "Week.Zvc"},
                         Case{"WEEK.ZVD", "week.zvc"}, Case{"My Week.zvd", "MY WEEK.zvc"}}) {
        SCOPED_TRACE(std::string(c.data) + " beside " + c.channels);
        const std::string folder = m_folder.Path(std::to_string(++number));
        std::filesystem::create_directory(folder);
        WriteBytes(folder + "/" + c.data, Entry);
        WriteBytes(folder + "/" + c.channels, OldChannels);
        EXPECT_EQ(LoadAddSaveAt(folder + "/" + c.data), 1);
        EXPECT_EQ(ReadBytes(folder + "/" + c.channels), NewChannels);
        EXPECT_EQ(Names(folder), (std::set<std::string>{c.data, c.channels}));
    }
}

TEST_F(ChannelFileCaseTest, TheExactNameWinsOverOthers) {
    WriteBytes(m_folder.Path("week.zvd"), Entry);
    WriteBytes(m_folder.Path("week.ZVC"), OldChannels);
    WriteBytes(m_folder.Path("week.zvc"), "XX   other\r\nYY   other\r\n");
    EXPECT_EQ(LoadAddSave("week.zvd"), 1);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.ZVC")), NewChannels);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.zvc")), "XX   other\r\nYY   other\r\n");
}

// Two candidates: neither is guessed at, neither is touched, and the channel file gets its own name.
TEST_F(ChannelFileCaseTest, SeveralCandidatesAreLeftAlone) {
    WriteBytes(m_folder.Path("week.zvd"), Entry);
    WriteBytes(m_folder.Path("week.zvc"), OldChannels);
    WriteBytes(m_folder.Path("Week.Zvc"), OldChannels);
    EXPECT_EQ(LoadAddSave("week.zvd"), 0);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.zvc")), OldChannels);
    EXPECT_EQ(ReadBytes(m_folder.Path("Week.Zvc")), OldChannels);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.ZVC")), "K2   Two\r\n");
}

// A data file that is itself named like its channel file in other case, or a folder of that name, never
// serves as the channel file: the entries are not read as channels nor overwritten by them.
TEST_F(ChannelFileCaseTest, NeitherTheDataFileNorAFolderServes) {
    WriteBytes(m_folder.Path("week.zvc"), Entry);
    EXPECT_EQ(LoadAddSave("week.zvc"), 0);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.zvc")), Entry);
    EXPECT_EQ(ReadBytes(m_folder.Path("week.ZVC")), "K2   Two\r\n");

    std::filesystem::create_directory(m_folder.Path("month.zvc"));
    WriteBytes(m_folder.Path("month.zvd"), Entry);
    EXPECT_EQ(LoadAddSave("month.zvd"), 0);
    EXPECT_EQ(ReadBytes(m_folder.Path("month.ZVC")), "K2   Two\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path("month.zvc")));
}

// A data file named without a folder is looked for in the current one.
TEST_F(ChannelFileCaseTest, ARelativeNameLooksInTheCurrentFolder) {
    WriteBytes(m_folder.Path("week.zvd"), Entry);
    WriteBytes(m_folder.Path("week.zvc"), OldChannels);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());
    m_document.Load(ShortText("week.zvd"));
    std::filesystem::current_path(before);
    EXPECT_EQ(m_document.Channels.Count(), 1);
}

} // namespace
