// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "support/failure.h"

void RefuseSpecialFile(const struct stat& info, const char* what, const std::string& path) {
    if (S_ISDIR(info.st_mode)) {
        const std::string reason = std::strerror(EISDIR);
        throw SystemFailure(std::string(what) + " " + path + ": " + reason, reason);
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}
