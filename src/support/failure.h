// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure that ends the handler it happens in; the handler's caller shows its message to the user.

#include <stdexcept>
#include <string>
#include <utility>

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of an operating-system call; Reason is the system's own words for it ("Permission denied",
// "No space left on device"), which the message also holds after the file's path.
class SystemFailure : public Failure {
public:
    SystemFailure(const std::string& message, std::string reason)
        : Failure(message), m_reason(std::move(reason)) {}
    const std::string& Reason() const noexcept { return m_reason; }

private:
    std::string m_reason;
};
