// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../support/opendescriptors.h"
#include "../support/tempfolder.h"
#include "model/datafilelock.h"
#include "support/failure.h"

namespace {

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

// Runs action in a child process as a user without the administrator's rights; its exit status.
int InChildWithoutRoot(const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(99);
        }
        ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets an environment variable while it lives.
class Environment {
public:
    Environment(const char* name, const char* value) : m_name(name) { ::setenv(name, value, 1); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() { ::unsetenv(m_name); }

private:
    const char* m_name;
};

} // namespace

TEST(DataFileLock, TheLockFileIsHiddenBesideTheFileBehindTheLinks) {
    const TempFolder folder;
    ::mkdir(folder.Path("sync").c_str(), 0755);
    ASSERT_EQ(::symlink("sync/week.zvd", folder.Path("week.zvd").c_str()), 0);
    // Two names of one list share one lock; a link to nothing yet locks where the save will write.
    EXPECT_EQ(DataFileLockPath(folder.Path("week.zvd")), folder.Path("sync/.week.zvd.lock"));
    EXPECT_EQ(DataFileLockPath(folder.Path("sync/week.zvd")), folder.Path("sync/.week.zvd.lock"));
    EXPECT_EQ(DataFileLockPath("WEEK.ZVD"), "./.WEEK.ZVD.lock");
    EXPECT_EQ(DataFileLockPath("/week.zvd"), "//.week.zvd.lock");
}

TEST(DataFileLock, TheLockFileIsEmptyWithTheUmasksModeAndGoesWithTheLock) {
    const TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    const std::string lockFile = folder.Path(".week.zvd.lock");
    const mode_t old = ::umask(027);
    {
        const DataFileLock lock(data, 0);
        ::umask(old);
        EXPECT_TRUE(lock.Held());
        struct stat info;
        ASSERT_EQ(::stat(lockFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(info.st_size, 0);
    }
    EXPECT_EQ(FolderEntries(folder.Path()), 0);
}

TEST(DataFileLock, ASecondWriterGivesUpNamingTheHolder) {
    const TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    std::optional<DataFileLock> first;
    first.emplace(data, 0);
    // Each lock is its own open file, so this process is another writer to itself.
    const std::string message = FailureOf([&] { const DataFileLock second(data, 0); });
    const std::string start = data + " is being changed by another program (zorv_model_tests";
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    const std::string end = ", pid " + std::to_string(::getpid()) + "); try again later";
    ASSERT_GE(message.size(), end.size());
    EXPECT_EQ(message.substr(message.size() - end.size()), end) << message;
    // The one that gave up holds nothing; once the first lets go, the lock is free.
    EXPECT_EQ(DescriptorsOpenOn(folder.Path(".week.zvd.lock")), 1);
    first.reset();
    const DataFileLock third(data, 0);
    EXPECT_TRUE(third.Held());
}

TEST(DataFileLock, ASecondWriterWaitsForTheFirst) {
    const TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    const std::string lockFile = folder.Path(".week.zvd.lock");
    std::optional<DataFileLock> first;
    first.emplace(data, 0);
    // Let go once the second writer has opened the lock file and is trying, not after a fixed time.
    std::atomic<bool> released = false;
    std::thread holder([&] {
        while (DescriptorsOpenOn(lockFile) < 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        first.reset();
        released = true;
    });
    const DataFileLock second(data, 600);
    EXPECT_TRUE(second.Held());
    EXPECT_TRUE(released);
    holder.join();
}

// A holder removes the lock file before it lets go; one who was waiting on the removed file holds
// nothing that the next writer sees, and takes the lock of the file at the name instead.
TEST(DataFileLock, AWriterThatWaitedOnARemovedLockFileTakesTheNewOne) {
    const TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    const std::string lockFile = folder.Path(".week.zvd.lock");
    std::optional<DataFileLock> first;
    first.emplace(data, 0);
    std::atomic<bool> taken = false;
    std::atomic<bool> done = false;
    std::thread waiter([&] {
        const DataFileLock second(data, 600);
        taken = true;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    while (DescriptorsOpenOn(lockFile) < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    first.reset();
    while (!taken) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(FailureOf([&] { const DataFileLock third(data, 0); }), "no failure");
    done = true;
    waiter.join();
    EXPECT_EQ(FolderEntries(folder.Path()), 0);
}

// The kernel drops a killed holder's lock; the empty file it left and any text in it stop no one.
TEST(DataFileLock, AKilledHolderAndWhatItLeftStopNobody) {
    const TempFolder folder;
    const std::string data = folder.Path("week.zvd");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const DataFileLock lock(data, 0);
        const char held = lock.Held() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_NE(FailureOf([&] { const DataFileLock busy(data, 0); }), "no failure");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    WriteBytes(folder.Path(".week.zvd.lock"), "4242 zorv --import-xmltv\n");
    {
        const DataFileLock lock(data, 0);
        EXPECT_TRUE(lock.Held());
    }
    EXPECT_EQ(FolderEntries(folder.Path()), 0);
}

// Where no lock can be had, a writer goes on unlocked (its save fails there with its own reason) and
// what only reads is not stopped; nothing at the lock file's place is followed, waited on or changed.
TEST(DataFileLock, NoLockWhereNoneCanBeHad) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir(folder.Path(".folder.zvd.lock").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.Path(".pipe.zvd.lock").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(folder.Path("elsewhere").c_str(), folder.Path(".link.zvd.lock").c_str()), 0);
    for (const char* name : {"folder.zvd", "pipe.zvd", "link.zvd"}) {
        const DataFileLock lock(folder.Path(name), 0);
        EXPECT_FALSE(lock.Held()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("elsewhere")));

    // A folder the user may read but not write.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.Path("readonly").c_str(), 0555), 0);
    const std::string data = folder.Path("readonly/week.zvd");
    EXPECT_EQ(InChildWithoutRoot([&] {
                  const DataFileLock lock(data, 0);
                  return lock.Held() ? 1 : 0;
              }),
              0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("readonly/.week.zvd.lock")));
}

TEST(DataFileLock, TheWaitIsSetByTheEnvironment) {
    const struct {
        const char* Value;
        int Expected;
    } cases[] = {{"0", 0}, {"5", 5},   {"3600", 3600}, {"3601", 30},       {"-1", 30},
                 {"", 30}, {"2s", 30}, {" 2", 30},     {"99999999999", 30}};
    EXPECT_EQ(DataFileLockWait(30), 30);
    for (const auto& c : cases) {
        const Environment wait("ZORV_LOCK_WAIT_SECONDS", c.Value);
        EXPECT_EQ(DataFileLockWait(30), c.Expected) << '"' << c.Value << '"';
    }
}
