#pragma once
// Reads an XMLTV guide (plain or gzip-compressed) in one streaming pass: its channels and its
// programmes with times in UTC and the titles chosen by language. No external entity or DTD is ever
// fetched: the XML reader sees only the bytes of the file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/failure.h"

struct GuideChannel {
    std::string Id;                        // the guide's channel id, UTF-8
    std::vector<std::string> DisplayNames; // UTF-8, in file order; empty when the guide gives none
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
};

struct Guide {
    // In the order the guide first names them (a channel element or a programme's channel).
    std::vector<GuideChannel> Channels;
    std::vector<GuideProgramme> Programmes; // in file order
};

struct GuideReadOptions {
    // The language whose titles are preferred ("de"); a lang attribute "de-AT" is one of it.
    std::string Language;
    bool KeepDescriptions = true;
    // Told the bytes read so far and the file's size now and then; answering false cancels.
    std::function<bool(std::uint64_t done, std::uint64_t total)> Progress;
};

// "Cannot read guide <path>: <reason> (line N)".
class GuideError : public Failure {
public:
    using Failure::Failure;
};

// Reads the file at path into guide (emptied first). Returns false when Progress cancelled it.
// Throws GuideError when the file cannot be read or is not an XMLTV guide.
bool ReadGuideFile(const std::string& path, const GuideReadOptions& options, Guide& guide);
// The same for a guide already in memory; name stands for the path in messages.
bool ReadGuideText(std::string_view text, const std::string& name, const GuideReadOptions& options,
                   Guide& guide);

// True when a lang attribute names the language ("de" names "de", "DE", "de-AT", "de_DE").
bool IsGuideLanguage(std::string_view lang, std::string_view language);
