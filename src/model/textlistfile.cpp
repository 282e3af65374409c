// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/textlistfile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/linktarget.h"
#include "support/failure.h"

namespace {

SystemFailure SystemReason(const char* what, const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    return SystemFailure(std::string(what) + " " + path + ": " + reason, reason);
}

// Closes a descriptor on every way out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const noexcept { return m_fd; }
    // Closes now, so that a delayed write error is seen; returns close's result.
    int Close() noexcept {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw SystemReason("Cannot write file", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// True for the names RandomName gives: ".zorv-", 16 hexadecimal digits, ".tmp".
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view Prefix = ".zorv-", Suffix = ".tmp";
    if (name.size() != Prefix.size() + 16 + Suffix.size() || !name.starts_with(Prefix) ||
        !name.ends_with(Suffix)) {
        return false;
    }
    const std::string_view digits = name.substr(Prefix.size(), 16);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string RandomName(const std::string& folder) {
    static std::mt19937_64 random = [] {
        std::random_device seed;
        return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^
                               static_cast<std::uint64_t>(::getpid()));
    }();
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return folder + "/.zorv-" + suffix + ".tmp";
}

// Naming a new file and renaming it over the old one.
struct NamingJob {
    const char* Self;
    const char* Name;
    const char* Target;
    bool Named = false;
    bool Renamed = false;
    int Error = 0;
};

int DoNamingJob(void* argument) {
    NamingJob& job = *static_cast<NamingJob*>(argument);
    if (::linkat(AT_FDCWD, job.Self, AT_FDCWD, job.Name, AT_SYMLINK_FOLLOW) != 0) {
        job.Error = errno;
        return 0;
    }
    job.Named = true;
    if (::renameat(AT_FDCWD, job.Name, AT_FDCWD, job.Target) != 0) {
        job.Error = errno;
        return 0;
    }
    job.Renamed = true;
    return 0;
}

// A program killed after the first of the two steps would leave the named file behind. So the two are
// made by a helper process that shares this one's memory (the way posix_spawn starts a program) while
// this one waits: a kill of the program in that moment does not stop the helper, and the helper
// starts with every signal blocked. Where no helper can be started, the steps follow each other here.
void RunNamingJob(NamingJob& job) {
    constexpr std::size_t StackSize = std::size_t(64) << 10;
    const std::unique_ptr<char[]> stack(new char[StackSize]);
    sigset_t all;
    sigset_t old;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t helper =
        ::clone(DoNamingJob, stack.get() + StackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &job);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (helper < 0) {
        DoNamingJob(&job);
        return;
    }
    int status = 0;
    while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
}

// A file in the folder that a save of this program named and then did not rename, because it was
// killed in that moment: its name is one RandomName gives, it is a regular file of this user with no
// other name, and no running save holds its lock. (A save holds the lock on its new file from the
// start, so a file that is being written is never taken for a leftover.)
bool IsSaveLeftover(int folder, const char* name) {
    if (!IsTemporaryName(name)) {
        return false;
    }
    const FileDescriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    // A file system without locks answers with an error: then nothing is taken for a leftover.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    // Still the file looked at under that name.
    struct stat named;
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
           named.st_ino == info.st_ino;
}

// The new content's file in the folder, readable and writable by whoever the umask allows. Where the
// file system offers it, the file has no name while it is written, so that a save killed half way
// leaves nothing behind; it gets a name just before it replaces the old file.
class TemporaryFile {
public:
    TemporaryFile(const std::string& folder, const std::string& path) : m_folder(folder), m_path(path) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            Lock();
            RemoveSaveLeftovers(m_folder);
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            throw SystemReason("Cannot write file", path, errno);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = RandomName(folder);
            m_fd = ::open(m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                Lock();
                return;
            }
            if (errno != EEXIST) {
                throw SystemReason("Cannot write file", path, errno);
            }
        }
        throw SystemReason("Cannot write file", path, EEXIST);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_name.empty()) {
            ::unlink(m_name.c_str());
        }
    }
    int Fd() const noexcept { return m_fd; }
    bool Unnamed() const noexcept { return m_name.empty(); }
    // The new file as written, known once Replace has flushed it.
    const FileIdentity& Identity() const noexcept { return m_identity; }

    // Flushes the file and puts it in the place of target.
    void Replace(const std::string& target) {
        if (::fsync(m_fd) != 0) {
            Fail(errno);
        }
        m_identity = IdentifyOpenFile(m_fd);
        if (m_name.empty()) {
            NameAndRename(target);
        } else if (::rename(m_name.c_str(), target.c_str()) != 0) {
            Fail(errno);
        }
        m_name.clear();
        // The flush above has already answered for the data, so closing cannot lose any.
        ::close(m_fd);
        m_fd = -1;
    }

private:
    // Held until the file is closed; a killed save's lock goes with its process.
    void Lock() const {
        ::flock(m_fd, LOCK_EX | LOCK_NB); // a file system without locks: the file is then not guarded
    }

    [[noreturn]] void Fail(int error) const { throw SystemReason("Cannot write file", m_path, error); }

    // Gives the unnamed file a name and renames it over target, the two steps between which a killed
    // save would leave the named file behind.
    void NameAndRename(const std::string& target) {
        // The descriptor's link in /proc names the unnamed file without the privilege AT_EMPTY_PATH needs.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = RandomName(m_folder);
            NamingJob job{self.c_str(), name.c_str(), target.c_str()};
            RunNamingJob(job);
            if (job.Renamed) {
                return;
            }
            if (job.Named) {
                m_name = std::move(name); // removed again by the destructor
                Fail(job.Error);
            }
            if (job.Error != EEXIST) {
                Fail(job.Error);
            }
        }
        Fail(EEXIST);
    }

    std::string m_folder;
    std::string m_path;
    std::string m_name; // empty while the file has no name
    int m_fd = -1;
    FileIdentity m_identity;
};

void SyncFolder(const std::string& folder, const std::string& path) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // File systems that cannot flush a folder answer EINVAL; the rename stands there as it is.
    if (fd.Get() < 0 || (::fsync(fd.Get()) != 0 && errno != EINVAL)) {
        throw SystemReason("Cannot write file", path, errno);
    }
}

// Below this the ordinary heap serves better.
constexpr std::size_t LargeThreshold = std::size_t(1) << 21;

} // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes < LargeThreshold) {
        return ::operator new(bytes);
    }
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    ::madvise(memory, bytes, MADV_HUGEPAGE); // only advice: without large pages the memory serves as it is
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
    if (bytes < LargeThreshold) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, bytes);
    }
}

std::size_t BulkThreads() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 4 ? 4 : (cores >= 2 ? 2 : 1);
}

namespace {

// The system clears each new page of memory at its first use, which for the buffer of a big file takes
// longer than reading the file into it; several threads share that work before the read.
void TouchPagesInParallel(char* data, std::size_t size) {
    constexpr std::size_t Page = 4096;
    constexpr std::size_t MinimumPerThread = std::size_t(8) << 20;
    const std::size_t threads = std::min(BulkThreads(), size / MinimumPerThread);
    if (threads < 2) {
        return;
    }
    const auto touch = [data, size, threads](std::size_t part) {
        const std::size_t end = size * (part + 1) / threads;
        for (std::size_t at = size * part / threads / Page * Page; at < end; at += Page) {
            data[at] = 0;
        }
    };
    std::vector<std::jthread> workers;
    for (std::size_t part = 1; part < threads; ++part) {
        try {
            workers.emplace_back(touch, part);
        } catch (const std::system_error&) {
            touch(part); // no thread to be had: this one does that part
        }
    }
    touch(0);
}

} // namespace

void ReadFileBytes(const std::string& path, FileBytes& bytes) {
    bytes.Data = {};
    bytes.Size = 0;
    // O_NONBLOCK keeps a named pipe from blocking the open; only regular files are read.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 && errno == ENOENT) {
        throw Failure("Cannot open file " + path); // a new file, which a save makes
    }
    struct stat info;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
        throw SystemReason("Cannot open file", path, errno);
    }
    RefuseSpecialFile(info, "Cannot open file", path);
    const std::string tooLarge =
        "File too large (more than " + std::to_string(TextListFileLimit >> 20) + " MB): " + path;
    if (static_cast<std::uintmax_t>(info.st_size) > TextListFileLimit) {
        throw Failure(tooLarge);
    }
    // One byte more than the file holds sees the end at once.
    bytes.Data.resize(static_cast<std::size_t>(info.st_size) + 1);
    TouchPagesInParallel(bytes.Data.data(), bytes.Data.size());
    for (;;) {
        if (bytes.Size == bytes.Data.size()) {
            // The file grew while it was read.
            if (bytes.Size > TextListFileLimit) {
                throw Failure(tooLarge);
            }
            bytes.Data.resize(std::min(bytes.Data.size() * 2, TextListFileLimit + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.Data.data() + bytes.Size, bytes.Data.size() - bytes.Size);
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw SystemReason("Cannot read file", path, errno);
        }
        bytes.Size += static_cast<std::size_t>(got);
    }
}

void RefuseSpecialFile(const struct stat& info, const char* what, const std::string& path) {
    if (S_ISDIR(info.st_mode)) {
        throw SystemReason(what, path, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw SystemFailure(std::string(what) + " " + path + ": " + NotRegularReason, NotRegularReason);
    }
}

void RefuseSpecialFile(const std::string& path, const char* what) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        RefuseSpecialFile(info, what, path);
    }
}

bool CanOpenForReading(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    return fd.Get() >= 0 && ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view CompleteLines(std::string_view text) noexcept {
    const std::size_t lastBreak = text.find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? std::string_view() : text.substr(0, lastBreak + 1);
}

std::vector<std::string> ReadTextListFile(const std::string& path, TextListCuts* cuts) {
    FileBytes bytes;
    ReadFileBytes(path, bytes);
    std::vector<std::string> lines;
    const TextListCuts lost =
        ForEachTextListLine(bytes.View(), [&lines](std::string_view line) { lines.emplace_back(line); });
    if (cuts != nullptr) {
        *cuts = lost;
    }
    return lines;
}

std::size_t CountLinesAfterEnd(std::string_view rest) noexcept {
    std::size_t lines = 0;
    bool inLine = false;
    for (const char c : rest) {
        if (c == '\r' || c == '\n') {
            inLine = false;
        } else if (c != 26 && !inLine) {
            inLine = true;
            ++lines;
        }
    }
    return lines;
}

std::string TextListCutsMessage(const std::string& path, TextListCuts cuts) {
    const auto lines = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " line " : " lines ");
    };
    std::string message;
    if (cuts.LinesAfterEnd > 0) {
        message = lines(cuts.LinesAfterEnd) + "after an end-of-text mark (byte 26) will be dropped";
    }
    if (cuts.LongLines > 0) {
        message += (message.empty() ? "" : ", ") + lines(cuts.LongLines) + "longer than " +
                   std::to_string(TextListLineLimit) + " characters will be cut";
    }
    return message.empty() ? message : path + ": " + message + " when the file is saved";
}

void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take) {
    ForEachTextListLine(text, take);
}

void RemoveSaveLeftovers(const std::string& folder) {
    DIR* items = ::opendir(folder.c_str());
    if (items == nullptr) {
        return;
    }
    while (const dirent* item = ::readdir(items)) {
        if (IsSaveLeftover(::dirfd(items), item->d_name)) {
            ::unlinkat(::dirfd(items), item->d_name, 0);
        }
    }
    ::closedir(items);
}

std::string FolderOfFile(const std::string& path) {
    return FolderOf(path);
}

void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt, FileIdentity* written) {
    const std::string target = ResolveLinks(path);
    const std::string folder = FolderOf(target);
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing) {
        RefuseSpecialFile(old, "Cannot write file", path);
    }
    // The rename could replace a file the user made read-only, which writing it in place would not.
    // A file without any write permission counts as read-only also for root.
    if (replacing && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        throw SystemReason("Cannot write file", path, EACCES);
    }
    TemporaryFile file(folder, path);
    // Permission bits only: set-user-ID and set-group-ID bits are not carried over to a new owner.
    if (replacing && ::fchmod(file.Fd(), old.st_mode & 0777) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    constexpr std::size_t BufferSize = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[BufferSize]);
    std::size_t used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = lineAt(i);
        if (used + line.size() + 2 > BufferSize) {
            WriteAll(file.Fd(), buffer.get(), used, path);
            used = 0;
        }
        if (line.size() + 2 > BufferSize) {
            WriteAll(file.Fd(), line.data(), line.size(), path);
        } else {
            std::memcpy(buffer.get() + used, line.data(), line.size());
            used += line.size();
        }
        buffer[used++] = '\r';
        buffer[used++] = '\n';
    }
    WriteAll(file.Fd(), buffer.get(), used, path);
    // Closed after the rename, which then only changes names; a file that cannot be read is not held.
    const FileDescriptor oldFile(
        replacing && file.Unnamed() ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
    file.Replace(target);
    SyncFolder(folder, path);
    if (written != nullptr) {
        *written = file.Identity();
    }
}
