// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which watch rule takes a guide programme, and the entries the enabled rules add to a list. Texts are
// compared as the entry title will hold them (Windows-1252, blanks collapsed) with letter case ignored
// as Find text ignores it, the texts of all "contains" and "words" rules found in one pass over each
// field; regular expressions see the guide's own text, are compiled once and have a bound on their work.

#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/watchrules.h"
#include "exchange/guideimport.h"
#include "exchange/multitextfinder.h"
#include "exchange/xmltvreader.h"

// By index in the rule list: on how many programmes the rule's regular expression gave up, its bound
// reached before it could tell whether it matches.
using RuleGiveUps = std::vector<int>;

class WatchRuleMatcher {
public:
    // The enabled rules of the list. Throws WatchRuleError naming the first one that cannot be used.
    explicit WatchRuleMatcher(const std::vector<WatchRule>& rules);

    // The index in the list of the first enabled rule that takes the programme, or -1. channelId is
    // the guide's id of the programme's channel. A rule that gives up does not take it, and is counted
    // in gaveUp when given.
    int RuleTaking(const GuideProgramme& programme, std::string_view channelId,
                   RuleGiveUps* gaveUp = nullptr) const;
    // The same with the channel id looked up in the guide.
    int RuleTaking(const GuideProgramme& programme, const Guide& guide, RuleGiveUps* gaveUp = nullptr) const;
    // True when a rule looks into sub-titles and descriptions, so that the guide is read with them.
    bool NeedsDescriptions() const noexcept { return m_needsDescriptions; }
    const WatchRule& Rule(int index) const { return m_list[static_cast<std::size_t>(index)]; }
    int RuleCount() const noexcept { return static_cast<int>(m_list.size()); }
    const std::vector<WatchRule>& Rules() const noexcept { return m_list; }

private:
    struct Compiled {
        int Index = 0;
        RuleMatch Match = RuleMatch::Contains;
        bool AllFields = false;
        std::size_t Text = 0; // contains and words: the text's index in m_texts
        std::string Exact;    // exact: the text, Windows-1252, blanks collapsed
        QRegularExpression Regex;
        std::vector<std::string> Channels; // case-folded
        std::uint8_t Days = 0;
        int From = -1; // minutes after midnight; -1: none
        int To = -1;
        bool NewOnly = false;
    };
    class ProgrammeTexts;
    static bool TakesText(const Compiled& rule, ProgrammeTexts& texts, RuleGiveUps* gaveUp);
    // The week day (0 Monday) a programme starting at minute of weekDay counts for in the rule's Days.
    static int WindowDay(int weekDay, int minute, const Compiled& rule);

    std::vector<WatchRule> m_list;
    std::vector<Compiled> m_rules; // the enabled ones, in order
    // The texts of the contains and words rules, Windows-1252, and for each whether it is a phrase of words.
    MultiTextFinder m_textFinder;
    std::vector<bool> m_wordTexts;
    bool m_needsDescriptions = false;
    bool m_needsLocalTime = false;
    bool m_needsChannel = false;
};

struct RuleTally {
    int Added = 0;
    int AlreadyInList = 0;
    int Skipped = 0;
    int Moved = 0;
    int Declined = 0;
    int GaveUp = 0; // programmes on which its regular expression gave up
};

struct WatchRuleImport {
    GuideImport Import;
    std::vector<RuleTally> Rules; // by index in the rule list
};

// What the rules take of a guide.
struct RuleTakers {
    std::vector<int> Takers; // by programme: the index of the rule taking it, -1 none
    RuleGiveUps GaveUp;      // by rule
};

// The rule that takes each programme of the guide, the work shared by a few threads for a big guide,
// each with rules compiled of its own. cancel, when given, ends the work early once it is set; what
// was found is then incomplete.
RuleTakers RulesTakingProgrammes(const Guide& guide, const WatchRuleMatcher& matcher,
                                 const std::atomic<bool>* cancel = nullptr);

// Finds the rule taking each programme while a guide is read, in the reader's worker threads, each with
// rules compiled of its own: a programme's Class is then the index of the rule taking it, -1 none.
class RulesWhileReading {
public:
    explicit RulesWhileReading(const WatchRuleMatcher& matcher);
    // Sets the options' Classify, which refers to this object: it must outlive the reads.
    void Install(GuideReadOptions& options);
    // On how many programmes each rule gave up, over all the reads.
    RuleGiveUps GaveUp() const;

private:
    std::vector<std::unique_ptr<WatchRuleMatcher>> m_matchers; // a thread's own
    std::vector<RuleGiveUps> m_gaveUp;                         // by thread
};
// What the rules took of a guide read with RulesWhileReading, from its programmes' Class.
RuleTakers TakersFromClasses(const Guide& guide, const RuleGiveUps& gaveUp);

// The entries the enabled rules add: each programme once, with the mark of the first rule taking it.
// With memory, programmes moved are followed and programmes deleted since are declined.
WatchRuleImport PlanWatchRuleImport(const Guide& guide, const WatchRuleMatcher& matcher,
                                    const ChannelTable& channels, const EntryList& entries,
                                    const ImportMemory* memory = nullptr);
// The same with what the rules (the matcher's list) were found to take.
WatchRuleImport PlanWatchRuleImport(const Guide& guide, const std::vector<WatchRule>& rules,
                                    const RuleTakers& takers, const ChannelTable& channels,
                                    const EntryList& entries, const ImportMemory* memory = nullptr);

// "Rule 'Bomb' gave up on 2,998 programmes (too complex)", for each rule that gave up, in list order.
QStringList RuleGiveUpMessages(const std::vector<WatchRule>& rules, const RuleGiveUps& gaveUp);

// A rule that takes the programme again: its title exactly, on its channel, starting in the same hour,
// with the mark given; named after the title.
WatchRule RuleFromProgramme(const GuideProgramme& programme, const Guide& guide, char mark);
