// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place the guide is fetched from, as the settings file keeps it: an XMLTV grabber (tv_grab_xx), an
// http or https address of an .xml or .xml.gz file, or a guide file on disk; and what makes one unusable.

#include <string>
#include <string_view>

enum class GuideSourceKind { Grabber, Url, File };

inline constexpr int DefaultGuideDays = 7;
inline constexpr int MaxGuideDays = 30;

struct GuideSource {
    std::string Location; // UTF-8: "tv_grab_fi", "https://example.org/guide.xml.gz", "/srv/tv/guide.xml"
    int Days = DefaultGuideDays; // the days a grabber is asked for
    bool Enabled = true;
    // How long a fetch may take, in seconds; 0: the kind's default (grabbers are slow: they read many
    // pages of a site).
    int TimeLimit = 0;
};

GuideSourceKind KindOfGuideSource(std::string_view location);
// The time limit a fetch of the source has, in seconds.
int GuideSourceTimeLimit(const GuideSource& source);
// The source as messages name it: an address without any user name or password.
std::string GuideSourceName(std::string_view location);
// Empty when the source can be fetched; else why not, as a sentence. A grabber is named by its program's
// name alone (no path, no arguments); an address is refused with a password, which is never kept in the
// clear, and with a user name over plain http to another computer; a file is named by its absolute path.
std::string GuideSourceProblem(std::string_view location);
