// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fileidentity.h"

#include <sys/stat.h>

namespace {

// Builds file identities from what stat and fstat report, with the modification time joined into
// one nanosecond count. A failed call gives the default identity, so two failures compare equal.
FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity identity;
    identity.Exists = true;
    identity.Device = static_cast<std::uint64_t>(info.st_dev);
    identity.Inode = static_cast<std::uint64_t>(info.st_ino);
    identity.Size = static_cast<std::uint64_t>(info.st_size);
    identity.ModifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                          static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

} // namespace

FileIdentity IdentifyFile(const std::string& path) {
    struct stat info;
    // S_ISREG is reached only after stat has succeeded and filled info.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? IdentityOf(info) : FileIdentity();
}

FileIdentity IdentifyOpenFile(int fd) {
    struct stat info;
    // Unlike IdentifyFile, this takes a descriptor of whatever file type.
    return ::fstat(fd, &info) == 0 ? IdentityOf(info) : FileIdentity();
}
