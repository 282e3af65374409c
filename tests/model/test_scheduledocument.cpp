// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/tempfolder.h"
#include "model/scheduledocument.h"
#include "model/textlistfile.h"
#include "support/failure.h"

namespace {

// A load followed by a save turns Unsorted into Sorted: the March line moves to the front and both
// equal April lines stay, so sorting must not drop duplicates.
const char* const Unsorted = "2000-04-02 20:00-21:00 K1   + Four\r\n"
                             "2000-03-01 20:00-21:00 K1   + One\r\n"
                             "2000-04-02 20:00-21:00 K1   + Four\r\n";
const char* const Sorted = "2000-03-01 20:00-21:00 K1   + One\r\n"
                           "2000-04-02 20:00-21:00 K1   + Four\r\n"
                           "2000-04-02 20:00-21:00 K1   + Four\r\n";

// googletest builds a new fixture for each test, so every test starts with its own folder and a
// newly constructed document.
class ScheduleDocumentTest : public ::testing::Test {
protected:
    std::string Data(const char* name = "week.zvd") const { return m_folder.Path(name); }
    // Takes a member pointer so that Load and Save share one helper. Only a Failure is turned into
    // text; any other exception leaves the helper and fails the test.
    std::string FailureOf(void (ScheduleDocument::*action)(ShortText), const std::string& path) {
        try {
            (m_document.*action)(ShortText(path));
        } catch (const Failure& failure) {
            return failure.what();
        }
        return "no failure";
    }

    // Declared before the document, so the folder is made first and outlives it.
    TempFolder m_folder;
    ScheduleDocument m_document;
};

TEST_F(ScheduleDocumentTest, LoadsSortedWithoutAChannelFileAndSavesBothFiles) {
    WriteBytes(Data(), Unsorted);
    // This channel and the flag are stale state that the load has to replace. With no channel file
    // on disk the list must end up empty, not keep the old line.
    m_document.Channels.Add("OLD  gone");
    m_document.Modified = true;
    m_document.Load(ShortText(Data()));
    EXPECT_EQ(m_document.Entries.Count(), 3);
    EXPECT_EQ(m_document.Channels.Count(), 0);
    EXPECT_FALSE(m_document.Modified);

    m_document.Modified = true;
    m_document.Save(ShortText(Data()));
    EXPECT_FALSE(m_document.Modified);
    EXPECT_EQ(ReadBytes(Data()), Sorted);
    // A save writes the channel file even when there are no channels. Its name is the data file's
    // with the extension changed to .ZVC.
    EXPECT_EQ(ReadBytes(m_folder.Path("week.ZVC")), "");
}

TEST_F(ScheduleDocumentTest, AMissingDataFileLeavesEmptyEntriesAndTheChannelsRead) {
    WriteBytes(m_folder.Path("new.ZVC"), "K1   One\r\n");
    m_document.Entries.Add("old entry");
    m_document.Modified = true;
    // The load throws, yet it has already dropped the old entries and read the channel file, as
    // the two counts below show.
    EXPECT_EQ(FailureOf(&ScheduleDocument::Load, Data("new.zvd")), "Cannot open file " + Data("new.zvd"));
    EXPECT_EQ(m_document.Entries.Count(), 0);
    EXPECT_EQ(m_document.Channels.Count(), 1);
    // A failed load leaves the flag as it was.
    EXPECT_TRUE(m_document.Modified);
    // A later save creates both files.
    m_document.Save(ShortText(Data("new.zvd")));
    EXPECT_EQ(ReadBytes(Data("new.zvd")), "");
    EXPECT_EQ(ReadBytes(m_folder.Path("new.ZVC")), "K1   One\r\n");
}

TEST_F(ScheduleDocumentTest, AFailedSaveReportsAndKeepsModified) {
    // A regular file used as a folder makes each path below it fail, whoever runs the test.
    WriteBytes(m_folder.Path("plain"), "");
    m_document.Entries.Add("entry");
    m_document.Modified = true;
    const std::string path = m_folder.Path("plain/week.zvd");
    // The message names the channel file although the data path was passed in: the save fails on
    // the channel file first.
    EXPECT_EQ(FailureOf(&ScheduleDocument::Save, path),
              "Cannot write file " + m_folder.Path("plain/week.ZVC") + ": Not a directory");
    EXPECT_TRUE(m_document.Modified);
}

TEST_F(ScheduleDocumentTest, ADataFileThatWouldBeItsOwnChannelFileIsRefused) {
    // Changing the extension of this path to .ZVC gives the same path again, so entries and
    // channels would share one file.
    const std::string path = Data("week.ZVC");
    WriteBytes(path, Sorted);
    m_document.Entries.Add("entry");
    m_document.Modified = true;
    // The refusal has to come before any side effect: for both actions the bytes on disk, the one
    // entry and the flag stay as they were.
    for (auto action : {&ScheduleDocument::Load, &ScheduleDocument::Save}) {
        EXPECT_NE(FailureOf(action, path).find("cannot be its own channel file"), std::string::npos);
        EXPECT_EQ(ReadBytes(path), Sorted);
        EXPECT_EQ(m_document.Entries.Count(), 1);
        EXPECT_TRUE(m_document.Modified);
    }
    // A link of another name to the channel file is the same file too.
    std::filesystem::create_symlink("week.ZVC", Data("week"));
    // "week" has "week.ZVC" as its channel file, which is also where the link leads. Comparing the
    // two names as text would miss this.
    EXPECT_NE(FailureOf(&ScheduleDocument::Save, Data("week")).find("cannot be its own channel file"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(path), Sorted);
}

TEST_F(ScheduleDocumentTest, SavingThroughALinkReplacesItsTarget) {
    std::filesystem::create_directory(m_folder.Path("real"));
    WriteBytes(m_folder.Path("real/week.zvd"), Unsorted);
    // The target is relative, so it is resolved from the folder that holds the link.
    std::filesystem::create_symlink("real/week.zvd", Data());
    m_document.Load(ShortText(Data()));
    m_document.Save(ShortText(Data()));
    EXPECT_TRUE(std::filesystem::is_symlink(Data()));
    EXPECT_EQ(ReadBytes(m_folder.Path("real/week.zvd")), Sorted);
    EXPECT_TRUE(
        std::filesystem::exists(m_folder.Path("week.ZVC"))); // the channel file stands beside the link
}

TEST_F(ScheduleDocumentTest, ClearEmptiesBothLists) {
    m_document.Entries.Add("entry");
    m_document.Channels.Add("K1   One");
    m_document.Modified = true;
    m_document.Clear();
    EXPECT_EQ(m_document.Entries.Count(), 0);
    EXPECT_EQ(m_document.Channels.Count(), 0);
    // Clear resets the flag as well, so an emptied document does not count as changed.
    EXPECT_FALSE(m_document.Modified);
}

} // namespace

TEST_F(ScheduleDocumentTest, AFileThatWasNotReadCompletelyIsNotReplaced) {
    const std::string big = Data("big.zvd");
    WriteBytes(big, "2000-03-01 20:00-21:00 K1   + One\r\n");
    // Growing the file with truncate puts it one byte over the limit without writing that much
    // data.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(TextListFileLimit) + 1), 0);
    EXPECT_NE(FailureOf(&ScheduleDocument::Load, big), "no failure");
    // Adding an entry after the failed load does not lift the block on saving to that path.
    m_document.Entries.Add(ShortText("2000-03-02 20:00-21:00 K1   + Two"));
    // The document holds none of the file's old lines, so a save here would destroy content that
    // was never read.
    EXPECT_NE(FailureOf(&ScheduleDocument::Save, big).find("Not replacing"), std::string::npos);
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(big, error), TextListFileLimit + 1);
    // Under another name the list saves; a missing file loads as an empty list that a save creates.
    EXPECT_EQ(FailureOf(&ScheduleDocument::Save, Data("copy.zvd")), "no failure");
    const std::string fresh = Data("fresh.zvd");
    // This load fails too, but there is no unread content to lose, so the save that follows is
    // allowed.
    EXPECT_NE(FailureOf(&ScheduleDocument::Load, fresh), "no failure");
    EXPECT_EQ(FailureOf(&ScheduleDocument::Save, fresh), "no failure");
}

// Another program's change to the data file or the channel file, as the document sees it.
TEST_F(ScheduleDocumentTest, SeesAChangeThatAnotherProgramMadeToEitherFile) {
    const std::string data = Data();
    const std::string channels = m_folder.Path("week.ZVC");
    const std::string replacement = m_folder.Path("new");
    struct Case {
        const char* Name;
        // When false, there is no .ZVC file at load time, so that creating one is itself the
        // change.
        bool ChannelFileAtLoad;
        std::function<void()> Change;
        std::string Changed; // the path reported, empty for none
    };
    const std::vector<Case> cases = {
        {"nothing", true, [] {}, ""},
        {"data file written in place", true, [&] { WriteBytes(data, Sorted + std::string("x\r\n")); }, data},
        {"data file replaced by one of the same size", true,
         [&] {
             // Size and bytes equal those that were loaded; only the file behind the name is
             // another one. A comparison of size or content would not notice.
             WriteBytes(replacement, Unsorted);
             std::filesystem::rename(replacement, data);
         },
         data},
        {"channel file alone", true, [&] { WriteBytes(channels, "K2   Two\r\n"); }, channels},
        {"both: the data file is named", true,
         [&] {
             WriteBytes(channels, "K2   Two\r\n");
             WriteBytes(data, "");
         },
         data},
        {"a channel file made where there was none", false, [&] { WriteBytes(channels, ""); }, channels},
        {"data file removed", true, [&] { std::filesystem::remove(data); }, ""},
        {"channel file removed", true, [&] { std::filesystem::remove(channels); }, ""},
    };
    // One document serves all cases, so each round first puts both files back to a known state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(data, Unsorted);
        // Removing a file that does not exist is no error, so the first round passes here too.
        std::filesystem::remove(channels);
        if (c.ChannelFileAtLoad) {
            WriteBytes(channels, "K1   One\r\n");
        }
        m_document.Load(ShortText(data));
        c.Change();
        // A removed file is reported as no change, and when both files changed the data file is
        // the one named.
        EXPECT_EQ(m_document.ChangedOnDisk(ShortText(data)).Str(), c.Changed);
        // Another path than the document's is none of its business.
        EXPECT_EQ(m_document.ChangedOnDisk(ShortText(m_folder.Path("other.zvd"))).Str(), "");
        // A save makes both files the document's own again.
        m_document.Save(ShortText(data));
        EXPECT_EQ(m_document.ChangedOnDisk(ShortText(data)).Str(), "");
    }
    // After Clear the document no longer stands for any file, so the path has nothing to be
    // compared with.
    m_document.Clear();
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(data)).Str(), "");
}

TEST_F(ScheduleDocumentTest, ASaveToANewNameDoesNotCompareWithTheOldFiles) {
    WriteBytes(Data(), Unsorted);
    m_document.Load(ShortText(Data()));
    // The other file already exists and was never loaded; the save replaces it without complaint.
    WriteBytes(Data("other.zvd"), "someone's");
    m_document.Save(ShortText(Data("other.zvd")));
    EXPECT_EQ(m_document.OnDisk.DataFile.Str(), Data("other.zvd"));
    WriteBytes(Data("other.zvd"), "changed again");
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(Data("other.zvd"))).Str(), Data("other.zvd"));
    // The save moved the record to the new name, so the old path now counts as a stranger's.
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(Data())).Str(), "");
}

TEST_F(ScheduleDocumentTest, ALoadRemovesWhatAKilledSaveLeftInTheFolder) {
    WriteBytes(Data(), Unsorted);
    // Only a name with sixteen lower-case hex digits in the middle counts as a leftover; "mine" in
    // the next name does not.
    const std::string left = m_folder.Path(".zorv-0123456789abcdef.tmp");
    const std::string users = m_folder.Path(".zorv-mine.tmp");
    WriteBytes(left, "half a save");
    WriteBytes(users, "the user's own");
    m_document.Load(ShortText(Data()));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(ReadBytes(users), "the user's own");
}

TEST_F(ScheduleDocumentTest, AChannelFileNamedInOtherLetterCaseIsTheOneWatched) {
    WriteBytes(Data(), Unsorted);
    const std::string channels = m_folder.Path("week.zvc");
    WriteBytes(channels, "K1   One\r\n");
    m_document.Load(ShortText(Data()));
    // Shows that the lower-case name was found and read; without that the checks below would mean
    // nothing.
    ASSERT_EQ(m_document.Channels.Count(), 1);
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(Data())).Str(), "");
    WriteBytes(channels, "K1   One\r\nK2   Two\r\n");
    // The path reported carries the name as it is on disk, not the derived week.ZVC.
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(Data())).Str(), channels);
    m_document.Save(ShortText(Data()));
    EXPECT_EQ(m_document.ChangedOnDisk(ShortText(Data())).Str(), "");
    // VersionsOnDisk is called without a document, so it has to find the lower-case file from the
    // data path alone.
    EXPECT_EQ(ScheduleDocument::VersionsOnDisk(ShortText(Data())).Channels, IdentifyFile(channels));
}
