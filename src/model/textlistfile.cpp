#include "model/textlistfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/failure.h"

namespace {

std::string SystemReason(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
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

// The file a save replaces: a symbolic link stays a link and the file it points to gets the new content.
std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0) {
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            throw Failure(SystemReason("Cannot write file", path, ENAMETOOLONG));
        }
        std::string next(target, static_cast<std::size_t>(length));
        if (next.empty() || next.front() != '/') {
            const std::size_t slash = current.rfind('/');
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
        current = std::move(next);
    }
    throw Failure(SystemReason("Cannot write file", path, ELOOP));
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Creates a new file of a name no other file has, in the folder, readable and writable by whoever the
// umask allows.
int CreateUniqueFile(const std::string& folder, std::string& name, const std::string& path) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^
                           static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        name = folder + "/.zorv-" + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
    }
    throw Failure(SystemReason("Cannot write file", path, EEXIST));
}

void SyncFolder(const std::string& folder, const std::string& path) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // File systems that cannot flush a folder answer EINVAL; the rename stands there as it is.
    if (fd.Get() < 0 || (::fsync(fd.Get()) != 0 && errno != EINVAL)) {
        throw Failure(SystemReason("Cannot write file", path, errno));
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

void ReadFileBytes(const std::string& path, FileBytes& bytes) {
    bytes.Data = {};
    bytes.Size = 0;
    // O_NONBLOCK keeps a named pipe from blocking the open; only regular files are read.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw Failure("Cannot open file " + path);
    }
    // One byte more than the file holds sees the end at once.
    bytes.Data.resize(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (bytes.Size == bytes.Data.size()) {
            bytes.Data.resize(bytes.Data.size() * 2); // the file grew while it was read
        }
        const ssize_t got = ::read(fd.Get(), bytes.Data.data() + bytes.Size, bytes.Data.size() - bytes.Size);
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(SystemReason("Cannot read file", path, errno));
        }
        bytes.Size += static_cast<std::size_t>(got);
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

std::vector<std::string> ReadTextListFile(const std::string& path) {
    FileBytes bytes;
    ReadFileBytes(path, bytes);
    std::vector<std::string> lines;
    ForEachTextListLine(bytes.View(), [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take) {
    ForEachTextListLine(text, take);
}

void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt) {
    const std::string target = ResolveLinks(path);
    const std::string folder = FolderOf(target);
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        throw Failure(SystemReason("Cannot write file", path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL));
    }
    // The rename could replace a file the user made read-only, which writing it in place would not.
    // A file without any write permission counts as read-only also for root.
    if (replacing && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        throw Failure(SystemReason("Cannot write file", path, EACCES));
    }
    std::string temporary;
    FileDescriptor fd(CreateUniqueFile(folder, temporary, path));
    try {
        // Permission bits only: set-user-ID and set-group-ID bits are not carried over to a new owner.
        if (replacing && ::fchmod(fd.Get(), old.st_mode & 0777) != 0) {
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
        constexpr std::size_t BufferSize = 1 << 20;
        std::unique_ptr<char[]> buffer(new char[BufferSize]);
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view line = lineAt(i);
            if (used + line.size() + 2 > BufferSize) {
                WriteAll(fd.Get(), buffer.get(), used, path);
                used = 0;
            }
            if (line.size() + 2 > BufferSize) {
                WriteAll(fd.Get(), line.data(), line.size(), path);
            } else {
                std::memcpy(buffer.get() + used, line.data(), line.size());
                used += line.size();
            }
            buffer[used++] = '\r';
            buffer[used++] = '\n';
        }
        WriteAll(fd.Get(), buffer.get(), used, path);
        if (::fsync(fd.Get()) != 0 || fd.Close() != 0) {
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            throw Failure(SystemReason("Cannot write file", path, errno));
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder, path);
}
