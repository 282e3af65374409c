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
    // Component by component: a link anywhere on the path, a folder's as much as the file's, is held to
    // the rule, and what it points to takes its place in the path before the walk goes on.
    std::string current = path;
    int hops = 0;
    std::size_t start = 0; // where the component to look at begins; all before it are no links
    while (start < current.size()) {
        const std::size_t slash = current.find('/', start);
        const std::size_t end = slash == std::string::npos ? current.size() : slash;
        if (end == start) {
            start = end + 1;
            continue;
        }
        const std::string link = current.substr(0, end);
        struct stat info;
        if (::lstat(link.c_str(), &info) != 0) {
            return current; // not there (yet): nothing further on is a link either
        }
        if (!S_ISLNK(info.st_mode)) {
            start = end + 1;
            continue;
        }
        if (++hops > 40) {
            throw CannotWrite(path, std::strerror(ELOOP));
        }
        RefuseForeignLink(path, link, info);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        if (length < 0) {
            throw CannotWrite(path, std::strerror(errno));
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            throw CannotWrite(path, std::strerror(ENAMETOOLONG));
        }
        const std::string pointsTo(target, static_cast<std::size_t>(length));
        const bool absolute = !pointsTo.empty() && pointsTo.front() == '/';
        // The link's own folder: the path up to it, which holds no link.
        const std::string folder = absolute ? std::string() : current.substr(0, start);
        current = folder + pointsTo + current.substr(end);
        // The target is walked from its beginning: its own components may be links too.
        start = absolute ? 0 : folder.size();
    }
    return current;
}
