// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/filedescriptor.h"

#include <cstring>

SystemFailure SystemReason(const char* what, const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    return SystemFailure(std::string(what) + " " + path + ": " + reason, reason);
}
