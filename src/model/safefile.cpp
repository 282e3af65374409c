// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/safefile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/filedescriptor.h"
#include "model/linktarget.h"
#include "model/regularfile.h"
#include "support/failure.h"

namespace {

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

// A name in the folder that RandomName gives.
std::string RandomName() {
    static std::mt19937_64 random = [] {
        std::random_device seed;
        return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^
                               static_cast<std::uint64_t>(::getpid()));
    }();
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return std::string(".zorv-") + suffix + ".tmp";
}

// Naming a new file and renaming it over the old one, both in the folder.
struct NamingJob {
    const char* Self;
    int Folder;
    const char* Name;
    const char* Target;
    bool Named = false;
    bool Renamed = false;
    int Error = 0;
};

int DoNamingJob(void* argument) {
    NamingJob& job = *static_cast<NamingJob*>(argument);
    if (::linkat(AT_FDCWD, job.Self, job.Folder, job.Name, AT_SYMLINK_FOLLOW) != 0) {
        job.Error = errno;
        return 0;
    }
    job.Named = true;
    if (::renameat(job.Folder, job.Name, job.Folder, job.Target) != 0) {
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

} // namespace

// The new content's file in the folder (an open descriptor of it, which outlives this file),
// readable and writable by whoever the umask allows. Where the file system offers it, the file has no
// name while it is written, so that a save killed half way leaves nothing behind; it gets a name just
// before it replaces the old file.
class SafeFile::TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& path) : m_folder(folder), m_path(path) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            Lock();
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            throw SystemReason("Cannot write file", path, errno);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = RandomName();
            m_fd =
                ::openat(folder, m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
            ::unlinkat(m_folder, m_name.c_str(), 0);
        }
    }
    int Fd() const noexcept { return m_fd; }
    bool Unnamed() const noexcept { return m_name.empty(); }
    // The new file as written, known once it is flushed.
    const FileIdentity& Identity() const noexcept { return m_identity; }

    // Puts the data on the disk.
    void Flush() {
        if (::fsync(m_fd) != 0) {
            Fail(errno);
        }
        m_identity = IdentifyOpenFile(m_fd);
    }

    // Puts the flushed file in the place of the folder's file of that name.
    void Rename(const std::string& target) {
        if (m_name.empty()) {
            NameAndRename(target);
        } else if (::renameat(m_folder, m_name.c_str(), m_folder, target.c_str()) != 0) {
            Fail(errno);
        }
        m_name.clear();
        // The flush has already answered for the data, so closing cannot lose any.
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
            std::string name = RandomName();
            NamingJob job{self.c_str(), m_folder, name.c_str(), target.c_str()};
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

    int m_folder;
    std::string m_path;
    std::string m_name; // empty while the file has no name
    int m_fd = -1;
    FileIdentity m_identity;
};

namespace {

void SyncFolder(int folder, const std::string& path) {
    // File systems that cannot flush a folder answer EINVAL; the rename stands there as it is.
    if (::fsync(folder) != 0 && errno != EINVAL) {
        throw SystemReason("Cannot write file", path, errno);
    }
}

SystemFailure LinkTookItsPlace(const std::string& path, const std::string& item) {
    const std::string reason = "a link took the place of " + item + " while it was being saved";
    return SystemFailure("Cannot write file " + path + ": " + reason, reason);
}

// The file of a path that ResolveLinks gave: its folder, opened one component after the other without
// following a link, and its name in that folder. The check of the old file, the new file, the rename
// and the flush all go through that one descriptor, so a folder of the path swapped for a link after
// the links were looked at cannot lead the save elsewhere. A folder that is not there answers -1 when
// missingPasses, as there is then nothing to replace.
struct TargetFolder {
    int Folder = -1;
    std::string Name;
};

TargetFolder OpenTargetFolder(const std::string& target, const std::string& path, bool missingPasses) {
    const std::string folder = FolderOfFile(target);
    TargetFolder opened{-1, target.substr(target.rfind('/') + 1)};
    if (opened.Name.empty()) {
        throw SystemReason("Cannot write file", path, EISDIR);
    }
    // Only the last folder is opened for reading (its flush, its leftovers); the ones on the way need
    // no more than to be passed through.
    auto at = std::make_unique<FileDescriptor>(
        ::open(folder.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 0; at->Get() >= 0 && start < folder.size();) {
        const std::size_t slash = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, slash - start);
        start = slash + 1;
        if (name.empty()) {
            continue;
        }
        auto next = std::make_unique<FileDescriptor>(
            ::openat(at->Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next->Get() < 0) {
            const int error = errno;
            struct stat info;
            if (::fstatat(at->Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                throw LinkTookItsPlace(path, folder.substr(0, slash));
            }
            if (error == ENOENT && missingPasses) {
                return opened;
            }
            throw SystemReason("Cannot write file", path, error);
        }
        at = std::move(next);
    }
    opened.Folder = at->Get() < 0 ? -1 : ::openat(at->Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened.Folder < 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    return opened;
}

// Refuses the folder's file as RefuseUnwritableFile says; old gets what stands there, and the answer is
// whether anything does.
bool CheckOldFile(const TargetFolder& target, const std::string& path, struct stat& old) {
    if (::fstatat(target.Folder, target.Name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (S_ISLNK(old.st_mode)) {
        throw LinkTookItsPlace(path, target.Name);
    }
    RefuseSpecialFile(old, "Cannot write file", path);
    // The rename could replace a file the user made read-only, which writing it in place would not.
    // Where writing is refused for another reason (a read-only file system), that reason is given.
    if ((old.st_mode & 0222) == 0) {
        throw SystemReason("Cannot write file", path, EACCES);
    }
    if (::faccessat(target.Folder, target.Name.c_str(), W_OK, 0) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    return true;
}

void RemoveLeftoversIn(int folder) {
    // A descriptor of its own, whose place in the folder's listing is not shared.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* items = listing < 0 ? nullptr : ::fdopendir(listing);
    if (items == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    while (const dirent* item = ::readdir(items)) {
        if (IsSaveLeftover(::dirfd(items), item->d_name)) {
            ::unlinkat(::dirfd(items), item->d_name, 0);
        }
    }
    ::closedir(items);
}

// The owner and group of the old file, where this process may give them (root may; a user may give
// a group of their own), then its permission bits. Set-user-ID and set-group-ID bits are not carried
// over to a new owner.
// The process's umask, read without changing it (umask() would, for a moment, in every thread); -1
// where the kernel does not tell.
int CurrentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) {
        return -1;
    }
    int mask = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<int>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

void TakeOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 0777) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
}

} // namespace

SafeFile::SafeFile(const std::string& path) : m_path(path) {
    const TargetFolder target = OpenTargetFolder(ResolveLinks(path), path, false);
    m_folder = std::make_unique<FileDescriptor>(target.Folder);
    m_name = target.Name;
    struct stat old;
    m_replacing = CheckOldFile(target, path, old);
    m_file = std::make_unique<TemporaryFile>(m_folder->Get(), path);
    // After the own file is locked, so that it is never taken for a leftover.
    RemoveLeftoversIn(m_folder->Get());
    if (m_replacing) {
        TakeOwnerAndMode(m_file->Fd(), old, path);
    }
    m_buffer.reset(new char[BufferSize]);
}

SafeFile::~SafeFile() = default;

void SafeFile::WriteThrough(std::string_view bytes) {
    WriteAll(m_file->Fd(), m_buffer.get(), m_used, m_path);
    m_used = 0;
    if (bytes.size() > BufferSize) {
        WriteAll(m_file->Fd(), bytes.data(), bytes.size(), m_path);
    } else {
        std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
        m_used = bytes.size();
    }
}

void SafeFile::Flush() {
    WriteAll(m_file->Fd(), m_buffer.get(), m_used, m_path);
    m_used = 0;
    m_file->Flush();
    m_flushed = true;
}

void SafeFile::Commit() {
    if (!m_flushed) {
        Flush();
    }
    // Held until after the rename, which then only changes names: the old file's space is given back
    // when it is closed, not while the rename runs. A file that cannot be read is not held.
    const FileDescriptor oldFile(
        m_replacing && m_file->Unnamed()
            ? ::openat(m_folder->Get(), m_name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)
            : -1);
    m_file->Rename(m_name);
    SyncFolder(m_folder->Get(), m_path);
    m_written = m_file->Identity();
}

void CommitTogether(std::initializer_list<SafeFile*> files) {
    for (SafeFile* file : files) {
        file->Flush();
    }
    for (SafeFile* file : files) {
        file->Commit();
    }
}

FileIdentity WriteFileSafely(const std::string& path, std::string_view bytes) {
    SafeFile file(path);
    file.Write(bytes);
    file.Commit();
    return file.Written();
}

bool RenameIntoPlace(const std::string& written, const std::string& path) {
    const TargetFolder target = OpenTargetFolder(ResolveLinks(path), path, false);
    const FileDescriptor folder(target.Folder);
    struct stat old;
    const bool replacing = CheckOldFile(target, path, old);
    const int mask = replacing ? 0 : CurrentUmask();
    struct stat there;
    struct stat own;
    if (mask < 0 || ::fstat(folder.Get(), &there) != 0 || ::stat(FolderOfFile(written).c_str(), &own) != 0 ||
        there.st_dev != own.st_dev || there.st_ino != own.st_ino) {
        return false;
    }
    const std::string name = written.substr(written.rfind('/') + 1);
    const FileDescriptor file(::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    RefuseSpecialFile(info, "Cannot write file", path);
    if (replacing) {
        TakeOwnerAndMode(file.Get(), old, path);
    } else if (::fchmod(file.Get(), static_cast<mode_t>(0666 & ~mask)) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    if (::fsync(file.Get()) != 0 ||
        ::renameat(folder.Get(), name.c_str(), folder.Get(), target.Name.c_str()) != 0) {
        throw SystemReason("Cannot write file", path, errno);
    }
    SyncFolder(folder.Get(), path);
    return true;
}

void RefuseUnwritableFile(const std::string& path) {
    const TargetFolder target = OpenTargetFolder(ResolveLinks(path), path, true);
    const FileDescriptor folder(target.Folder);
    struct stat old;
    if (target.Folder >= 0) {
        CheckOldFile(target, path, old);
    }
}

void RemoveSaveLeftovers(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        RemoveLeftoversIn(fd.Get());
    }
}

std::string FolderOfFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
