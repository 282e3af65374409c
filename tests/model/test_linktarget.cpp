// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through symbolic links, of the file and of the folders on its path: the user's own links are
// followed to their target, another user's link in a sticky folder that every user may write to is
// refused with nothing written, as the system refuses to follow it. Making a link of another user
// takes root (lchown).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "../support/tempfolder.h"
#include "model/linktarget.h"
#include "model/scheduledocument.h"
#include "model/textlistfile.h"
#include "support/failure.h"

namespace {

constexpr uid_t OtherUser = 4242;

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "";
}

bool IsLink(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

TEST(LinkTarget, TheUsersOwnLinksAreFollowed) {
    TempFolder folder;
    const std::string target = folder.Path("synced.zvd");
    const std::string link = folder.Path("week.zvd");
    const std::string second = folder.Path("link-to-link.zvd");
    WriteBytes(target, "old\r\n");
    ASSERT_EQ(::symlink("synced.zvd", link.c_str()), 0);
    ASSERT_EQ(::symlink(link.c_str(), second.c_str()), 0);
    EXPECT_EQ(ResolveLinks(second), target);
    EXPECT_EQ(ResolveLinks(target), target);
    EXPECT_EQ(ResolveLinks(folder.Path("new.zvd")), folder.Path("new.zvd"));

    // Links of folders on the way, relative and absolute, and ".." after a link, which leads out of
    // the folder the link points to, as the system takes it.
    ASSERT_EQ(::mkdir(folder.Path("sync").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(folder.Path("sync/tv").c_str(), 0700), 0);
    WriteBytes(folder.Path("sync/tv/week.zvd"), "old\r\n");
    ASSERT_EQ(::symlink("sync/tv", folder.Path("tv").c_str()), 0);
    ASSERT_EQ(::symlink(folder.Path("tv").c_str(), folder.Path("tv-again").c_str()), 0);
    ASSERT_EQ(::symlink("week.zvd", folder.Path("sync/tv/this-week.zvd").c_str()), 0);
    EXPECT_EQ(ResolveLinks(folder.Path("tv/week.zvd")), folder.Path("sync/tv/week.zvd"));
    EXPECT_EQ(ResolveLinks(folder.Path("tv-again/this-week.zvd")), folder.Path("sync/tv/week.zvd"));
    EXPECT_EQ(ResolveLinks(folder.Path("tv-again/new.zvd")), folder.Path("sync/tv/new.zvd"));
    EXPECT_EQ(ResolveLinks(folder.Path("tv/../up.zvd")), folder.Path("sync/tv/../up.zvd"));
    WriteTextListFile(folder.Path("tv-again/this-week.zvd"), 1,
                      [](std::size_t) { return std::string_view("2026-12-24 20:15"); });
    EXPECT_EQ(ReadBytes(folder.Path("sync/tv/week.zvd")), "2026-12-24 20:15\r\n");
    EXPECT_TRUE(IsLink(folder.Path("sync/tv/this-week.zvd")));
    // Links in a ring end the walk with the system's reason.
    ASSERT_EQ(::symlink("ring-b", folder.Path("ring-a").c_str()), 0);
    ASSERT_EQ(::symlink("ring-a", folder.Path("ring-b").c_str()), 0);
    EXPECT_EQ(FailureOf([&] { ResolveLinks(folder.Path("ring-a/week.zvd")); }),
              "Cannot write file " + folder.Path("ring-a/week.zvd") + ": " + std::strerror(ELOOP));
}

TEST(LinkTarget, ALinkOfAnotherUserInASharedFolderIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making another user's link takes root";
    }
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool refused;
    };
    const uid_t self = ::geteuid();
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, self, OtherUser, true},
        {"the folder owner's link", 01777, OtherUser, OtherUser, false},
        {"the user's own link", 01777, OtherUser, self, false},
        {"a folder without the sticky bit", 0777, self, OtherUser, false},
        {"a sticky folder others may not write to", 01775, self, OtherUser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string shared = folder.Path("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        // A file only root may write, and a link to it in the shared folder.
        const std::string target = folder.Path("root-only.conf");
        WriteBytes(target, "secret\n");
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        const std::string link = shared + "/week.zvd";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
        // A link of the user's own, elsewhere, that leads to it.
        const std::string own = folder.Path("own.zvd");
        ASSERT_EQ(::symlink(link.c_str(), own.c_str()), 0);
        // A folder only root may enter, with a list in it, and a link to the folder in the shared one
        // (/tmp/tvdir), reached directly and through a link of the user's own.
        const std::string rootOnly = folder.Path("root-only");
        ASSERT_EQ(::mkdir(rootOnly.c_str(), 0700), 0);
        const std::string folderLink = shared + "/tvdir";
        ASSERT_EQ(::symlink(rootOnly.c_str(), folderLink.c_str()), 0);
        ASSERT_EQ(::lchown(folderLink.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
        const std::string ownFolder = folder.Path("tv");
        ASSERT_EQ(::symlink(folderLink.c_str(), ownFolder.c_str()), 0);
        const std::string list = rootOnly + "/week.zvd";

        for (const auto& place :
             {std::pair{link, target}, std::pair{own, target}, std::pair{folderLink + "/week.zvd", list},
              std::pair{ownFolder + "/week.zvd", list}}) {
            const std::string& path = place.first;
            const std::string& file = place.second;
            SCOPED_TRACE(path);
            WriteBytes(file, "secret\n");
            const std::string failure = FailureOf([&] {
                WriteTextListFile(path, 1, [](std::size_t) { return std::string_view("2026-12-24 20:15"); });
            });
            if (c.refused) {
                EXPECT_EQ(failure, "Cannot write file " + path +
                                       ": a link another user made in the shared folder " + shared);
                EXPECT_EQ(ReadBytes(file), "secret\n");
            } else {
                EXPECT_EQ(failure, "");
                EXPECT_EQ(ReadBytes(file), "2026-12-24 20:15\r\n");
            }
            EXPECT_TRUE(IsLink(link));
            EXPECT_TRUE(IsLink(folderLink));
        }
        // A whole save, the channel file beside the link too: nothing of it is written.
        if (c.refused) {
            ScheduleDocument document;
            document.Entries.Add(ShortText("2026-12-24 20:15-21:45 ARD  + Concert"));
            EXPECT_NE(FailureOf([&] { document.Save(ShortText(link)); }), "");
            EXPECT_EQ(ReadBytes(target), "secret\n");
            EXPECT_NE(FailureOf([&] { document.Save(ShortText(ownFolder + "/week.zvd")); }), "");
            EXPECT_EQ(ReadBytes(list), "secret\n");
            EXPECT_EQ(FolderEntries(shared), 2);
            EXPECT_EQ(FolderEntries(rootOnly), 1);
        }
    }
}
