// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guideimport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/cp1252.h"
#include "exchange/guidetime.h"
#include "model/entryline.h"
#include "model/foldorder.h"
#include "model/hashchains.h"
#include "model/importhistory.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

namespace {

// Columns 1-28 of an entry line, up to the record mark, and the title part from column 30.
constexpr std::size_t MarkColumn = EntryColumns::Offset(EntryColumns::Mark);

// Lines that differ in their record mark alone are one entry.
std::size_t HashWithoutMark(std::string_view line) {
    const std::hash<std::string_view> hash;
    if (line.size() <= MarkColumn) {
        return hash(line);
    }
    return hash(line.substr(0, MarkColumn)) * 31 + hash(line.substr(MarkColumn + 1)) + line.size();
}
bool EqualWithoutMark(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.size() <= MarkColumn) {
        return a == b;
    }
    return a.substr(0, MarkColumn) == b.substr(0, MarkColumn) &&
           a.substr(MarkColumn + 1) == b.substr(MarkColumn + 1);
}

// The entry lines a plan has met, each once, their record marks aside. Only each line's hash is held,
// with the pick it was made of, whose line is made again to tell lines of one hash apart: a guide of
// millions of programmes costs about 16 bytes a line, however long the lines.
class MetLines {
public:
    // True, and the line noted, when no line met before is this one; remake gives a pick's line.
    template <class Remake> bool Note(ShortText line, int pick, Remake&& remake) {
        const std::size_t hash = HashWithoutMark(line.View());
        if (m_met.Any(hash, [&](std::uint32_t met) {
                return EqualWithoutMark(remake(m_picks[met]).View(), line.View());
            })) {
            return false;
        }
        m_met.Insert(static_cast<std::uint32_t>(m_picks.size()), hash);
        m_picks.push_back(pick);
        return true;
    }

private:
    HashChains m_met;         // the lines by their hash, as indexes into m_picks
    std::vector<int> m_picks; // the pick each line was made of
};

// An identifier as the table looks it up: blanks after it and letter case do not count.
QString IdentKey(ShortText ident) {
    return FromWindows1252(TrimRight(ident)).toCaseFolded();
}

} // namespace

QString CleanGuideText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            // A blank takes the character's place, so words parted only by a line break stay
            // apart; simplified then collapses the runs and trims the ends.
            text[i] = QLatin1Char(' ');
        }
    }
    return text.simplified();
}

// The result views either utf8 or buffer, so it holds only while that one lives unchanged. utf8
// must not itself view buffer, which is cleared before the second loop reads the text.
std::string_view CleanGuideBytes(std::string_view utf8, std::string& buffer) {
    // Control characters are blanks, and blanks collapse, as in CleanGuideText.
    const auto isBlank = [](unsigned char byte) { return byte <= 0x20 || byte == 0x7f; };
    bool clean = utf8.empty() || (!isBlank(static_cast<unsigned char>(utf8.front())) &&
                                  !isBlank(static_cast<unsigned char>(utf8.back())));
    for (std::size_t i = 0; i < utf8.size() && clean; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Beyond ASCII a byte says nothing about its character, so the whole text is decoded,
        // cleaned and converted.
        if (byte >= 0x80) {
            buffer = Windows1252Bytes(CleanGuideText(utf8));
            return buffer;
        }
        // Reading the next byte stays in range: the loop runs only when the last byte is not
        // blank, so a blank always has a successor. A second blank in a row ends the loop as not
        // clean.
        clean = byte == ' ' ? utf8[i + 1] != ' ' : !isBlank(byte);
    }
    if (clean) {
        return utf8;
    }
    buffer.clear();
    bool blankOwed = false;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // The first loop stops at the first unclean spot, so bytes beyond ASCII may turn up only
        // here. What buffer holds so far is then replaced by the full conversion.
        if (byte >= 0x80) {
            buffer = Windows1252Bytes(CleanGuideText(utf8));
            return buffer;
        }
        if (isBlank(byte)) {
            // A blank is written only once a further character follows it, and none is owed while
            // buffer is empty. So " News \n at ten " becomes "News at ten", with nothing left at
            // either end.
            blankOwed = !buffer.empty();
            continue;
        }
        if (blankOwed) {
            buffer += ' ';
            blankOwed = false;
        }
        buffer += c;
    }
    return buffer;
}

ShortText GuideEntryTitle(std::string_view title, std::string_view subTitle) {
    // Clean ASCII, the usual title, is taken as it is, without a round trip through QString.
    std::string buffer;
    const ShortText main(CleanGuideBytes(title, buffer));
    const ShortText sub(CleanGuideBytes(subTitle, buffer));
    if (IsEmptyText(main)) {
        return ShortText();
    }
    if (sub.Length() > 0 && main.Length() + 3 + sub.Length() <= GuideTitleLimit) {
        return ShortText(main.Str() + " - " + sub.Str());
    }
    return TrimRight(LeftChars(main, GuideTitleLimit));
}

ShortText GuideEntryTitle(std::string_view title, std::string_view subTitle, std::string_view episode) {
    const ShortText main = GuideEntryTitle(title, subTitle);
    if (episode.empty() || IsEmptyText(main) || main.Length() + 1 + episode.size() > GuideTitleLimit) {
        return main;
    }
    return ShortText(main.Str() + ' ' + std::string(episode));
}

bool MakeGuideEntry(const GuideProgramme& programme, ShortText ident, char mark, ShortText& line) {
    // A stop before the start is a fault of the guide; taken, it would be read as running overnight.
    if (!programme.HasStart || (programme.HasStop && programme.Stop < programme.Start)) {
        return false;
    }
    const ShortText title = GuideEntryTitle(programme.Title, programme.SubTitle, programme.Episode);
    if (IsEmptyText(title)) {
        return false;
    }
    QString date;
    QString from;
    if (!LocalDateAndTime(programme.Start, date, from)) {
        return false;
    }
    QString stopDate;
    QString to;
    if (programme.HasStop && !LocalDateAndTime(programme.Stop, stopDate, to)) {
        to.clear();
    }
    const char markText[2] = {mark, '\0'};
    line = MakeEntryLine(ToWindows1252(date), ToWindows1252(from), ToWindows1252(to), ident,
                         ShortText(markText), title);
    return true;
}

std::size_t GuideEntrySizeEstimate(const GuideProgramme& programme) noexcept {
    // One Windows-1252 character for each UTF-8 character: the bytes that do not continue one.
    std::size_t characters = 0;
    for (const char c : programme.Title) {
        characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    }
    return MarkColumn + 2 + std::min<std::size_t>(characters, GuideTitleLimit) + 2;
}

QString GuideChannelName(const GuideChannel& channel) {
    for (const std::string& name : channel.DisplayNames) {
        const QString cleaned = CleanGuideText(name);
        // A display name that cleans to nothing is passed over for the next one.
        if (!cleaned.isEmpty()) {
            return cleaned;
        }
    }
    return CleanGuideText(channel.Id);
}

GuideChannelMap::GuideChannelMap(const Guide& guide, const ChannelTable& channels, const EntryList& entries,
                                 const ChannelLinks* links)
    : m_guide(guide), m_links(links) {
    for (int i = 0; i < channels.Count(); ++i) {
        const ShortText line = channels.Line(i);
        NoteDescription(line);
        m_identMaker.Reserve(ChannelIdOf(line).View());
    }
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string_view line = entries.LineView(i);
        constexpr std::size_t ChannelOffset = EntryColumns::Offset(EntryColumns::Channel);
        if (line.size() >= ChannelOffset + EntryColumns::ChannelWidth) {
            m_identMaker.Reserve(line.substr(ChannelOffset, EntryColumns::ChannelWidth));
        }
    }
}

void GuideChannelMap::NoteDescription(ShortText line) {
    const ShortText ident = ChannelIdOf(line);
    m_descriptions[FromWindows1252(TrimRight(TrimLeft(ChannelDescrOf(line)))).toCaseFolded()].push_back(
        ident);
    m_tableIdents.insert(IdentKey(ident), ident);
}

ShortText GuideChannelMap::IdentOf(int channel) {
    if (const auto found = m_idents.find(channel); found != m_idents.end()) {
        return found->second.Ident;
    }
    const GuideChannel& guideChannel = m_guide.Channels[static_cast<std::size_t>(channel)];
    QStringList names;
    for (const std::string& name : guideChannel.DisplayNames) {
        names.append(CleanGuideText(name));
    }
    if (names.isEmpty()) {
        names.append(CleanGuideText(guideChannel.Id));
    }
    // The channel the guide channel was linked to, where the user may have renamed it since.
    const auto linkedElsewhere = [this, &guideChannel](ShortText ident) {
        if (m_links == nullptr) {
            return false;
        }
        const std::string linked = m_links->GuideIdOf(TrimRight(ident).View());
        return !linked.empty() && linked != guideChannel.Id;
    };
    if (m_links != nullptr) {
        const ShortText linked(m_links->IdentOf(guideChannel.Id));
        if (const auto found = m_tableIdents.constFind(IdentKey(linked));
            linked.Length() > 0 && found != m_tableIdents.constEnd()) {
            m_idents.emplace(channel, Mapped{found.value(), ShortText(), false});
            return found.value();
        }
    }
    for (const QString& name : names) {
        if (name.isEmpty()) {
            continue;
        }
        if (const auto found = m_descriptions.constFind(name.toCaseFolded());
            found != m_descriptions.constEnd()) {
            for (const ShortText& ident : found.value()) {
                if (!linkedElsewhere(ident)) {
                    m_idents.emplace(channel, Mapped{ident, ShortText(), false});
                    return ident;
                }
            }
        }
    }
    const QString name = GuideChannelName(guideChannel);
    const ShortText ident = m_identMaker.Make(name);
    if (ident.Length() == 0) {
        throw Failure("No channel identifier is left for the channel " + name.toStdString() +
                      ": all 69,498 of the form A01 to Z99Z are in use");
    }
    const ShortText line = MakeChannelLine(ident, ToWindows1252(name));
    NoteDescription(line);
    m_idents.emplace(channel, Mapped{ident, line, false});
    return ident;
}

// Finding an identifier does not yet propose a channel line; that happens here. IdentOf comes
// first so that the map holds the channel, and Used keeps its line from being added again with the
// next entry.
void GuideChannelMap::Use(int channel) {
    IdentOf(channel);
    Mapped& mapped = m_idents[channel];
    if (!mapped.Used && mapped.NewLine.Length() > 0) {
        m_newLines.push_back(mapped.NewLine);
    }
    mapped.Used = true;
}

// A binary search finds the first line whose columns before the mark are not less than the wanted
// ones, and a scan goes on from there. The list must be in fold order for this.
bool IsEntryInList(ShortText line, const EntryList& entries) {
    const std::string_view wanted = line.View();
    const std::string_view wantedHead = wanted.substr(0, std::min(wanted.size(), MarkColumn));
    const std::string_view wantedTail =
        wanted.size() > MarkColumn + 1 ? wanted.substr(MarkColumn + 1) : std::string_view();
    auto head = [](std::string_view text) { return text.substr(0, std::min(text.size(), MarkColumn)); };
    // The list is in fold order, so the lines that share the columns before the mark stand together.
    int low = 0;
    int high = entries.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareFoldedOnly(head(entries.LineView(middle)), wantedHead) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (int i = low; i < entries.Count(); ++i) {
        const std::string_view candidate = entries.LineView(i);
        if (CompareFoldedOnly(head(candidate), wantedHead) != 0) {
            break;
        }
        const std::string_view tail =
            candidate.size() > MarkColumn + 1 ? candidate.substr(MarkColumn + 1) : std::string_view();
        // Fold order puts lines that differ only in letter case together, so the texts are
        // compared exactly here. The last condition tells a line that ends before the mark from
        // one that ends with it, as both have an empty tail.
        if (head(candidate) == wantedHead && tail == wantedTail &&
            (candidate.size() > MarkColumn) == (wanted.size() > MarkColumn)) {
            return true;
        }
    }
    return false;
}

GuideImport PlanGuideImport(const Guide& guide, const std::vector<int>& programmes,
                            const ChannelTable& channels, const EntryList& entries, char mark,
                            const ImportMemory* memory) {
    std::vector<GuidePick> picks;
    picks.reserve(programmes.size());
    for (const int index : programmes) {
        picks.push_back({index, mark});
    }
    return PlanGuidePicks(guide, picks, channels, entries, nullptr, memory);
}

namespace {

// What an import took of a programme, as the history keeps it.
TakenProgramme TakenOf(const Guide& guide, const GuideProgramme& programme, char mark) {
    TakenProgramme taken;
    taken.GuideId = guide.Channels[static_cast<std::size_t>(programme.Channel)].Id;
    std::replace_if(
        taken.GuideId.begin(), taken.GuideId.end(), [](char c) { return c >= 0 && c < ' '; }, ' ');
    taken.Start = programme.Start;
    taken.Stop = programme.Stop;
    taken.HasStop = programme.HasStop;
    taken.Mark = mark;
    taken.Title =
        FromWindows1252(GuideEntryTitle(programme.Title, programme.SubTitle)).toUtf8().toStdString();
    taken.Episode = programme.Episode;
    return taken;
}

} // namespace

ShortText TakenEntryLine(const TakenProgramme& taken, ShortText ident) {
    GuideProgramme programme;
    programme.Start = taken.Start;
    programme.Stop = taken.Stop;
    programme.HasStart = true;
    programme.HasStop = taken.HasStop;
    programme.Title = taken.Title;
    programme.Episode = taken.Episode;
    ShortText line;
    return MakeGuideEntry(programme, ident, taken.Mark, line) ? line : ShortText();
}

bool IsDeclined(const TakenProgramme& taken, ShortText ident, const EntryList& entries) {
    const ShortText line = TakenEntryLine(taken, ident);
    return line.Length() > 0 && !IsEntryInList(line, entries);
}

std::vector<DeclinedProgramme> DeclinedProgrammes(const ImportMemory& memory, const EntryList& entries) {
    std::vector<DeclinedProgramme> declined;
    for (int i = 0; i < memory.History.Count(); ++i) {
        const TakenProgramme taken = memory.History.At(i);
        const std::string ident = memory.Links.IdentOf(taken.GuideId);
        if (!ident.empty() && IsDeclined(taken, ShortText(ident), entries)) {
            declined.push_back({i, TakenEntryLine(taken, ShortText(ident))});
        }
    }
    return declined;
}

namespace {

std::int64_t LocalDay(std::int64_t start) {
    std::int64_t day = 0;
    int minute = 0;
    LocalDayAndMinute(start, day, minute);
    return day;
}

// Finds, for a programme the history does not hold at its start, the one it took of the same
// guide channel, title and episode earlier at another time of the same day whose time the guide no
// longer has: the programme moved. Each taken programme is found once.
class MoveFinder {
public:
    MoveFinder(const Guide& guide, const ImportHistory& history) : m_guide(guide), m_history(history) {
        for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
            const GuideProgramme& programme = guide.Programmes[i];
            if (programme.HasStart && programme.Channel >= 0) {
                m_starts.emplace(std::pair(programme.Channel, programme.Start), static_cast<int>(i));
            }
        }
    }

    // The index in the history, or -1.
    int Find(const GuideProgramme& programme, const TakenProgramme& taken) {
        int best = -1;
        std::int64_t bestDistance = 0;
        const std::int64_t day = LocalDay(programme.Start);
        for (const int i : m_history.Airings(taken)) {
            const TakenProgramme candidate = m_history.At(i);
            if (candidate.Start == taken.Start || m_used.contains(i) || LocalDay(candidate.Start) != day ||
                StillInGuide(programme.Channel, candidate)) {
                continue;
            }
            const std::int64_t distance =
                candidate.Start > taken.Start ? candidate.Start - taken.Start : taken.Start - candidate.Start;
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0) {
            m_used.insert(best);
        }
        return best;
    }

private:
    bool StillInGuide(int channel, const TakenProgramme& taken) const {
        const auto [first, last] = m_starts.equal_range(std::pair(channel, taken.Start));
        for (auto at = first; at != last; ++at) {
            const GuideProgramme& programme = m_guide.Programmes[static_cast<std::size_t>(at->second)];
            if (programme.Episode == taken.Episode &&
                TakenOf(m_guide, programme, taken.Mark).Title == taken.Title) {
                return true;
            }
        }
        return false;
    }

    const Guide& m_guide;
    const ImportHistory& m_history;
    std::multimap<std::pair<int, std::int64_t>, int> m_starts; // channel and start: programme
    std::set<int> m_used;
};

} // namespace

namespace {

// What the history makes of a programme that is not in the list: Added when it is to be added (the
// history and links then know it), else what became of it instead.
PickOutcome FollowHistory(const Guide& guide, const GuideProgramme& programme, const GuidePick& pick,
                          GuideChannelMap& map, const EntryList& entries, std::optional<MoveFinder>& moves,
                          GuideImport& result) {
    TakenProgramme took = TakenOf(guide, programme, pick.Mark);
    const ShortText ident = map.IdentOf(programme.Channel);
    int replaced = result.History.Find(took);
    if (replaced >= 0) {
        if (pick.ByRule && IsDeclined(result.History.At(replaced), ident, entries)) {
            ++result.Declined;
            return PickOutcome::Declined;
        }
        if (pick.ByRule) {
            // The entry made before is there, with the end the guide gave then: the user's entry
            // stays as it is.
            ++result.AlreadyInList;
            return PickOutcome::AlreadyInList;
        }
    } else if (moves && (replaced = moves->Find(programme, took)) >= 0) {
        const TakenProgramme was = result.History.At(replaced);
        const ShortText oldLine = TakenEntryLine(was, ident);
        ShortText newLine;
        if (oldLine.Length() > 0 && entries.Find(oldLine.View()) >= 0 &&
            MakeGuideEntry(programme, ident, was.Mark, newLine)) {
            took.Mark = was.Mark;
            result.History.Replace(replaced, took);
            result.MovedFrom.push_back(oldLine);
            result.Lines.Add(newLine.View());
            ++result.Moved;
            return PickOutcome::Moved;
        }
        if (oldLine.Length() > 0 && IsEntryInList(oldLine, entries)) {
            // Its mark was changed by hand: the user's entry stays as it is.
            ++result.AlreadyInList;
            return PickOutcome::AlreadyInList;
        }
        if (pick.ByRule) {
            ++result.Declined;
            return PickOutcome::Declined;
        }
    } else if (pick.NewOnly && result.History.HasEpisode(took.Title, took.Episode)) {
        return PickOutcome::LeftOut;
    }
    result.Links.Link(TrimRight(ident).View(), took.GuideId);
    if (replaced >= 0) {
        result.History.Replace(replaced, took);
    } else {
        result.History.Add(took);
    }
    return PickOutcome::Added;
}

} // namespace

PickOutcome RepeatOutcome(PickOutcome first) {
    return first == PickOutcome::Skipped ? PickOutcome::Skipped : PickOutcome::AlreadyInList;
}

GuideImport PlanGuidePicks(const Guide& guide, const std::vector<GuidePick>& picks,
                           const ChannelTable& channels, const EntryList& entries,
                           std::vector<PickOutcome>* outcomes, const ImportMemory* memory) {
    GuideImport result;
    if (memory != nullptr) {
        result.Links = memory->Links;
        result.History = memory->History;
    }
    GuideChannelMap map(guide, channels, entries, memory != nullptr ? &memory->Links : nullptr);
    std::optional<MoveFinder> moves;
    if (memory != nullptr && !memory->History.Empty()) {
        moves.emplace(guide, memory->History);
    }
    MetLines met;
    if (outcomes != nullptr) {
        outcomes->clear();
        outcomes->reserve(picks.size());
    }
    const auto tell = [outcomes](PickOutcome outcome) {
        if (outcomes != nullptr) {
            outcomes->push_back(outcome);
        }
    };
    // The line of a pick that was made before: its programme's identifier is known by then.
    const auto lineOf = [&](int at) {
        const GuidePick& pick = picks[static_cast<std::size_t>(at)];
        const GuideProgramme& programme = guide.Programmes[static_cast<std::size_t>(pick.Programme)];
        ShortText line;
        MakeGuideEntry(programme, map.IdentOf(programme.Channel), pick.Mark, line);
        return line;
    };
    // What becomes of the pick at, counted in result.
    const auto plan = [&](std::size_t at) {
        const GuidePick& pick = picks[at];
        const GuideProgramme& programme = guide.Programmes[static_cast<std::size_t>(pick.Programme)];
        ShortText line;
        if (programme.Channel < 0 || !programme.HasStart ||
            !MakeGuideEntry(programme, map.IdentOf(programme.Channel), pick.Mark, line)) {
            ++result.Skipped;
            return PickOutcome::Skipped;
        }
        if (IsEntryInList(line, entries) || !met.Note(line, static_cast<int>(at), lineOf)) {
            if (memory != nullptr) {
                const TakenProgramme took = TakenOf(guide, programme, pick.Mark);
                result.Links.Link(TrimRight(map.IdentOf(programme.Channel)).View(), took.GuideId);
                if (result.History.Find(took) < 0) {
                    result.History.Add(took);
                }
            }
            ++result.AlreadyInList;
            return PickOutcome::AlreadyInList;
        }
        if (memory != nullptr) {
            const PickOutcome outcome = FollowHistory(guide, programme, pick, map, entries, moves, result);
            if (outcome != PickOutcome::Added) {
                return outcome;
            }
        }
        map.Use(programme.Channel);
        result.Lines.Add(line.View());
        ++result.Added;
        return PickOutcome::Added;
    };
    for (std::size_t at = 0; at < picks.size(); ++at) {
        const PickOutcome outcome = plan(at);
        tell(outcome);
        const int repeats = guide.Programmes[static_cast<std::size_t>(picks[at].Programme)].Repeats;
        (RepeatOutcome(outcome) == PickOutcome::Skipped ? result.Skipped : result.AlreadyInList) += repeats;
    }
    // Refused here, before anything is added: a list the next load could not read back is not made.
    const std::size_t saved = entries.SavedSize() + result.Lines.SavedSize();
    if (!ListFits(saved)) {
        throw Failure("Nothing added: " + ListTooLargeReason(saved));
    }
    result.Lines.SortFolded();
    result.NewChannelLines = map.NewChannelLines();
    return result;
}

GuideProgrammeFilter TitleAndChannelFilter(const QStringList& titles, const QStringList& channelIds) {
    // Whether each channel is wanted, worked out once for each.
    std::vector<char> channelWanted;
    // The lambda is mutable because it fills channelWanted as it runs. The answers are kept by
    // channel index, so one filter must serve one guide only.
    return [titles, channelIds, channelWanted](const Guide& guide, const GuideProgramme& programme) mutable {
        if (programme.Channel < 0) {
            if (!channelIds.isEmpty()) {
                return false;
            }
        } else if (!channelIds.isEmpty()) {
            const auto channel = static_cast<std::size_t>(programme.Channel);
            // Fills the gap up to the channel asked for: if the first programme is on channel 5,
            // channels 0 to 5 are tested now and looked up afterwards. Channels appended to the
            // guide later are tested when first needed.
            while (channelWanted.size() <= channel) {
                const std::string& id = guide.Channels[channelWanted.size()].Id;
                channelWanted.push_back(channelIds.contains(
                    QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())), Qt::CaseInsensitive));
            }
            if (channelWanted[channel] == 0) {
                return false;
            }
        }
        if (titles.isEmpty()) {
            return true;
        }
        const QString title =
            QString::fromUtf8(programme.Title.data(), static_cast<qsizetype>(programme.Title.size()));
        return std::any_of(titles.begin(), titles.end(), [&title](const QString& text) {
            return title.contains(text, Qt::CaseInsensitive);
        });
    };
}

std::vector<int> AllGuideProgrammes(const Guide& guide) {
    std::vector<int> all(guide.Programmes.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    return all;
}
