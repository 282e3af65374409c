// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/channellogo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/guidecache.h"
#include "model/filedescriptor.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The path of a file: URL of this machine, its escapes decoded; empty for another machine's or a
// malformed one.
std::string PathOfFileUrl(std::string_view url) {
    std::string_view rest = url.substr(5); // after "file:"
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (slash == std::string_view::npos || (!host.empty() && host != "localhost")) {
            return {};
        }
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) {
        return {};
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '?' || rest[i] == '#') {
            break;
        }
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int high = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return {};
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

// A scheme ("http:", "ftp:") before any slash: an address, which is never fetched.
bool HasScheme(std::string_view src) {
    const std::size_t colon = src.find(':');
    return colon != std::string_view::npos && colon > 0 && src.find('/') > colon;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// A relative name beside a guide in the cache folder, as long as it stays inside that folder (no
// "..", no link out of it).
std::string CachedLogo(std::string_view name, std::string_view guidePath) {
    const std::size_t slash = guidePath.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::string cache = RealPath(GuideCachePath());
    if (cache.empty() || RealPath(std::string(guidePath.substr(0, slash))) != cache) {
        return {};
    }
    const std::string path = RealPath(cache + "/" + std::string(name));
    return path.starts_with(cache + "/") ? path : std::string();
}

bool LooksLikePicture(const unsigned char* head, std::size_t size) {
    const auto startsWith = [&](std::string_view magic, std::size_t at = 0) {
        return size >= at + magic.size() && std::memcmp(head + at, magic.data(), magic.size()) == 0;
    };
    return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xff\xd8\xff") || startsWith("GIF87a") ||
           startsWith("GIF89a") || startsWith("BM") || (startsWith("RIFF") && startsWith("WEBP", 8));
}

bool IsSmallFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size > 0 &&
           static_cast<std::uint64_t>(info.st_size) <= ChannelLogoLimit;
}

// Judged by what the file holds, not by its name. Only a regular file is opened at all (opening a device
// a guide names could start something), and then without waiting, in case it became a pipe meanwhile.
bool IsSmallPicture(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !IsSmallFile(named)) {
        return false;
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !IsSmallFile(info) ||
        info.st_ino != named.st_ino || info.st_dev != named.st_dev) {
        return false;
    }
    std::array<unsigned char, 12> head{};
    ssize_t got;
    do {
        got = ::pread(file.Get(), head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    return got > 0 && LooksLikePicture(head.data(), static_cast<std::size_t>(got));
}

} // namespace

std::string ChannelLogoFile(std::string_view src, std::string_view guidePath) {
    while (!src.empty() && (src.front() == ' ' || src.front() == '\t' || src.front() == '\n')) {
        src.remove_prefix(1);
    }
    while (!src.empty() && (src.back() == ' ' || src.back() == '\t' || src.back() == '\n')) {
        src.remove_suffix(1);
    }
    if (src.empty() || src.find('\0') != std::string_view::npos) {
        return {};
    }
    std::string path;
    if (src.size() >= 5 &&
        std::equal(src.begin(), src.begin() + 5, "file:", [](char a, char b) { return (a | 0x20) == b; })) {
        path = PathOfFileUrl(src);
    } else if (src.front() == '/') {
        path = src;
    } else if (!HasScheme(src)) {
        path = CachedLogo(src, guidePath);
    }
    return !path.empty() && IsSmallPicture(path) ? path : std::string();
}
