// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From guide programmes to entry lines: local dates and times, the title with its sub-title, the
// channel identifier found or made for each guide channel, and the check against the entries the
// list already holds. The guide window and the command-line import share all of it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/channelident.h"
#include "exchange/xmltvreader.h"
#include "model/channellinks.h"
#include "model/channeltable.h"
#include "model/compactlines.h"
#include "model/entrylist.h"
#include "model/importhistory.h"
#include "support/shorttext.h"

inline constexpr int GuideTitleLimit = 225; // what the entry dialogs' title field holds

// The guide's title text with whitespace collapsed and control characters made blanks.
QString CleanGuideText(std::string_view utf8);
// The same as Windows-1252 bytes without a length limit, "?" for what the code page cannot hold:
// the text itself when it is clean ASCII already (the usual case), else made in buffer.
std::string_view CleanGuideBytes(std::string_view utf8, std::string& buffer);
// The entry title: the title, with " - " and the sub-title when both fit in GuideTitleLimit
// characters, else the title cut to them; Windows-1252 with "?" for what it cannot hold.
ShortText GuideEntryTitle(std::string_view title, std::string_view subTitle);
// The same with " S05E12" after it where it fits in GuideTitleLimit characters.
ShortText GuideEntryTitle(std::string_view title, std::string_view subTitle, std::string_view episode);
// The entry line of a programme on the channel ident; false when its start is unreadable, its stop
// before its start or its title empty.
bool MakeGuideEntry(const GuideProgramme& programme, ShortText ident, char mark, ShortText& line);

// About the bytes the programme's entry line takes in a saved list, CR LF included, without making
// it: the columns and the title's characters (its sub-title aside), so that a reader can bound what
// it keeps by the list it would make.
std::size_t GuideEntrySizeEstimate(const GuideProgramme& programme) noexcept;

// The name a guide channel goes by: its first display name, else its id.
QString GuideChannelName(const GuideChannel& channel);
// Finds or makes the identifier of each guide channel: the one the links name for its id when the
// table has it, else the channel line whose description equals one of its display names (case
// ignored, of a channel not linked to another guide channel), else a new identifier from its name
// (ChannelIdentMaker), clear of every identifier in use, with a new channel line "<ID> <name>".
// Throws Failure when a channel needs a new identifier and every one of the editor's form is in use.
class GuideChannelMap {
public:
    GuideChannelMap(const Guide& guide, const ChannelTable& channels, const EntryList& entries,
                    const ChannelLinks* links = nullptr);
    // The identifier of a guide channel (an index into guide.Channels).
    ShortText IdentOf(int channel);
    // Marks the channel as used by an added entry: a channel line made for it becomes one of
    // NewChannelLines.
    void Use(int channel);
    // The channel lines made for used channels, in the order they were first used.
    const std::vector<ShortText>& NewChannelLines() const { return m_newLines; }

private:
    struct Mapped {
        ShortText Ident;
        ShortText NewLine; // empty when the table already has the channel
        bool Used = false;
    };
    void NoteDescription(ShortText line);

    const Guide& m_guide;
    const ChannelLinks* m_links;
    // The identifiers of the channel lines by their description, case folded, in table order.
    QHash<QString, std::vector<ShortText>> m_descriptions;
    // The channel lines' identifiers by their case-folded form.
    QHash<QString, ShortText> m_tableIdents;
    ChannelIdentMaker m_identMaker;
    std::unordered_map<int, Mapped> m_idents;
    std::vector<ShortText> m_newLines;
};

// True when the list holds the line, its record mark aside.
bool IsEntryInList(ShortText line, const EntryList& entries);

// What the list remembers of earlier imports: the import follows it, and Links and History of the
// plan are what the list remembers after it.
struct ImportMemory {
    const ChannelLinks& Links;
    const ImportHistory& History;
};

// The entry line an import made of a programme the history holds, on the channel ident: its times,
// its title with the episode and its mark; empty when it cannot be made.
ShortText TakenEntryLine(const TakenProgramme& taken, ShortText ident);
// A programme an import took is declined when the list no longer holds the entry made of it (its
// mark aside): the user deleted it, and a watch rule does not take it again.
bool IsDeclined(const TakenProgramme& taken, ShortText ident, const EntryList& entries);
// The declined programmes of the history, in its order, each on the identifier its guide channel is
// linked to; one whose guide channel has no link is not counted.
struct DeclinedProgramme {
    int Taken = 0;  // an index into the history
    ShortText Line; // the entry made of it, as it is restored
};
std::vector<DeclinedProgramme> DeclinedProgrammes(const ImportMemory& memory, const EntryList& entries);

struct GuideImport {
    CompactLines Lines; // the lines to add, in list order
    std::vector<ShortText> NewChannelLines;
    // The entries of programmes the guide moved, replaced by their lines in Lines.
    std::vector<ShortText> MovedFrom;
    int Added = 0;
    int AlreadyInList = 0;
    int Skipped = 0;
    int Moved = 0;
    int Declined = 0; // taken before and deleted from the list since: not taken again by a rule
    ChannelLinks Links;
    ImportHistory History;
};

// The entries for the chosen programmes (indexes into guide.Programmes), chosen by hand: a programme
// deleted from the list since an import took it is added again. Throws Failure "Nothing added: ..."
// (ListTooLargeReason) when the list with them would be too large to be read back.
GuideImport PlanGuideImport(const Guide& guide, const std::vector<int>& programmes,
                            const ChannelTable& channels, const EntryList& entries, char mark,
                            const ImportMemory* memory = nullptr);

// A programme chosen with the record mark its entry gets.
struct GuidePick {
    int Programme = 0; // an index into guide.Programmes
    char Mark = '?';
    bool ByRule = false;  // a programme deleted since an import took it is declined
    bool NewOnly = false; // an episode taken before is left out
};
enum class PickOutcome { Added, AlreadyInList, Skipped, Moved, Declined, LeftOut };
// What became of each of the programmes a reader counted in a picked one (GuideProgramme::Repeats),
// given what became of that one: skipped too when it makes no entry, else already in the list, as a
// programme met again is.
PickOutcome RepeatOutcome(PickOutcome first);
// The same for programmes with marks of their own; outcomes, when given, gets what became of each pick
// (its Repeats aside, which the counts include).
// With memory, a programme of a guide channel, title and episode that an import took before at
// another time of the same day has its entry moved (one the user changed since is left alone).
GuideImport PlanGuidePicks(const Guide& guide, const std::vector<GuidePick>& picks,
                           const ChannelTable& channels, const EntryList& entries,
                           std::vector<PickOutcome>* outcomes = nullptr,
                           const ImportMemory* memory = nullptr);

// The programmes whose title contains one of titles and whose channel id is one of channelIds (case
// ignored; an empty list lets all through), as a filter for the reader.
GuideProgrammeFilter TitleAndChannelFilter(const QStringList& titles, const QStringList& channelIds);
// Every programme of the guide, as the list of chosen ones.
std::vector<int> AllGuideProgrammes(const Guide& guide);
