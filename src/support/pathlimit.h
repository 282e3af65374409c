// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one limit on the paths the program keeps: 255 bytes of the file system's own (UTF-8 on Linux),
// what a ShortText holds. A longer path is refused with one message, never cut.

#include <cstddef>
#include <string>
#include <string_view>

#include "support/shorttext.h"

inline constexpr std::size_t PathLimit = ShortText::Capacity;

// True when the path's bytes fit the limit.
constexpr bool PathFits(std::string_view path) noexcept {
    return path.size() <= PathLimit;
}
// "The path is too long (more than 255 bytes): <path>".
std::string PathTooLongMessage(std::string_view path);
// Throws Failure with PathTooLongMessage for a path that does not fit.
void RefuseLongPath(std::string_view path);
