// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/xmltvreader.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <expat.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <zlib.h>

#include "exchange/channellogo.h"
#include "exchange/episodenum.h"
#include "exchange/guidefault.h"
#include "exchange/guidetime.h"
#include "exchange/programmeclassifier.h"
#include "exchange/programmerepeats.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

// One text of a programme with whether it is in the preferred language.
struct Choice {
    std::string* Target = nullptr;
    std::size_t Limit = GuideNameLimit;
    bool Seen = false;
    bool Preferred = false;
};

// Appends what fits of the bytes under the limit, cut before a character that would not fit whole.
// False once the text is full: the rest of it is not read.
bool AppendBounded(std::string& text, const char* bytes, std::size_t size, std::size_t limit) {
    if (text.size() + size <= limit) {
        text.append(bytes, size);
        return true;
    }
    std::size_t take = limit > text.size() ? limit - text.size() : 0;
    while (take > 0 && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80) {
        --take;
    }
    text.append(bytes, take);
    return false;
}

// The programmes kept without a stop, by channel and start: each ends where the next programme of its
// channel starts, the earliest start after its own among all the guide's programmes, kept or not.
// The stop each has found so far never decreases from one start to the next higher one, so a start
// that comes along changes only the nearest ones below it, and the search for them stops at the first
// it does not change. That holds while every programme is added before the starts that can end it
// come: true of a guide in time order; for another, the starts are told again once all are added.
class OpenEnds {
public:
    void Add(int channel, std::int64_t start, std::size_t index) {
        if (LatestStart(channel) > start) {
            m_unordered = true; // a start already gone by may be the one that ends it
        }
        m_ends[channel].emplace(start, End{index, 0, false});
    }
    void NoteStart(int channel, std::int64_t start) {
        const auto at = static_cast<std::size_t>(channel);
        if (m_latest.size() <= at) {
            m_latest.resize(at + 1, NoStart);
        }
        m_latest[at] = std::max(m_latest[at], start);
        const auto found = m_ends.find(channel);
        if (found == m_ends.end()) {
            return;
        }
        auto& ends = found->second;
        for (auto end = ends.lower_bound(start); end != ends.begin();) {
            End& open = (--end)->second;
            if (open.Found && open.Stop <= start) {
                break;
            }
            open.Stop = start;
            open.Found = true;
        }
    }
    // True when the starts must be told again, all of them, with every open end added.
    bool NeedsReplay() const { return m_unordered; }
    void Restart() {
        for (auto& [channel, ends] : m_ends) {
            for (auto& [start, end] : ends) {
                end.Found = false;
            }
        }
        m_unordered = false;
    }
    void Fill(std::vector<GuideProgramme>& programmes) const {
        for (const auto& [channel, ends] : m_ends) {
            for (const auto& [start, end] : ends) {
                if (end.Found) {
                    programmes[end.Index].Stop = end.Stop;
                    programmes[end.Index].HasStop = true;
                }
            }
        }
    }

private:
    static constexpr std::int64_t NoStart = std::numeric_limits<std::int64_t>::min();
    struct End {
        std::size_t Index;
        std::int64_t Stop;
        bool Found;
    };
    std::int64_t LatestStart(int channel) const {
        const auto at = static_cast<std::size_t>(channel);
        return at < m_latest.size() ? m_latest[at] : NoStart;
    }

    std::vector<std::int64_t> m_latest;                               // the latest start seen on each channel
    std::unordered_map<int, std::multimap<std::int64_t, End>> m_ends; // only channels with open ends
    bool m_unordered = false;
};

// What one reading of a guide leaves for a second one: the channels by id and the open ends.
struct GuideReadState {
    std::unordered_map<std::string, int> ChannelIndex;
    OpenEnds Ends;
    std::size_t Dropped = 0; // programmes the filter left out
};

class GuideParser {
public:
    // A replay reads only each programme's channel and start, for the state's open ends.
    GuideParser(const std::string& name, const GuideReadOptions& options, Guide& guide, GuideReadState& state,
                bool replay = false)
        : m_name(name), m_options(options), m_guide(guide), m_state(state), m_replay(replay) {
        m_parser = XML_ParserCreate(nullptr);
        if (m_parser == nullptr) {
            throw std::bad_alloc();
        }
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &GuideParser::StartElement, &GuideParser::EndElement);
        XML_SetCharacterDataHandler(m_parser, &GuideParser::CharacterData);
        XML_SetUnknownEncodingHandler(m_parser, &GuideParser::UnknownEncoding, nullptr);
        // Parameter entities and the external DTD subset are never read.
        XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
        if (!replay) {
            guide.Channels.clear();
            guide.Programmes.clear();
            if (options.Classify) {
                m_classifier.emplace(options.Classify, options.ClassifyThreads);
                m_settle = [this](GuideProgramme& programme) { Settle(programme); };
            }
            if (options.MergeRepeats) {
                m_repeats.emplace();
            }
        }
    }
    ~GuideParser() { XML_ParserFree(m_parser); }
    GuideParser(const GuideParser&) = delete;
    GuideParser& operator=(const GuideParser&) = delete;

    // Parses the next block of bytes; throws GuideError at the first fault.
    void Parse(const char* bytes, std::size_t size, bool last) {
        const std::size_t lead = PassLeadingBlanks(bytes, size);
        if (XML_Parse(m_parser, bytes + lead, static_cast<int>(size - lead), last ? 1 : 0) != XML_STATUS_OK) {
            Fail();
        }
        Parsed(size - lead, last);
    }

    // The reader's own buffer for the next block, so that the bytes are read where they are parsed.
    char* Buffer(std::size_t size) {
        void* buffer = XML_GetBuffer(m_parser, static_cast<int>(size));
        if (buffer == nullptr) {
            Fail();
        }
        return static_cast<char*>(buffer);
    }
    // Parses the first size bytes of the block that Buffer gave.
    void ParseBuffer(char* block, std::size_t size, bool last) {
        const std::size_t lead = PassLeadingBlanks(block, size);
        if (lead > 0) {
            std::memmove(block, block + lead, size - lead);
        }
        if (XML_ParseBuffer(m_parser, static_cast<int>(size - lead), last ? 1 : 0) != XML_STATUS_OK) {
            Fail();
        }
        Parsed(size - lead, last);
    }

    // Settles the programmes still being classified, once the whole guide is parsed.
    void Finish() {
        if (m_classifier) {
            m_classifier->Finish(m_settle);
        }
    }

    // line is the XML reader's, which counts from the first byte it saw; the line ends passed over
    // before it are added.
    [[noreturn]] void Fail(const std::string& reason, unsigned long line) const {
        std::string message = "Cannot read guide " + m_name + ": " + reason;
        if (line > 0) {
            message += " (line " + std::to_string(line + m_passedLines) + ")";
        }
        throw GuideError(message);
    }

private:
    // Guides written by scripts often begin with a line end, or with blanks or a byte order mark
    // before "<?xml", which the XML reader refuses as a declaration out of place. Until the first
    // other byte they are passed over, here for every way a guide comes in; the line ends passed
    // over still count in the line numbers of messages. Returns how many of the bytes to pass over.
    std::size_t PassLeadingBlanks(const char* bytes, std::size_t size) {
        static constexpr unsigned char ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
        std::size_t at = 0;
        for (; m_leading && at < size; ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (m_markBytes > 0 || byte == ByteOrderMark[0]) {
                if (byte != ByteOrderMark[m_markBytes]) {
                    Fail("not an XMLTV guide (a broken byte order mark)", 1);
                }
                m_markBytes = (m_markBytes + 1) % sizeof ByteOrderMark;
                m_afterCr = false;
            } else if (byte == '\r' || (byte == '\n' && !m_afterCr)) {
                ++m_passedLines;
                m_afterCr = byte == '\r';
            } else if (byte == '\n' || byte == ' ' || byte == '\t') {
                m_afterCr = false;
            } else {
                m_leading = false;
                break;
            }
        }
        return at;
    }

    // The XML reader holds a tag, a comment or an attribute whole until it ends, however long: one
    // that is longer than any real guide has is refused rather than kept. Text reaches the handlers
    // as it is read, so what lies beyond the last handler's place is such a pending piece. (Between
    // calls the reader's own position is not to be relied on: it may put off a long piece unread.)
    void Parsed(std::size_t size, bool last) {
        m_fed += size;
        if (m_fed - m_lastEvent > GuideTokenLimit) {
            Fail("a tag or comment longer than " + std::to_string(GuideTokenLimit >> 20) + " MB",
                 XML_GetCurrentLineNumber(m_parser));
        }
        if (last && !m_sawRoot) {
            Fail("not an XMLTV guide (no <tv> element)", 1);
        }
    }

    [[noreturn]] void Fail() const {
        if (!m_ownError.empty()) {
            Fail(m_ownError, m_ownErrorLine);
        }
        Fail(GuideParseFault(XML_GetErrorCode(m_parser), m_sawRoot), XML_GetCurrentLineNumber(m_parser));
    }

    void StopWith(const std::string& reason) {
        m_ownError = reason;
        m_ownErrorLine = XML_GetCurrentLineNumber(m_parser);
        XML_StopParser(m_parser, XML_FALSE);
    }

    static const char* Attribute(const XML_Char** attributes, const char* name) {
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            if (std::strcmp(attributes[i], name) == 0) {
                return attributes[i + 1];
            }
        }
        return nullptr;
    }

    int ChannelIndex(const char* id) {
        const auto found = m_state.ChannelIndex.find(id);
        if (found != m_state.ChannelIndex.end()) {
            return found->second;
        }
        const int index = static_cast<int>(m_guide.Channels.size());
        m_guide.Channels.push_back({id, {}});
        m_state.ChannelIndex.emplace(id, index);
        return index;
    }

    void BeginText(Choice& choice, const XML_Char** attributes) {
        const char* lang = Attribute(attributes, "lang");
        const bool preferred = lang != nullptr && IsGuideLanguage(lang, m_options.Language);
        // The first text, replaced once by the first one in the preferred language.
        if (!choice.Seen || (preferred && !choice.Preferred)) {
            choice.Seen = true;
            choice.Preferred = preferred;
            choice.Target->clear();
            m_text = choice.Target;
            m_textLimit = choice.Limit;
        } else {
            m_text = nullptr;
        }
    }

    void OnStart(const char* name, const XML_Char** attributes) {
        ++m_depth;
        if (m_depth == 1) {
            if (std::strcmp(name, "tv") != 0) {
                StopWith(std::string("not an XMLTV guide (the document is <") + name + ">, not <tv>)");
            }
            m_sawRoot = true;
            return;
        }
        if (m_depth == 2) {
            m_inChannel = false;
            m_inProgramme = false;
            if (m_replay) {
                if (std::strcmp(name, "programme") == 0) {
                    ReplayStart(attributes);
                }
                return;
            }
            if (std::strcmp(name, "programme") == 0) {
                m_inProgramme = true;
                ResetProgramme();
                m_title = {&m_programme.Title};
                m_subTitle = {&m_programme.SubTitle};
                m_desc = {&m_programme.Desc, GuideDescLimit};
                if (const char* start = Attribute(attributes, "start")) {
                    if (const auto time = ParseGuideTime(start)) {
                        m_programme.Start = *time;
                        m_programme.HasStart = true;
                    }
                }
                if (const char* stop = Attribute(attributes, "stop")) {
                    if (const auto time = ParseGuideTime(stop)) {
                        m_programme.Stop = *time;
                        m_programme.HasStop = true;
                    }
                }
                const char* channel = Attribute(attributes, "channel");
                m_programme.Channel = channel != nullptr && *channel != '\0' ? ChannelIndex(channel) : -1;
            } else if (std::strcmp(name, "channel") == 0) {
                const char* id = Attribute(attributes, "id");
                if (id != nullptr) {
                    m_inChannel = true;
                    m_channel = ChannelIndex(id);
                    // A second element for the same channel adds its names to the first.
                }
            }
            return;
        }
        if (m_depth == 3) {
            m_text = nullptr;
            std::vector<std::string>* names =
                m_inChannel ? &m_guide.Channels[static_cast<std::size_t>(m_channel)].DisplayNames : nullptr;
            if (names != nullptr && std::strcmp(name, "display-name") == 0) {
                if (names->size() < GuideDisplayNameCount) {
                    m_text = &names->emplace_back();
                    m_textLimit = GuideNameLimit;
                }
            } else if (names != nullptr && std::strcmp(name, "icon") == 0) {
                // Kept as the guide names it until the guide is read; only then is the file looked at.
                std::string& logo = m_guide.Channels[static_cast<std::size_t>(m_channel)].Logo;
                const char* src = Attribute(attributes, "src");
                if (logo.empty() && src != nullptr) {
                    AppendBounded(logo, src, std::strlen(src), GuideNameLimit);
                }
            } else if (m_inProgramme) {
                if (std::strcmp(name, "title") == 0) {
                    BeginText(m_title, attributes);
                } else if (std::strcmp(name, "sub-title") == 0) {
                    BeginText(m_subTitle, attributes);
                } else if (std::strcmp(name, "desc") == 0 && m_options.KeepDescriptions) {
                    BeginText(m_desc, attributes);
                } else if (std::strcmp(name, "previously-shown") == 0) {
                    m_programme.PreviouslyShown = true;
                } else if (std::strcmp(name, "episode-num") == 0) {
                    BeginEpisodeNum(attributes);
                }
            }
        }
    }

    void OnEnd() {
        if (m_depth == 3) {
            m_text = nullptr;
        } else if (m_depth == 2) {
            if (m_inProgramme) {
                EndProgramme();
            }
            m_inProgramme = false;
            m_inChannel = false;
        }
        --m_depth;
    }

    void OnText(const char* text, int length) {
        if (m_text != nullptr && m_depth == 3 &&
            !AppendBounded(*m_text, text, static_cast<std::size_t>(length), m_textLimit)) {
            m_text = nullptr;
        }
    }

    // Where the reader stands, as told inside a handler.
    static GuideParser& Reached(void* data) {
        auto& parser = *static_cast<GuideParser*>(data);
        const auto at = XML_GetCurrentByteIndex(parser.m_parser);
        if (at >= 0) {
            parser.m_lastEvent = static_cast<std::uint64_t>(at);
        }
        return parser;
    }
    static void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
        Reached(data).OnStart(name, attributes);
    }
    static void XMLCALL EndElement(void* data, const XML_Char*) { Reached(data).OnEnd(); }
    static void XMLCALL CharacterData(void* data, const XML_Char* text, int length) {
        Reached(data).OnText(text, length);
    }

    // Single-byte encodings beyond the reader's own (UTF-8, UTF-16, ISO-8859-1, US-ASCII), through
    // the system's converters: windows-1252, ISO-8859-15, KOI8-R and the like.
    static int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
        QStringDecoder probe(name);
        if (!probe.isValid()) {
            return XML_STATUS_ERROR;
        }
        for (int byte = 0; byte < 256; ++byte) {
            QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (decoder.hasError() || decoded.size() != 1 || decoded.at(0) == QChar::ReplacementCharacter) {
                info->map[byte] = -1;
            } else {
                info->map[byte] = decoded.at(0).unicode();
            }
            if (byte < 0x80 && info->map[byte] != byte) {
                return XML_STATUS_ERROR; // not an ASCII-compatible single-byte encoding
            }
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    // The first episode-num of each system read; a longer text than EpisodeNumLimit is no number.
    void BeginEpisodeNum(const XML_Char** attributes) {
        const char* system = Attribute(attributes, "system");
        std::string* target = system == nullptr                      ? nullptr
                              : std::strcmp(system, "xmltv_ns") == 0 ? &m_episodeNs
                              : std::strcmp(system, "onscreen") == 0 ? &m_episodeOnscreen
                                                                     : nullptr;
        if (target != nullptr && target->empty()) {
            m_text = target;
            m_textLimit = EpisodeNumLimit + 1;
        }
    }

    // Empties the programme read, keeping the room its texts had: most programmes are left out by a
    // filter, and their texts need not be made anew for the next one.
    void ResetProgramme() {
        GuideProgramme& programme = m_programme;
        std::array<std::string, 4> room{std::move(programme.Title), std::move(programme.SubTitle),
                                        std::move(programme.Desc), std::move(programme.Episode)};
        programme = GuideProgramme();
        for (std::string& text : room) {
            text.clear();
        }
        programme.Title = std::move(room[0]);
        programme.SubTitle = std::move(room[1]);
        programme.Desc = std::move(room[2]);
        programme.Episode = std::move(room[3]);
    }

    void EndProgramme() {
        m_programme.Episode = GuideEpisodeText(m_episodeNs, m_episodeOnscreen);
        m_episodeNs.clear();
        m_episodeOnscreen.clear();
        if (!m_classifier) {
            Settle(m_programme);
            return;
        }
        const int channel = m_programme.Channel;
        const std::string_view id =
            channel >= 0 ? std::string_view(m_guide.Channels[static_cast<std::size_t>(channel)].Id)
                         : std::string_view();
        m_classifier->Add(m_programme, id, m_settle);
    }

    // Keeps the programme when the filter takes it; its start ends the open ones before it either way.
    void Settle(GuideProgramme& programme) {
        const bool timed = programme.HasStart && programme.Channel >= 0;
        const int channel = programme.Channel;
        const std::int64_t start = programme.Start;
        if (m_options.Keep && !m_options.Keep(m_guide, programme)) {
            ++m_state.Dropped;
        } else if (m_repeats && !(timed && !programme.HasStop) &&
                   m_repeats->Merge(m_guide.Programmes, programme)) {
            // Counted in the one kept before.
        } else {
            if (timed && !programme.HasStop) {
                m_state.Ends.Add(channel, start, m_guide.Programmes.size());
            }
            m_guide.Programmes.push_back(std::move(programme));
        }
        if (timed) {
            m_state.Ends.NoteStart(channel, start);
        }
    }

    void ReplayStart(const XML_Char** attributes) {
        const char* start = Attribute(attributes, "start");
        const char* channel = Attribute(attributes, "channel");
        if (start == nullptr || channel == nullptr) {
            return;
        }
        const auto found = m_state.ChannelIndex.find(channel);
        const auto time = ParseGuideTime(start);
        if (found != m_state.ChannelIndex.end() && time) {
            m_state.Ends.NoteStart(found->second, *time);
        }
    }

    const std::string& m_name;
    const GuideReadOptions& m_options;
    Guide& m_guide;
    GuideReadState& m_state;
    bool m_replay;
    XML_Parser m_parser = nullptr;
    int m_depth = 0;
    bool m_sawRoot = false;
    bool m_inChannel = false;
    bool m_inProgramme = false;
    int m_channel = -1;
    std::string* m_text = nullptr;
    std::size_t m_textLimit = GuideNameLimit;
    GuideProgramme m_programme;
    // With a Classify: the programmes being classified, and what settles each once it is.
    std::optional<ProgrammeClassifier> m_classifier;
    ProgrammeClassifier::Settle m_settle;
    std::optional<ProgrammeRepeats> m_repeats; // with MergeRepeats
    Choice m_title;
    Choice m_subTitle;
    Choice m_desc;
    std::string m_episodeNs;
    std::string m_episodeOnscreen;
    std::string m_ownError;
    unsigned long m_ownErrorLine = 0;
    bool m_leading = true;           // no byte but blanks read yet
    std::size_t m_markBytes = 0;     // of a byte order mark begun in the blanks
    bool m_afterCr = false;          // the last blank was a CR, which a LF may follow
    unsigned long m_passedLines = 0; // line ends in the blanks passed over
    std::uint64_t m_fed = 0;         // bytes given to the XML reader
    std::uint64_t m_lastEvent = 0;   // where the last handler was called
};

struct GzCloser {
    void operator()(gzFile file) const { gzclose(file); }
};

struct FileCloser {
    explicit FileCloser(int descriptor) : Descriptor(descriptor) {}
    int Descriptor;
    ~FileCloser() { ::close(Descriptor); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
};

} // namespace

bool IsGuideLanguage(std::string_view lang, std::string_view language) {
    if (language.empty() || lang.size() < language.size()) {
        return false;
    }
    for (std::size_t i = 0; i < language.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(lang[i])) !=
            std::tolower(static_cast<unsigned char>(language[i]))) {
            return false;
        }
    }
    return lang.size() == language.size() || lang[language.size()] == '-' || lang[language.size()] == '_';
}

namespace {

// Feeds the file's bytes (unpacked when they are gzip) to the parser; false when Progress cancelled.
bool ParseFile(const std::string& path, const GuideReadOptions& options, GuideParser& parser) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        parser.Fail(std::strerror(errno), 0);
    }
    FileCloser closer{descriptor};
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        parser.Fail(std::strerror(errno), 0);
    }
    if (S_ISDIR(info.st_mode)) {
        parser.Fail(std::strerror(EISDIR), 0);
    }
    const auto total = static_cast<std::uint64_t>(info.st_size);
    unsigned char magic[2] = {0, 0};
    // A pipe cannot be looked into ahead: its bytes go through the unpacker, which passes plain text
    // through as it is.
    const bool compressed = !S_ISREG(info.st_mode) ||
                            (::pread(descriptor, magic, 2, 0) == 2 && magic[0] == 0x1f && magic[1] == 0x8b);
    std::unique_ptr<gzFile_s, GzCloser> gz;
    if (compressed) {
        gz.reset(gzdopen(::dup(descriptor), "rb"));
        if (!gz) {
            parser.Fail(std::strerror(ENOMEM), 0);
        }
        gzbuffer(gz.get(), BlockSize);
    }
    std::uint64_t done = 0;
    for (;;) {
        char* block = parser.Buffer(BlockSize);
        ssize_t got;
        if (compressed) {
            got = gzread(gz.get(), block, static_cast<unsigned>(BlockSize));
            int code = Z_OK;
            const char* reason = gzerror(gz.get(), &code);
            if (got < 0 || (code != Z_OK && code != Z_STREAM_END)) {
                parser.Fail(code == Z_ERRNO ? std::strerror(errno) : GuideUnpackFault(code, reason), 0);
            }
            const auto offset = gzoffset(gz.get());
            done = offset < 0 ? done : static_cast<std::uint64_t>(offset);
        } else {
            do {
                got = ::read(descriptor, block, BlockSize);
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                parser.Fail(std::strerror(errno), 0);
            }
            done += static_cast<std::uint64_t>(got);
        }
        const bool last = got == 0;
        parser.ParseBuffer(block, static_cast<std::size_t>(got), last);
        if (last) {
            return true;
        }
        if (options.Progress && !options.Progress(done, total)) {
            return false;
        }
    }
}

bool ParseText(std::string_view text, const GuideReadOptions& options, GuideParser& parser) {
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t size = std::min(BlockSize, text.size() - done);
        parser.Parse(text.data() + done, size, false);
        done += size;
        if (options.Progress && !options.Progress(done, text.size())) {
            return false;
        }
    }
    parser.Parse(nullptr, 0, true);
    return true;
}

// Reads the guide with parse, and when the open ends need it the starts again: from the programmes
// when all were kept, else from the guide once more.
// guidePath: the guide's file, beside which a cached guide's logos are; empty for a guide in memory.
template <class Parse>
bool ReadGuide(const std::string& name, const std::string& guidePath, const GuideReadOptions& options,
               Guide& guide, Parse&& parse) {
    GuideReadState state;
    {
        GuideParser parser(name, options, guide, state);
        if (!parse(options, parser)) {
            // What a cancelled reading leaves holds no logo not looked at.
            for (GuideChannel& channel : guide.Channels) {
                channel.Logo.clear();
            }
            return false;
        }
        parser.Finish();
    }
    if (state.Ends.NeedsReplay()) {
        state.Ends.Restart();
        if (state.Dropped == 0) {
            for (const GuideProgramme& programme : guide.Programmes) {
                if (programme.HasStart && programme.Channel >= 0) {
                    state.Ends.NoteStart(programme.Channel, programme.Start);
                }
            }
        } else {
            GuideReadOptions quiet = options;
            quiet.Progress = nullptr;
            GuideParser replay(name, quiet, guide, state, true);
            parse(quiet, replay);
        }
    }
    state.Ends.Fill(guide.Programmes);
    for (GuideChannel& channel : guide.Channels) {
        if (!channel.Logo.empty()) {
            channel.Logo = ChannelLogoFile(channel.Logo, guidePath);
        }
    }
    return true;
}

} // namespace

bool ReadGuideFile(const std::string& path, const GuideReadOptions& options, Guide& guide) {
    return ReadGuide(path, path, options, guide, [&path](const GuideReadOptions& use, GuideParser& parser) {
        return ParseFile(path, use, parser);
    });
}

bool ReadGuideText(std::string_view text, const std::string& name, const GuideReadOptions& options,
                   Guide& guide) {
    return ReadGuide(name, {}, options, guide, [text](const GuideReadOptions& use, GuideParser& parser) {
        return ParseText(text, use, parser);
    });
}
