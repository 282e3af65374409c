// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datafilelock.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include "model/linktarget.h"
#include "model/safefile.h"
#include "support/failure.h"

namespace {

// The process holding an flock on the file (device, inode), as /proc/locks lists it; 0 when none is
// listed or the holder is outside this process's view. A file system may list another device number
// than stat gives (btrfs): then a single holder of that inode number is taken.
long LockHolder(const struct stat& file) {
    std::ifstream locks("/proc/locks");
    long inodeOnly = 0;
    int inodeMatches = 0;
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, type, kind, access, where;
        long pid = 0;
        // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131 0 EOF"; waiters have "->" before the type.
        if (!(fields >> number >> type >> kind >> access >> pid >> where) || type != "FLOCK" || pid <= 0) {
            continue;
        }
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3 || inode != file.st_ino) {
            continue;
        }
        if (major == ::major(file.st_dev) && minor == ::minor(file.st_dev)) {
            return pid;
        }
        inodeOnly = pid;
        ++inodeMatches;
    }
    return inodeMatches == 1 ? inodeOnly : 0;
}

// What a process is to a user: its program's name and, when it starts with one, its first option
// ("zorv --import-xmltv"); empty when it cannot be read. Control bytes are not passed on.
std::string ProcessCommand(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string program = all.substr(0, all.find('\0'));
    std::string command = program.substr(program.rfind('/') + 1);
    if (program.size() < all.size()) {
        const std::string first =
            all.substr(program.size() + 1, all.find('\0', program.size() + 1) - program.size() - 1);
        if (first.starts_with("--")) {
            command += " " + first;
        }
    }
    constexpr std::size_t Longest = 80;
    if (command.size() > Longest) {
        command.resize(Longest);
    }
    for (char& c : command) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return command;
}

std::string BusyMessage(const std::string& dataPath, int fd) {
    std::string holder;
    struct stat info;
    if (const long pid = ::fstat(fd, &info) == 0 ? LockHolder(info) : 0; pid > 0) {
        const std::string command = ProcessCommand(pid);
        holder =
            " (" + (command.empty() ? std::string() : command + ", ") + "pid " + std::to_string(pid) + ")";
    }
    return dataPath + " is being changed by another program" + holder + "; try again later";
}

} // namespace

std::string DataFileLockPath(const std::string& dataPath) {
    std::string target = dataPath;
    try {
        target = ResolveLinks(dataPath);
    } catch (const Failure&) {
        // A save refuses such a link with its own reason; reading it is not to be stopped here.
    }
    return FolderOfFile(target) + "/." + target.substr(target.rfind('/') + 1) + ".lock";
}

int DataFileLockWait(int fallback) {
    const char* text = std::getenv("ZORV_LOCK_WAIT_SECONDS");
    if (text == nullptr) {
        return fallback;
    }
    const std::string_view digits(text);
    int seconds = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || seconds < 0 ||
        seconds > 3600) {
        return fallback;
    }
    return seconds;
}

namespace {

// The lock file at path opened for its lock: read-only is enough for flock, so a lock file another
// user made serves as well. Never a link followed, a pipe waited on or a byte written. -1 where none
// can be had.
int OpenLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the open file is still the one at path: a holder removes the lock file before it lets go,
// so whoever gets the lock of a removed file holds nothing that others see and must try again.
bool StillAt(int fd, const std::string& path) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

DataFileLock::DataFileLock(const std::string& dataPath, int waitSeconds)
    : m_path(DataFileLockPath(dataPath)) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    for (;;) {
        const int fd = OpenLockFile(m_path);
        if (fd < 0) {
            return;
        }
        int error;
        do {
            error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
            if (error == EWOULDBLOCK) {
                const Clock::time_point now = Clock::now();
                if (now >= deadline) {
                    const std::string message = BusyMessage(dataPath, fd);
                    ::close(fd);
                    throw Failure(message);
                }
                std::this_thread::sleep_for(
                    std::min<Clock::duration>(std::chrono::milliseconds(100), deadline - now));
            }
        } while (error == EINTR || error == EWOULDBLOCK);
        if (error != 0) {
            ::close(fd); // a file system without locks
            return;
        }
        if (StillAt(fd, m_path)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

DataFileLock::~DataFileLock() {
    if (m_fd >= 0) {
        // Removed while still held (see StillAt); where the folder does not allow it, the empty file stays.
        ::unlink(m_path.c_str());
        ::close(m_fd);
    }
}
