// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many descriptors a process has open on a file, as /proc shows them: a way to see that a
// program has come to a file (a lock it waits for) without waiting a fixed time.

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// pid 0: this process.
inline int DescriptorsOpenOn(const std::string& path, long pid = 0) {
    struct stat file;
    if (::stat(path.c_str(), &file) != 0) {
        return 0;
    }
    DIR* fds = ::opendir(pid == 0 ? "/proc/self/fd" : ("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (fds == nullptr) {
        return 0;
    }
    int count = 0;
    while (const dirent* fd = ::readdir(fds)) {
        struct stat opened;
        if (::fstatat(::dirfd(fds), fd->d_name, &opened, 0) == 0 && opened.st_dev == file.st_dev &&
            opened.st_ino == file.st_ino) {
            ++count;
        }
    }
    ::closedir(fds);
    return count;
}
