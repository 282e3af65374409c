// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an XMLTV guide (plain or gzip-compressed) in one streaming pass: its channels and its
// programmes with times in UTC and the titles chosen by language. No external entity or DTD is ever
// fetched: the XML reader sees only the bytes of the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/failure.h"

struct GuideChannel {
    std::string Id;                        // the guide's channel id, UTF-8
    std::vector<std::string> DisplayNames; // UTF-8, in file order; empty when the guide gives none
    // Its logo: the local picture its first <icon src> names (see ChannelLogoFile); empty for none.
    std::string Logo = {};
};

struct GuideProgramme {
    std::int64_t Start = 0; // seconds since 1970 UTC
    std::int64_t Stop = 0;
    int Channel = -1;      // index into Guide::Channels; -1 when the programme names no channel
    bool HasStart = false; // false when its start is missing or unreadable
    bool HasStop = false;  // a missing stop is the next start of its channel, when there is one
    // UTF-8 texts as the guide has them: the first one in the preferred language, else the first.
    std::string Title;
    std::string SubTitle;
    std::string Desc;
    // It has a <previously-shown> element: a repeat.
    bool PreviouslyShown = false;
    // Its episode in short ("S05E12"), from its <episode-num> elements; empty when it has none.
    std::string Episode;
    // What the reader's Classify answered for it (for watch rules, the rule taking it); -1 without one.
    int Class = -1;
    // How many programmes after it, the same as it, the reader counted in it (MergeRepeats).
    int Repeats = 0;
};

struct Guide {
    // In the order the guide first names them (a channel element or a programme's channel).
    std::vector<GuideChannel> Channels;
    std::vector<GuideProgramme> Programmes; // in file order (those kept)
};

// What the reader keeps of each text, in bytes of UTF-8, cut where it is read (never in the middle of
// a character): a title, sub-title, display name or description longer than any real one, made to
// take the machine's memory, costs no more than this.
inline constexpr std::size_t GuideNameLimit = 4096;  // titles, sub-titles, display names
inline constexpr std::size_t GuideDescLimit = 65536; // descriptions
// The longest tag, comment or attribute read: the XML reader keeps each one whole until it ends.
inline constexpr std::size_t GuideTokenLimit = std::size_t(16) << 20;
// The display names kept of one channel; the first names it, the others only find it in the table.
inline constexpr std::size_t GuideDisplayNameCount = 16;

struct Guide;

// A programme is kept when this answers true for it; it sees the guide's channels read so far.
using GuideProgrammeFilter = std::function<bool(const Guide& guide, const GuideProgramme& programme)>;
// A programme's Class, worked out in the reader's worker thread of the given number, given the id of the
// programme's channel (empty when it names none).
using GuideProgrammeClassify =
    std::function<int(const GuideProgramme& programme, std::string_view channelId, int thread)>;

struct GuideReadOptions {
    // The language whose titles are preferred ("de"); a lang attribute "de-AT" is one of it.
    std::string Language;
    bool KeepDescriptions = true;
    // Which programmes are kept; all when empty. A programme left out still ends the one before it
    // on its channel that has no stop. A reader with a filter holds only what it keeps, however long
    // the guide.
    GuideProgrammeFilter Keep;
    // The costly part of choosing, done in ClassifyThreads threads beside the reader while it reads on:
    // Keep then sees the programme's Class, and is still asked in guide order. Called in several threads
    // at once, each with its number (0 to ClassifyThreads - 1), so that each may hold state of its own.
    GuideProgrammeClassify Classify;
    int ClassifyThreads = 1;
    // A kept programme the same as one kept before (IsSameProgramme: its description aside) is counted
    // in that one's Repeats instead of kept again, so that a guide repeating one programme millions of
    // times holds one. For a reader whose user makes the same of both; a programme whose stop is the
    // next start on its channel is kept each time, as that start is not known yet.
    bool MergeRepeats = false;
    // Told the bytes read so far and the file's size now and then; answering false cancels.
    std::function<bool(std::uint64_t done, std::uint64_t total)> Progress;
};

// "Cannot read guide <path>: <reason> (line N)".
class GuideError : public Failure {
public:
    using Failure::Failure;
};

// Reads the file at path into guide (emptied first). Returns false when Progress cancelled it.
// Line ends, blanks and byte order marks before the document are passed over.
// Throws GuideError when the file cannot be read or is not an XMLTV guide. A guide whose programmes
// are not in time order on their channels, with some of them kept by a filter without a stop, is read
// a second time for the starts that end them.
bool ReadGuideFile(const std::string& path, const GuideReadOptions& options, Guide& guide);
// The same for a guide already in memory; name stands for the path in messages.
bool ReadGuideText(std::string_view text, const std::string& name, const GuideReadOptions& options,
                   Guide& guide);

// True when a lang attribute names the language ("de" names "de", "DE", "de-AT", "de_DE").
bool IsGuideLanguage(std::string_view lang, std::string_view language);
