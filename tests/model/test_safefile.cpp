// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../support/filemodes.h"
#include "../support/tempfolder.h"
#include "model/safefile.h"
#include "support/failure.h"

namespace {

void WriteText(const std::string& path, std::string_view text) {
    WriteFileSafely(path, text);
}

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

struct ModeCase {
    bool Exists;
    unsigned OldMode; // of the file there, when it exists
    unsigned Mask;
    unsigned Expected;
};

class SafeFileModes : public testing::TestWithParam<ModeCase> {};

TEST_P(SafeFileModes, AnExistingFileKeepsItsModeANewOneGetsTheUmasks) {
    const ModeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("list");
    if (c.Exists) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.OldMode), 0);
    }
    {
        const Umask mask(c.Mask);
        WriteText(path, "new");
    }
    EXPECT_EQ(ModeOf(path), c.Expected);
    EXPECT_EQ(ReadBytes(path), "new");
}

// A file written beside the old one (as mkstemp makes it, 0600) renamed into its place ends as a save would.
TEST_P(SafeFileModes, AFileRenamedIntoPlaceGetsTheModeOfASave) {
    const ModeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("guide");
    const std::string written = folder.Path("guide.new");
    if (c.Exists) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.OldMode), 0);
    }
    WriteBytes(written, "new");
    ASSERT_EQ(::chmod(written.c_str(), 0600), 0);
    {
        const Umask mask(c.Mask);
        EXPECT_TRUE(RenameIntoPlace(written, path));
    }
    EXPECT_EQ(ModeOf(path), c.Expected);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(FolderEntries(folder.Path()), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, SafeFileModes,
                         testing::Values(ModeCase{false, 0, 022, 0644}, ModeCase{false, 0, 077, 0600},
                                         ModeCase{false, 0, 002, 0664}, ModeCase{true, 0640, 022, 0640},
                                         ModeCase{true, 0604, 077, 0604},
                                         // set-user-ID is not carried over to the new file
                                         ModeCase{true, 04755, 022, 0755}));

TEST(SafeFile, AnExistingFileKeepsItsOwnerWhereTheProcessMayGiveIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the administrator may give a file to another user";
    }
    TempFolder folder;
    const std::string path = folder.Path("list");
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    WriteText(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

TEST(SafeFile, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    const std::string target = folder.Path("real/list");
    const std::string link = folder.Path("list");
    WriteBytes(target, "old\r\n");
    std::filesystem::create_symlink("real/list", link);
    WriteText(link, "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(FolderEntries(folder.Path("real")), 1);
    EXPECT_EQ(FolderEntries(folder.Path()), 2);
}

// A folder of the path swapped for a link between the check of the links and the rename (by another
// user, in a folder both may write to): the new content goes into the folder that was checked, which
// now stands elsewhere, never where the link points. The same when the path itself goes through a
// folder link, which is followed as always.
TEST(SafeFile, AFolderSwappedForALinkAfterTheCheckLeadsTheSaveNowhereElse) {
    for (const bool throughALink : {false, true}) {
        TempFolder folder;
        std::filesystem::create_directories(folder.Path("real/tv"));
        std::filesystem::create_directory(folder.Path("elsewhere"));
        WriteBytes(folder.Path("real/tv/week.zvd"), "old\r\n");
        WriteBytes(folder.Path("elsewhere/week.zvd"), "theirs\r\n");
        std::filesystem::create_directory_symlink("real/tv", folder.Path("tv"));
        SafeFile file(folder.Path(throughALink ? "tv/week.zvd" : "real/tv/week.zvd"));
        file.Write("new\r\n");
        std::filesystem::rename(folder.Path("real/tv"), folder.Path("real/moved"));
        std::filesystem::create_directory_symlink(folder.Path("elsewhere"), folder.Path("real/tv"));
        file.Commit();
        EXPECT_EQ(ReadBytes(folder.Path("elsewhere/week.zvd")), "theirs\r\n") << throughALink;
        EXPECT_EQ(FolderEntries(folder.Path("elsewhere")), 1) << throughALink;
        EXPECT_EQ(ReadBytes(folder.Path("real/moved/week.zvd")), "new\r\n") << throughALink;
        EXPECT_EQ(FolderEntries(folder.Path("real/moved")), 1) << throughALink;
    }
}

TEST(SafeFile, AFolderThatIsAFileFailsWithTheReason) {
    TempFolder folder;
    WriteBytes(folder.Path("plain"), "");
    const std::string path = folder.Path("plain/list");
    EXPECT_EQ(FailureOf([&path] { WriteText(path, "x"); }),
              "Cannot write file " + path + ": Not a directory");
}

void ExpectRefusedAndIntact(const std::string& path) {
    EXPECT_EQ(FailureOf([&path] { WriteText(path, "new\r\n"); }),
              "Cannot write file " + path + ": Permission denied");
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(FolderEntries(std::filesystem::path(path).parent_path()), 1);
}

// Renamed only within the folder the path's file is in, links followed; elsewhere nothing is done.
TEST(SafeFile, AFileIsRenamedIntoPlaceOnlyFromTheFolderOfTheFileReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    const std::string link = folder.Path("guide");
    WriteBytes(folder.Path("real/guide"), "old");
    std::filesystem::create_symlink("real/guide", link);
    WriteBytes(folder.Path("guide.new"), "new");
    EXPECT_FALSE(RenameIntoPlace(folder.Path("guide.new"), link));
    EXPECT_EQ(ReadBytes(folder.Path("real/guide")), "old");
    EXPECT_EQ(ReadBytes(folder.Path("guide.new")), "new");

    WriteBytes(folder.Path("real/guide.new"), "new");
    EXPECT_TRUE(RenameIntoPlace(folder.Path("real/guide.new"), link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(link), "new");
    EXPECT_EQ(FolderEntries(folder.Path("real")), 1);
}

TEST(SafeFile, AFileRenamedIntoPlaceIsRefusedAsASaveAndBothStay) {
    TempFolder folder;
    const std::string path = folder.Path("guide");
    WriteBytes(path, "old\r\n");
    WriteBytes(folder.Path("guide.new"), "new");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_NE(FailureOf([&] { RenameIntoPlace(folder.Path("guide.new"), path); }).find("Cannot write file"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(ReadBytes(folder.Path("guide.new")), "new");
}

TEST(SafeFile, AReadOnlyFileIsNotReplaced) {
    TempFolder folder;
    const std::string path = folder.Path("list");
    WriteBytes(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ExpectRefusedAndIntact(path);
}

TEST(SafeFile, AReadOnlyFolderLeavesTheOldFileIntact) {
    if (::geteuid() == 0) {
        GTEST_SKIP()
            << "permission bits of a folder do not stop root; the write-limit test covers a failed write";
    }
    TempFolder folder;
    const std::string locked = folder.Path("locked");
    std::filesystem::create_directory(locked);
    WriteBytes(locked + "/list", "old\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    ExpectRefusedAndIntact(locked + "/list");
    ::chmod(locked.c_str(), 0755); // so that the folder can be removed
}

// Runs check in a child process that has a mount namespace of its own, where folder is a read-only
// file system holding the file "list"; the child's exit status, or 77 where no namespace can be made.
int OnReadOnlyFileSystem(const std::string& folder, const std::function<bool(const std::string&)>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const auto writeFile = [](const char* path, const std::string& text) {
            const int fd = ::open(path, O_WRONLY);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            return (fd < 0 || ::close(fd) == 0) && written;
        };
        const bool isolated =
            uid == 0
                ? ::unshare(CLONE_NEWNS) == 0
                : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeFile("/proc/self/setgroups", "deny") &&
                      writeFile("/proc/self/uid_map",
                                std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                      writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        // Private first, so that nothing mounted here is seen outside.
        if (!isolated || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("zorv-test", folder.c_str(), "tmpfs", 0, nullptr) != 0) {
            ::_exit(77);
        }
        WriteBytes(folder + "/list", "old\r\n");
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::_exit(77);
        }
        ::_exit(check(folder + "/list") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST(SafeFile, AReadOnlyFileSystemIsNamedAsTheReason) {
    TempFolder folder;
    const int status = OnReadOnlyFileSystem(folder.Path(), [](const std::string& path) {
        const std::string expected = "Cannot write file " + path + ": Read-only file system";
        return FailureOf([&path] { WriteText(path, "new\r\n"); }) == expected &&
               FailureOf([&path] { RefuseUnwritableFile(path); }) == expected && ReadBytes(path) == "old\r\n";
    });
    if (status == 77) {
        GTEST_SKIP() << "no mount namespace can be made here";
    }
    EXPECT_EQ(status, 0);
}

// A file-size limit makes the write itself fail half way, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(SafeFile, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    TempFolder folder;
    const std::string path = folder.Path("list");
    WriteBytes(path, "old\r\n");
    const std::string many(20000000, 'n');
    std::string failure;
    {
        const FileSizeLimit limit(4096);
        failure = FailureOf([&] { WriteText(path, many); });
    }
    EXPECT_EQ(failure, "Cannot write file " + path + ": File too large");
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(FolderEntries(folder.Path()), 1);
}

} // namespace

TEST(SafeFile, ASaveRemovesTheFileAKilledSaveLeftBehind) {
    TempFolder folder;
    const std::string left = folder.Path(".zorv-0123456789abcdef.tmp");
    const std::vector<std::string> others = {folder.Path(".zorv-notes.tmp"),
                                             folder.Path("zorv-0123456789abcdef.tmp"),
                                             folder.Path(".zorv-0123456789ABCDEF.tmp")};
    WriteBytes(left, "half a save");
    for (const std::string& other : others) {
        WriteBytes(other, "the user's own");
    }
    WriteText(folder.Path("week.zvd"), "one");
    EXPECT_FALSE(std::filesystem::exists(left));
    for (const std::string& other : others) {
        EXPECT_EQ(ReadBytes(other), "the user's own") << other;
    }
}

TEST(SafeFile, OnlyLeftoversThatNoSaveHoldsAreRemoved) {
    TempFolder folder;
    const std::string left = folder.Path(".zorv-00000000000000aa.tmp");
    const std::string writing = folder.Path(".zorv-00000000000000bb.tmp");
    const std::string linked = folder.Path(".zorv-00000000000000cc.tmp");
    const std::string link = folder.Path(".zorv-00000000000000dd.tmp");
    const std::string subfolder = folder.Path(".zorv-00000000000000ee.tmp");
    for (const std::string& path : {left, writing, linked}) {
        WriteBytes(path, "x");
    }
    // A save that is writing holds its file's lock; a file with a second name, a link and a folder are
    // someone else's.
    const int held = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_EQ(::link(linked.c_str(), folder.Path("keep").c_str()), 0);
    std::filesystem::create_symlink(folder.Path("keep"), link);
    std::filesystem::create_directory(subfolder);

    RemoveSaveLeftovers(folder.Path());
    EXPECT_FALSE(std::filesystem::exists(left));
    for (const std::string& path : {writing, linked, link, subfolder}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    }
    // The save ends without renaming: its file is a leftover now.
    ::close(held);
    RemoveSaveLeftovers(folder.Path());
    EXPECT_FALSE(std::filesystem::exists(writing));
}

TEST(SafeFile, AWriteTellsTheIdentityOfTheFileItWrote) {
    TempFolder folder;
    const std::string path = folder.Path("week.zvd");
    WriteBytes(path, "old");
    const FileIdentity old = IdentifyFile(path);
    const FileIdentity written = WriteFileSafely(path, "one\r\ntwo\r\n");
    EXPECT_TRUE(written.Exists);
    EXPECT_EQ(written, IdentifyFile(path));
    EXPECT_EQ(written.Size, 10u);
    EXPECT_NE(written.Inode, old.Inode);
}

TEST(SafeFile, ACheckAloneRefusesAsTheWriterAndWritesNothing) {
    TempFolder folder;
    const std::string path = folder.Path("list");
    RefuseUnwritableFile(path); // nothing there yet: a new file
    WriteBytes(path, "old");
    RefuseUnwritableFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(FailureOf([&path] { RefuseUnwritableFile(path); }),
              FailureOf([&path] { WriteText(path, "new"); }));
    EXPECT_EQ(FailureOf([&path] { RefuseUnwritableFile(path); }),
              "Cannot write file " + path + ": Permission denied");
    EXPECT_EQ(FolderEntries(folder.Path()), 1);
}

TEST(SafeFile, AFileNeverCommittedLeavesTheOldOneAndNothingElse) {
    TempFolder folder;
    const std::string path = folder.Path("list");
    WriteBytes(path, "old");
    {
        SafeFile file(path);
        file.Write("new");
        file.Flush();
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(folder.Path()), 1);
}

TEST(SafeFile, FilesWrittenTogetherAreRenamedOnlyOnceAllAreWritten) {
    TempFolder folder;
    const std::string first = folder.Path("week.ZVC");
    const std::string second = folder.Path("week.zvd");
    WriteBytes(first, "old channels");
    WriteBytes(second, "old entries");
    // The second file cannot take all its content: the first stays the old one too.
    {
        SafeFile channels(first);
        SafeFile entries(second);
        channels.Write("new channels");
        entries.Write(std::string(100000, 'n')); // kept in memory until the files are flushed
        const FileSizeLimit limit(4096);
        EXPECT_EQ(FailureOf([&] {
                      CommitTogether({&channels, &entries});
                  }),
                  "Cannot write file " + second + ": File too large");
    }
    EXPECT_EQ(ReadBytes(first), "old channels");
    EXPECT_EQ(ReadBytes(second), "old entries");
    EXPECT_EQ(FolderEntries(folder.Path()), 2);
    // A second file that may not be written is refused before the first is written at all.
    ASSERT_EQ(::chmod(second.c_str(), 0444), 0);
    EXPECT_EQ(FailureOf([&] {
                  SafeFile channels(first);
                  channels.Write("new channels");
                  SafeFile entries(second);
                  CommitTogether({&channels, &entries});
              }),
              "Cannot write file " + second + ": Permission denied");
    EXPECT_EQ(ReadBytes(first), "old channels");
    ASSERT_EQ(::chmod(second.c_str(), 0644), 0);
    {
        SafeFile channels(first);
        SafeFile entries(second);
        channels.Write("new channels");
        entries.Write("new entries");
        CommitTogether({&channels, &entries});
        EXPECT_EQ(channels.Written(), IdentifyFile(first));
        EXPECT_EQ(entries.Written(), IdentifyFile(second));
    }
    EXPECT_EQ(ReadBytes(first), "new channels");
    EXPECT_EQ(ReadBytes(second), "new entries");
    EXPECT_EQ(FolderEntries(folder.Path()), 2);
}
