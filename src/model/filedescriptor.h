// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file readers and writers share of the system's calls: a descriptor closed on every way out
// of a scope, and the failure of a call on a file in the system's own words.

#include <string>
#include <unistd.h>

#include "support/failure.h"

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

private:
    int m_fd;
};

// "<what> <path>: <the system's words for error>", with those words as the reason.
SystemFailure SystemReason(const char* what, const std::string& path, int error);
