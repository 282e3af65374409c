// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each guide source's last good guide in $XDG_CACHE_HOME/zorv/guides/: its file, what is known of it
// (counts, when it was fetched, the server's ETag and date, in a state file beside it), the grabber's
// log, and the replacement of the guide by a fetch that read as a guide.

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/xmltvreader.h"

struct GuideCounts {
    int Channels = 0;
    std::int64_t Programmes = 0;
    std::int64_t Until = 0; // the latest end of a programme, seconds since 1970 UTC; 0 when none
    // Counts a programme the reader saw, kept or not; Channels is the read guide's, known at its end.
    void Take(const GuideProgramme& programme);
};

struct GuideCacheState {
    bool Present = false; // a last good guide is cached
    GuideCounts Counts;
    std::int64_t FetchedAt = 0; // seconds since 1970 UTC
    std::string ETag;
    std::string LastModified;
};

// The files of one source in the cache folder.
struct GuideCacheFiles {
    std::string Guide; // the last good guide, as fetched (plain or gzip)
    std::string State;
    std::string Log; // a grabber's standard error of its last run
};

// The cache folder's path, $XDG_CACHE_HOME/zorv/guides (by default ~/.cache/zorv/guides), made or not.
std::string GuideCachePath();
// The cache folder, made when missing. Throws Failure when it cannot be made.
std::string GuideCacheFolder();
// The source's files: a name readable in a file list ("tv_grab_fi", "guide.xml.gz-1f2e3d4c"), with a
// hash of the whole location where two sources could share a file name.
GuideCacheFiles GuideCacheFilesOf(std::string_view location);

GuideCacheState ReadGuideCacheState(const GuideCacheFiles& files);
bool WriteGuideCacheState(const GuideCacheFiles& files, const GuideCacheState& state);

// Reads the guide file for its counts alone, keeping no programme. Throws GuideError.
GuideCounts CountGuideFile(const std::string& path);

// Puts the fully written file temporary in the place of path by the one writer's rules (SafeFile):
// renamed when it is in the guide's folder, else copied and removed. Throws Failure; path is then
// untouched.
void ReplaceCachedGuide(const std::string& temporary, const std::string& path);
