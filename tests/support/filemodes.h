// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File modes for the tests of the writers: the permission bits of a file, and a umask set for a while.

#include <string>
#include <sys/stat.h>

inline unsigned ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Sets the process's umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};
