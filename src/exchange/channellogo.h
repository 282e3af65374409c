// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel logos: the local image file a guide's <icon src> stands for. Nothing is ever downloaded, and
// no file is opened that the guide did not name, except beside a guide in the guide sources' cache.

#include <cstdint>
#include <string>
#include <string_view>

// A larger file is no logo: logos are small pictures, and the window loads every channel's.
inline constexpr std::uint64_t ChannelLogoLimit = std::uint64_t(1) << 20;

// The logo file src names, as a path; empty when it names none that can be shown. Taken are a
// "file:" URL of this machine ("file:///srv/logos/one.png", "%20" and the like decoded) and an absolute
// path; a relative name only for a guide in the cache folder, found beside it and never outside that
// folder. The file must be a regular file of at most ChannelLogoLimit bytes that starts as a PNG,
// JPEG, GIF, BMP or WebP picture does; a missing or unreadable one is no logo.
std::string ChannelLogoFile(std::string_view src, std::string_view guidePath);
