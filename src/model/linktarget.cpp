// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/linktarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "support/failure.h"

namespace {

// Follows a path's symbolic links one at a time until it reaches a name that is not a link.
// ResolveLinks passes each link to RefuseForeignLink before reading it, and every refusal or
// system error leaves as a SystemFailure naming the path first asked for, not the link where it
// stopped.
SystemFailure CannotWrite(const std::string& path, const std::string& reason) {
    return SystemFailure("Cannot write file " + path + ": " + reason, reason);
}

// "list.txt" gives ".", "/list.txt" gives "/" and "/a/b/list.txt" gives "/a/b".
std::string FolderOfLink(const std::string& link) {
    const std::size_t slash = link.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : link.substr(0, slash);
}

// The system's rule: a link in a sticky, world-writable folder is followed by its owner, or when the
// folder's owner made it.
void RefuseForeignLink(const std::string& path, const std::string& link, const struct stat& linkInfo) {
    const std::string folder = FolderOfLink(link);
    struct stat folderInfo;
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        throw CannotWrite(path, std::strerror(errno));
    }
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    if (shared && linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != folderInfo.st_uid) {
        throw CannotWrite(path, "a link another user made in the shared folder " + folder);
    }
}

} // namespace

std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        // A name that lstat cannot look at is returned as it stands, so a path to a file not yet
        // made, or a link to one, still resolves.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        RefuseForeignLink(path, current, info);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0) {
            throw CannotWrite(path, std::strerror(errno));
        }
        // readlink cuts a long target without an error, so a full buffer may hold only part of it.
        if (static_cast<std::size_t>(length) == sizeof target) {
            throw CannotWrite(path, std::strerror(ENAMETOOLONG));
        }
        std::string next(target, static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: "/a/b/link" to "c" gives "/a/b/c".
        if (next.empty() || next.front() != '/') {
            const std::size_t slash = current.rfind('/');
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
        current = std::move(next);
    }
    // Reached after 40 links in a row, which also ends a loop of links; 39 still resolve.
    throw CannotWrite(path, std::strerror(ELOOP));
}
