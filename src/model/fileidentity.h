// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tells one version of a file from another without reading it: the file system's device and
// inode number, the size and the modification time in nanoseconds. A program that replaces the file
// (a new inode) or writes into it (a new time or size) gives it another identity.

#include <cstdint>
#include <string>

struct FileIdentity {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file a path names now, following symbolic links; Exists false when there is no
// regular file there (nothing, a folder, or a file that cannot be looked at).
FileIdentity IdentifyFile(const std::string& path);
// The identity of an open file.
FileIdentity IdentifyOpenFile(int fd);
