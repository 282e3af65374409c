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
#include "model/channeltable.h"
#include "model/entrylist.h"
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
// The entry line of a programme on the channel ident; false when its start is unreadable, its stop
// before its start or its title empty.
bool MakeGuideEntry(const GuideProgramme& programme, ShortText ident, char mark, ShortText& line);

// About the bytes the programme's entry line takes in a saved list, CR LF included, without making
// it: the columns and the title's characters (its sub-title aside), so that a reader can bound what
// it keeps by the list it would make.
std::size_t GuideEntrySizeEstimate(const GuideProgramme& programme) noexcept;

// The name a guide channel goes by: its first display name, else its id.
QString GuideChannelName(const GuideChannel& channel);
// Finds or makes the identifier of each guide channel: the channel line whose description equals
// one of its display names (case ignored), else a new identifier from its name (ChannelIdentMaker),
// clear of every identifier in use, with a new channel line "<ID> <name>". Throws Failure when a
// channel needs a new identifier and every one of the editor's form is in use.
class GuideChannelMap {
public:
    GuideChannelMap(const Guide& guide, const ChannelTable& channels, const EntryList& entries);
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
    // The identifier of each channel line's description, case folded; the first line of one wins.
    QHash<QString, ShortText> m_descriptions;
    ChannelIdentMaker m_identMaker;
    std::unordered_map<int, Mapped> m_idents;
    std::vector<ShortText> m_newLines;
};

// True when the list holds the line, its record mark aside.
bool IsEntryInList(ShortText line, const EntryList& entries);

struct GuideImport {
    std::vector<ShortText> Lines; // the lines to add, in list order
    std::vector<ShortText> NewChannelLines;
    int Added = 0;
    int AlreadyInList = 0;
    int Skipped = 0;
};

// The entries for the chosen programmes (indexes into guide.Programmes). Throws Failure "Nothing
// added: ..." (ListTooLargeReason) when the list with them would be too large to be read back.
GuideImport PlanGuideImport(const Guide& guide, const std::vector<int>& programmes,
                            const ChannelTable& channels, const EntryList& entries, char mark);

// A programme chosen with the record mark its entry gets.
struct GuidePick {
    int Programme = 0; // an index into guide.Programmes
    char Mark = '?';
};
enum class PickOutcome { Added, AlreadyInList, Skipped };
// The same for programmes with marks of their own; outcomes, when given, gets what became of each pick.
GuideImport PlanGuidePicks(const Guide& guide, const std::vector<GuidePick>& picks,
                           const ChannelTable& channels, const EntryList& entries,
                           std::vector<PickOutcome>* outcomes = nullptr);

// The programmes whose title contains one of titles and whose channel id is one of channelIds (case
// ignored; an empty list lets all through), as a filter for the reader.
GuideProgrammeFilter TitleAndChannelFilter(const QStringList& titles, const QStringList& channelIds);
// Every programme of the guide, as the list of chosen ones.
std::vector<int> AllGuideProgrammes(const Guide& guide);
