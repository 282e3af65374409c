// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/channellinks.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "model/sidefiles.h"
#include "model/textlistfile.h"

namespace {

std::string_view TrimmedRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameIdent(std::string_view a, std::string_view b) {
    a = TrimmedRight(a);
    b = TrimmedRight(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
               return upper(x) == upper(y);
           });
}

} // namespace

std::string ChannelLinks::GuideIdOf(std::string_view ident) const {
    for (const LinkLine& link : m_links) {
        if (SameIdent(link.Ident, ident)) {
            return link.GuideId;
        }
    }
    return {};
}

std::string ChannelLinks::IdentOf(std::string_view guideId) const {
    for (const LinkLine& link : m_links) {
        if (link.GuideId == guideId) {
            return link.Ident;
        }
    }
    return {};
}

void ChannelLinks::Link(std::string_view ident, std::string_view guideId) {
    ident = TrimmedRight(ident);
    if (ident.empty() || guideId.empty()) {
        return;
    }
    std::erase_if(m_links, [&](const LinkLine& link) {
        return SameIdent(link.Ident, ident) || link.GuideId == guideId;
    });
    m_links.push_back({std::string(ident), std::string(guideId)});
}

void ChannelLinks::Rename(std::string_view from, std::string_view to) {
    const std::string guideId = GuideIdOf(from);
    if (guideId.empty() || SameIdent(from, to)) {
        return;
    }
    Unlink(from);
    Link(to, guideId);
}

void ChannelLinks::Unlink(std::string_view ident) {
    std::erase_if(m_links, [&](const LinkLine& link) { return SameIdent(link.Ident, ident); });
}

ChannelLinks ChannelLinks::FromLines(const std::vector<std::string>& lines) {
    ChannelLinks links;
    for (const std::string& line : lines) {
        const std::string_view text = TrimmedRight(line);
        const std::size_t blank = text.find(' ');
        if (text.empty()) {
            continue;
        }
        if (blank == 0 || blank == std::string_view::npos || blank + 1 >= text.size() || blank > 4) {
            links.m_unread.push_back(line);
            continue;
        }
        links.Link(text.substr(0, blank), text.substr(blank + 1));
    }
    return links;
}

std::vector<std::string> ChannelLinks::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(m_links.size() + m_unread.size());
    for (const LinkLine& link : m_links) {
        lines.push_back(link.Ident + ' ' + link.GuideId);
    }
    lines.insert(lines.end(), m_unread.begin(), m_unread.end());
    return lines;
}

std::string ChannelLinksPath(const std::string& dataFile) {
    return SideFilePath(dataFile, ".zvm");
}

std::vector<std::string> ReadSideFileLines(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        return {};
    }
    FileBytes bytes;
    ReadFileBytes(path, bytes);
    std::vector<std::string> lines;
    std::string_view text = bytes.View();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

ChannelLinks ReadChannelLinks(const std::string& path) {
    return ChannelLinks::FromLines(ReadSideFileLines(path));
}

void WriteChannelLinks(const std::string& path, const ChannelLinks& links) {
    WriteSideFile(path, links.Lines());
}
