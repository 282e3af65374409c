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

// The identifier as its links are found: letter case and trailing blanks aside.
std::string IdentKey(std::string_view ident) {
    std::string key(TrimmedRight(ident));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return key;
}

} // namespace

std::string ChannelLinks::GuideIdOf(std::string_view ident) const {
    const auto at = m_byIdent.find(IdentKey(ident));
    return at == m_byIdent.end() ? std::string() : m_links.at(at->second).GuideId;
}

std::string ChannelLinks::IdentOf(std::string_view guideId) const {
    const auto at = m_byGuideId.find(guideId);
    return at == m_byGuideId.end() ? std::string() : m_links.at(at->second).Ident;
}

void ChannelLinks::Link(std::string_view ident, std::string_view guideId) {
    ident = TrimmedRight(ident);
    if (ident.empty() || guideId.empty()) {
        return;
    }
    std::string key = IdentKey(ident);
    const auto byIdent = m_byIdent.find(key);
    const auto byGuideId = m_byGuideId.find(guideId);
    if (byIdent != m_byIdent.end() && byGuideId != m_byGuideId.end() &&
        byIdent->second == byGuideId->second) {
        // Made again: it moves to the end as it is, with the identifier as written now.
        auto link = m_links.extract(byIdent->second);
        link.key() = ++m_made;
        link.mapped().Ident = ident;
        m_links.insert(std::move(link));
        byIdent->second = byGuideId->second = m_made;
        return;
    }
    if (byIdent != m_byIdent.end()) {
        Erase(byIdent->second);
    }
    if (const auto stale = m_byGuideId.find(guideId); stale != m_byGuideId.end()) {
        Erase(stale->second);
    }
    m_links.emplace(++m_made, LinkLine{std::string(ident), std::string(guideId)});
    m_byIdent.emplace(std::move(key), m_made);
    m_byGuideId.emplace(std::string(guideId), m_made);
}

void ChannelLinks::Erase(std::uint64_t made) {
    const auto link = m_links.find(made);
    m_byIdent.erase(IdentKey(link->second.Ident));
    m_byGuideId.erase(link->second.GuideId);
    m_links.erase(link);
}

void ChannelLinks::Rename(std::string_view from, std::string_view to) {
    const std::string guideId = GuideIdOf(from);
    if (guideId.empty() || IdentKey(from) == IdentKey(to)) {
        return;
    }
    Unlink(from);
    Link(to, guideId);
}

void ChannelLinks::Unlink(std::string_view ident) {
    if (const auto at = m_byIdent.find(IdentKey(ident)); at != m_byIdent.end()) {
        Erase(at->second);
    }
}

bool operator==(const ChannelLinks& a, const ChannelLinks& b) {
    return a.m_unread == b.m_unread &&
           std::equal(a.m_links.begin(), a.m_links.end(), b.m_links.begin(), b.m_links.end(),
                      [](const auto& x, const auto& y) { return x.second == y.second; });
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
    for (const auto& [made, link] : m_links) {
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
