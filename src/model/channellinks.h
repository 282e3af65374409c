// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which guide channel each channel identifier came from, kept beside the data file in <name>.zvm
// (UTF-8, a line "K01 ch020.example.tv" a link), so that an import finds its channel again after the
// user renamed the channel or its identifier.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ChannelLinks {
public:
    // The guide channel id the identifier came from; empty when it has no link. Letter case and
    // trailing blanks of the identifier aside.
    std::string GuideIdOf(std::string_view ident) const;
    // The identifier linked to the guide channel id (compared exactly); empty when none.
    std::string IdentOf(std::string_view guideId) const;
    // Links the identifier to the guide channel, replacing what either was linked to before.
    void Link(std::string_view ident, std::string_view guideId);
    // The identifier changed in the channel list: its link follows.
    void Rename(std::string_view from, std::string_view to);
    // The channel is gone: its link too.
    void Unlink(std::string_view ident);
    bool Empty() const noexcept { return m_links.empty() && m_unread.empty(); }
    friend bool operator==(const ChannelLinks& a, const ChannelLinks& b);

    // The file's lines; a line that is not a link is kept as it is and written back.
    static ChannelLinks FromLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;

private:
    struct LinkLine {
        std::string Ident; // as written, trailing blanks removed
        std::string GuideId;
        friend bool operator==(const LinkLine&, const LinkLine&) = default;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Index = std::unordered_map<std::string, std::uint64_t, TextHash, std::equal_to<>>;
    void Erase(std::uint64_t made);

    std::map<std::uint64_t, LinkLine> m_links; // by when they were made, the order of the file
    std::uint64_t m_made = 0;
    // When each link was made, by its identifier in capitals and by its guide channel: an import
    // links a channel for every programme it takes, without a pass over all the links.
    Index m_byIdent;
    Index m_byGuideId;
    std::vector<std::string> m_unread;
};

// week.zvd: week.zvm.
std::string ChannelLinksPath(const std::string& dataFile);
// The links of the data file; none when the file does not exist. Throws Failure when it exists and
// cannot be read.
ChannelLinks ReadChannelLinks(const std::string& path);
// Writes the file atomically; throws Failure with the system's reason.
void WriteChannelLinks(const std::string& path, const ChannelLinks& links);

// The lines of a side file (UTF-8, LF or CR LF, of any length); none when it does not exist. Throws
// Failure when it exists and cannot be read.
std::vector<std::string> ReadSideFileLines(const std::string& path);
