// SPDX-License-Identifier: GPL-3.0-or-later
// A preloaded library that makes file operations inside one folder fail, as a full disk, a failing
// disk or a read-only folder would. Set in the environment (read at every call):
//   ZORV_FAIL_DIR    the folder whose files are affected (a path prefix)
//   ZORV_FAIL        the operation that fails: open, write, fsync, rename or close
//   ZORV_FAIL_ERRNO  the error it fails with, as a number (28 ENOSPC, 5 EIO, 30 EROFS, 13 EACCES)
//   ZORV_FAIL_SKIP   how many of the chosen operations succeed before the failures begin (default 0)
//   ZORV_FAIL_RUN    a name for the trial; the count of ZORV_FAIL_SKIP starts again when it changes
// Only files opened for writing under the folder are affected; reading goes through untouched.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int TrackedDescriptors = 65536;
bool Tracked[TrackedDescriptors];

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool InFolder(const char* path) {
    const char* folder = std::getenv("ZORV_FAIL_DIR");
    return folder && *folder && path && std::strncmp(path, folder, std::strlen(folder)) == 0;
}

// The same for a name in an open folder (the writer works in its folder's descriptor).
bool InFolder(int dirfd, const char* path) {
    if (!path || path[0] == '/' || dirfd == AT_FDCWD)
        return InFolder(path);
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    char full[8192];
    const ssize_t length = readlink(link, full, 4096);
    if (length < 0)
        return false;
    std::snprintf(full + length, sizeof full - static_cast<size_t>(length), "/%s", path);
    return InFolder(full);
}

// The error to fail with when op is the operation chosen and its skipped count is used up, else 0.
int FailureFor(const char* op) {
    const char* chosen = std::getenv("ZORV_FAIL");
    if (!chosen || std::strcmp(chosen, op) != 0)
        return 0;
    static char run[64];
    static long passed = 0;
    const char* current = std::getenv("ZORV_FAIL_RUN");
    if (!current)
        current = "";
    if (std::strncmp(run, current, sizeof run - 1) != 0) {
        std::snprintf(run, sizeof run, "%s", current);
        passed = 0;
    }
    const char* skip = std::getenv("ZORV_FAIL_SKIP");
    if (skip && passed < std::atol(skip)) {
        ++passed;
        return 0;
    }
    const char* code = std::getenv("ZORV_FAIL_ERRNO");
    return code ? std::atoi(code) : EIO;
}

int Track(int fd, bool affected) {
    if (fd >= 0 && fd < TrackedDescriptors)
        Tracked[fd] = affected;
    return fd;
}

bool IsTracked(int fd) {
    return fd >= 0 && fd < TrackedDescriptors && Tracked[fd];
}

int Fail(int error) {
    errno = error;
    return -1;
}

bool ForWriting(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
}

int OpenCommon(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    const bool affected = InFolder(dirfd, path) && ForWriting(flags);
    if (affected)
        if (const int error = FailureFor("open"))
            return Fail(error);
    using OpenAt = int (*)(int, const char*, int, ...);
    static const OpenAt real = Next<OpenAt>(name);
    return Track(real(dirfd, path, flags, mode), affected);
}

mode_t ModeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon("openat64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon("openat64", dirfd, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (IsTracked(fd))
        if (const int error = FailureFor("write"))
            return Fail(error);
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

int fsync(int fd) {
    if (IsTracked(fd))
        if (const int error = FailureFor("fsync"))
            return Fail(error);
    static const auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    if (IsTracked(fd))
        if (const int error = FailureFor("fsync"))
            return Fail(error);
    static const auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}

int close(int fd) {
    const bool tracked = IsTracked(fd);
    Track(fd, false);
    static const auto real = Next<int (*)(int)>("close");
    const int result = real(fd);
    if (tracked)
        if (const int error = FailureFor("close"))
            return Fail(error);
    return result;
}

int rename(const char* from, const char* to) {
    if (InFolder(to))
        if (const int error = FailureFor("rename"))
            return Fail(error);
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromdir, const char* from, int todir, const char* to) {
    if (InFolder(todir, to))
        if (const int error = FailureFor("rename"))
            return Fail(error);
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromdir, from, todir, to);
}

} // extern "C"
