// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pathlimit.h"

#include "support/failure.h"

std::string PathTooLongMessage(std::string_view path) {
    return "The path is too long (more than " + std::to_string(PathLimit) + " bytes): " + std::string(path);
}

void RefuseLongPath(std::string_view path) {
    if (!PathFits(path)) {
        throw Failure(PathTooLongMessage(path));
    }
}
