// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/watchrulematch.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <thread>

#include "core/cp1252.h"
#include "exchange/boundedregex.h"
#include "exchange/guidetime.h"
#include "model/bulkmemory.h"
#include "model/foldorder.h"
#include "model/textsearch.h"

namespace {

// A byte that is a letter or a digit in Windows-1252: what a phrase of "words" may not touch.
const std::array<bool, 256> WordBytes = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // Converted one byte at a time, so that the search can later test raw bytes without
        // decoding the field.
        const QString text = FromWindows1252(std::string_view(&c, 1));
        table[static_cast<std::size_t>(byte)] = text.size() == 1 && text.at(0).isLetterOrNumber();
    }
    return table;
}();

bool IsWordByte(char c) {
    return WordBytes[static_cast<unsigned char>(c)];
}

// True when the text found at this place in the field does not touch a letter or digit on either side.
bool StandsAsWords(std::string_view field, std::size_t at, std::size_t length) {
    const bool openBefore = at == 0 || !IsWordByte(field[at - 1]);
    const bool openAfter = at + length == field.size() || !IsWordByte(field[at + length]);
    return openBefore && openAfter;
}

// A set of the matcher's texts, one bit each.
class TextSet {
public:
    explicit TextSet(std::size_t count) : m_bits((count + 63) / 64) {}
    void Add(std::size_t text) { m_bits[text / 64] |= std::uint64_t{1} << (text % 64); }
    bool Holds(std::size_t text) const { return (m_bits[text / 64] >> (text % 64)) & 1u; }
    void AddAll(const TextSet& other) {
        for (std::size_t i = 0; i < m_bits.size(); ++i) {
            m_bits[i] |= other.m_bits[i];
        }
    }

private:
    std::vector<std::uint64_t> m_bits;
};

// A guide channel id with letter case folded, as rules compare ids.
std::string FoldedChannelId(std::string_view id) {
    std::string folded(id);
    bool ascii = true;
    for (char& c : folded) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // Starts again from the id as given, since Unicode folding needs the whole text and not the
    // bytes changed so far.
    if (!ascii) {
        folded = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).toCaseFolded().toStdString();
    }
    return folded;
}

// An ASCII text against one already folded by FoldedChannelId.
bool EqualAsciiFolded(std::string_view text, std::string_view folded) {
    // Only text is folded here; a capital left in the second argument would never match.
    return text.size() == folded.size() &&
           std::equal(text.begin(), text.end(), folded.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// The start at or after From and before To; a To at or before From runs past midnight.
bool InWindow(int start, int from, int to) {
    if (from >= 0 && to >= 0) {
        // From 22:00 to 02:00 is 1320 to 120: 1380 and 60 are inside, 600 is not. When both are
        // equal the second form holds for every minute, so the window is the whole day.
        return to > from ? start >= from && start < to : start >= from || start < to;
    }
    // A negative bound is open, so a rule may give only one of the two.
    return (from < 0 || start >= from) && (to < 0 || start < to);
}

// Adds times picks of the outcome to the rule's tally.
void CountOutcome(RuleTally& tally, PickOutcome outcome, int times) {
    switch (outcome) {
    case PickOutcome::Added:
        tally.Added += times;
        break;
    case PickOutcome::AlreadyInList:
        tally.AlreadyInList += times;
        break;
    case PickOutcome::Skipped:
        tally.Skipped += times;
        break;
    case PickOutcome::Moved:
        tally.Moved += times;
        break;
    case PickOutcome::Declined:
        tally.Declined += times;
        break;
    case PickOutcome::LeftOut:
        break;
    }
}

} // namespace

int WatchRuleMatcher::WindowDay(int weekDay, int minute, const Compiled& rule) {
    // After midnight in a window that began the evening before: the day the window began.
    const bool pastMidnight = rule.From >= 0 && rule.To >= 0 && rule.To <= rule.From && minute < rule.To;
    return pastMidnight ? (weekDay + RuleWeekDays - 1) % RuleWeekDays : weekDay;
}

// A programme's texts, each made once and only when a rule asks for it: the guide's text cleaned, its
// Windows-1252 bytes, the three fields together for a regular expression over all of them, and which of
// the matcher's texts the title holds and which any of the fields holds, each found in one pass.
class WatchRuleMatcher::ProgrammeTexts {
public:
    static constexpr int FieldCount = 3; // title, sub-title, description

    ProgrammeTexts(const GuideProgramme& programme, const WatchRuleMatcher& matcher)
        : m_matcher(matcher), m_sources{&programme.Title, &programme.SubTitle, &programme.Desc} {}

    // True when the field, or with allFields any of the three, holds the text (as words where the text
    // is a phrase of words).
    bool Holds(std::size_t text, bool allFields) {
        if (!m_inTitle) {
            m_inTitle.emplace(m_matcher.m_textFinder.TextCount());
            Find(0, *m_inTitle);
        }
        if (!allFields) {
            return m_inTitle->Holds(text);
        }
        if (!m_inAny) {
            m_inAny = m_inTitle;
            for (int field = 1; field < FieldCount; ++field) {
                Find(field, *m_inAny);
            }
        }
        return m_inAny->Holds(text);
    }

    const QString& Text(int field) {
        if (!(m_cleaned & (1u << field))) {
            const std::string& source = *m_sources[field];
            const bool ascii = std::all_of(source.begin(), source.end(),
                                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            // An ASCII text is taken from the cleaned bytes, so that a programme asked for in both
            // forms is cleaned once. Others are cleaned from the source, since Windows-1252 cannot
            // hold every character a regular expression may look for.
            m_texts[field] = ascii ? QString::fromLatin1(Bytes(field)) : CleanGuideText(source);
            m_cleaned |= 1u << field;
        }
        return m_texts[field];
    }
    std::string_view Bytes(int field) {
        // One bit for each field tells whether it is made; an empty result could not tell that, as
        // a field may be empty itself.
        if (!(m_encoded & (1u << field))) {
            m_bytes[field] = CleanGuideBytes(*m_sources[field], m_buffers[field]);
            m_encoded |= 1u << field;
        }
        return m_bytes[field];
    }
    // The fields a line each, so that "^" and "$" of a multi-line expression anchor at each of them.
    const QString& AllText() {
        if (!m_joined) {
            m_all = Text(0) + QLatin1Char('\n') + Text(1) + QLatin1Char('\n') + Text(2);
            m_joined = true;
        }
        return m_all;
    }

private:
    void Find(int field, TextSet& found) {
        const std::string_view bytes = Bytes(field);
        m_matcher.m_textFinder.FindAll(bytes, [&](std::size_t text, std::size_t at) {
            if (!m_matcher.m_wordTexts[text] ||
                StandsAsWords(bytes, at, m_matcher.m_textFinder.Length(text))) {
                found.Add(text);
            }
        });
    }

    const WatchRuleMatcher& m_matcher;
    std::array<const std::string*, FieldCount> m_sources;
    std::array<QString, FieldCount> m_texts;
    std::array<std::string_view, FieldCount> m_bytes;
    std::array<std::string, FieldCount> m_buffers;
    QString m_all;
    std::optional<TextSet> m_inTitle;
    std::optional<TextSet> m_inAny;
    unsigned m_cleaned = 0;
    unsigned m_encoded = 0;
    bool m_joined = false;
};

WatchRuleMatcher::WatchRuleMatcher(const std::vector<WatchRule>& rules)
    : m_list(rules), m_textFinder(std::vector<std::string>()) {
    if (const QString problem = WatchRulesProblem(rules); !problem.isEmpty()) {
        throw WatchRuleError(problem.toStdString());
    }
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const WatchRule& rule = rules[i];
        if (!rule.Enabled) {
            continue;
        }
        const QString text = rule.Title.simplified();
        const std::string bytes = Windows1252Bytes(text);
        const bool found = rule.Match == RuleMatch::Contains || rule.Match == RuleMatch::Words;
        if (found) {
            // Only as much of it as Find text looks for.
            texts.push_back(bytes.substr(0, TextFinder::LongestText));
            m_wordTexts.push_back(rule.Match == RuleMatch::Words);
        }
        Compiled compiled{static_cast<int>(i),
                          rule.Match,
                          rule.Where == RuleWhere::All,
                          found ? texts.size() - 1 : 0,
                          rule.Match == RuleMatch::Exact ? bytes : std::string(),
                          {},
                          {},
                          rule.Days,
                          RuleClockMinutes(rule.From).value_or(-1),
                          RuleClockMinutes(rule.To).value_or(-1),
                          rule.NewOnly};
        if (rule.Match == RuleMatch::Regex) {
            compiled.Regex = BoundedRegex(rule.Title, QRegularExpression::CaseInsensitiveOption |
                                                          QRegularExpression::MultilineOption);
        }
        for (const QString& id : rule.Channels) {
            compiled.Channels.push_back(FoldedChannelId(id.toStdString()));
        }
        m_needsDescriptions = m_needsDescriptions || compiled.AllFields;
        m_needsLocalTime = m_needsLocalTime || compiled.Days != 0 || compiled.From >= 0 || compiled.To >= 0;
        m_needsChannel = m_needsChannel || !compiled.Channels.empty();
        m_rules.push_back(std::move(compiled));
    }
    m_textFinder = MultiTextFinder(texts);
}

bool WatchRuleMatcher::TakesText(const Compiled& rule, ProgrammeTexts& texts, RuleGiveUps* gaveUp) {
    const int fields = rule.AllFields ? ProgrammeTexts::FieldCount : 1;
    switch (rule.Match) {
    case RuleMatch::Regex:
        switch (MatchBounded(rule.Regex, rule.AllFields ? texts.AllText() : texts.Text(0))) {
        case BoundedMatch::Match:
            return true;
        case BoundedMatch::NoMatch:
            return false;
        case BoundedMatch::GaveUp:
            if (gaveUp != nullptr) {
                ++(*gaveUp)[static_cast<std::size_t>(rule.Index)];
            }
            return false;
        }
        return false;
    case RuleMatch::Exact:
        for (int field = 0; field < fields; ++field) {
            if (EqualFolded(texts.Bytes(field), rule.Exact)) {
                return true;
            }
        }
        return false;
    case RuleMatch::Words:
    case RuleMatch::Contains:
        break;
    }
    return texts.Holds(rule.Text, rule.AllFields);
}

int WatchRuleMatcher::RuleTaking(const GuideProgramme& programme, std::string_view channelId,
                                 RuleGiveUps* gaveUp) const {
    if (gaveUp != nullptr && gaveUp->size() < m_list.size()) {
        gaveUp->resize(m_list.size());
    }
    // Ids are plain ASCII as a rule, folded on the fly; others are folded once here.
    const bool asciiId = std::all_of(channelId.begin(), channelId.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string foldedId = m_needsChannel && !asciiId ? FoldedChannelId(channelId) : std::string();
    const auto onChannel = [&](const std::string& wanted) {
        return asciiId ? EqualAsciiFolded(channelId, wanted) : foldedId == wanted;
    };
    int weekDay = -1; // 0 Monday .. 6 Sunday
    int minute = -1;
    if (m_needsLocalTime && programme.HasStart) {
        std::int64_t day = 0;
        LocalDayAndMinute(programme.Start, day, minute);
        weekDay = QDate::fromJulianDay(day).dayOfWeek() - 1;
    }
    ProgrammeTexts texts(programme, *this);
    for (const Compiled& rule : m_rules) {
        if (rule.NewOnly && programme.PreviouslyShown) {
            continue;
        }
        if (!rule.Channels.empty() && std::none_of(rule.Channels.begin(), rule.Channels.end(), onChannel)) {
            continue;
        }
        if (rule.Days != 0 && (weekDay < 0 || (rule.Days & (1u << WindowDay(weekDay, minute, rule))) == 0)) {
            continue;
        }
        if ((rule.From >= 0 || rule.To >= 0) && (minute < 0 || !InWindow(minute, rule.From, rule.To))) {
            continue;
        }
        if (TakesText(rule, texts, gaveUp)) {
            return rule.Index;
        }
    }
    return -1;
}

int WatchRuleMatcher::RuleTaking(const GuideProgramme& programme, const Guide& guide,
                                 RuleGiveUps* gaveUp) const {
    const std::string_view id =
        programme.Channel >= 0 && programme.Channel < static_cast<int>(guide.Channels.size())
            ? std::string_view(guide.Channels[static_cast<std::size_t>(programme.Channel)].Id)
            : std::string_view();
    return RuleTaking(programme, id, gaveUp);
}

RuleTakers RulesTakingProgrammes(const Guide& guide, const WatchRuleMatcher& matcher,
                                 const std::atomic<bool>* cancel) {
    constexpr std::size_t MinimumPerThread = 20000;
    const std::size_t count = guide.Programmes.size();
    std::vector<int> rules(count, -1);
    const std::size_t threads = std::max<std::size_t>(1, std::min(BulkThreads(), count / MinimumPerThread));
    std::vector<RuleGiveUps> gaveUp(threads, RuleGiveUps(matcher.Rules().size()));
    const auto match = [&guide, &rules, &gaveUp, cancel, count, threads](const WatchRuleMatcher& rulesToUse,
                                                                         std::size_t part) {
        for (std::size_t i = count * part / threads; i < count * (part + 1) / threads; ++i) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                return;
            }
            rules[i] = rulesToUse.RuleTaking(guide.Programmes[i], guide, &gaveUp[part]);
        }
    };
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < threads; ++part) {
        helpers.emplace_back([&, part] {
            try {
                match(WatchRuleMatcher(matcher.Rules()), part);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        });
    }
    try {
        match(matcher, 0);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    RuleTakers found{std::move(rules), std::move(gaveUp[0])};
    for (std::size_t part = 1; part < threads; ++part) {
        for (std::size_t rule = 0; rule < found.GaveUp.size(); ++rule) {
            found.GaveUp[rule] += gaveUp[part][rule];
        }
    }
    return found;
}

RulesWhileReading::RulesWhileReading(const WatchRuleMatcher& matcher) {
    // The reader's own thread parses: the others match, one fewer than share a bulk load, at least one.
    const std::size_t threads = std::max<std::size_t>(1, BulkThreads() - 1);
    for (std::size_t thread = 0; thread < threads; ++thread) {
        m_matchers.push_back(std::make_unique<WatchRuleMatcher>(matcher.Rules()));
        m_gaveUp.emplace_back(matcher.Rules().size());
    }
}

void RulesWhileReading::Install(GuideReadOptions& options) {
    options.ClassifyThreads = static_cast<int>(m_matchers.size());
    options.Classify = [this](const GuideProgramme& programme, std::string_view channelId, int thread) {
        const auto at = static_cast<std::size_t>(thread);
        return m_matchers[at]->RuleTaking(programme, channelId, &m_gaveUp[at]);
    };
}

RuleGiveUps RulesWhileReading::GaveUp() const {
    RuleGiveUps total(m_gaveUp.front().size());
    for (const RuleGiveUps& counts : m_gaveUp) {
        for (std::size_t rule = 0; rule < total.size(); ++rule) {
            total[rule] += counts[rule];
        }
    }
    return total;
}

RuleTakers TakersFromClasses(const Guide& guide, const RuleGiveUps& gaveUp) {
    RuleTakers found{std::vector<int>(guide.Programmes.size()), gaveUp};
    std::transform(guide.Programmes.begin(), guide.Programmes.end(), found.Takers.begin(),
                   [](const GuideProgramme& programme) { return programme.Class; });
    return found;
}

WatchRuleImport PlanWatchRuleImport(const Guide& guide, const WatchRuleMatcher& matcher,
                                    const ChannelTable& channels, const EntryList& entries,
                                    const ImportMemory* memory) {
    return PlanWatchRuleImport(guide, matcher.Rules(), RulesTakingProgrammes(guide, matcher), channels,
                               entries, memory);
}

WatchRuleImport PlanWatchRuleImport(const Guide& guide, const std::vector<WatchRule>& rules,
                                    const RuleTakers& takers, const ChannelTable& channels,
                                    const EntryList& entries, const ImportMemory* memory) {
    WatchRuleImport result;
    result.Rules.resize(rules.size());
    for (std::size_t rule = 0; rule < rules.size() && rule < takers.GaveUp.size(); ++rule) {
        result.Rules[rule].GaveUp = takers.GaveUp[rule];
    }
    std::vector<GuidePick> picks;
    std::vector<int> pickRules;
    for (std::size_t i = 0; i < guide.Programmes.size() && i < takers.Takers.size(); ++i) {
        const int rule = takers.Takers[i];
        if (rule >= 0) {
            const WatchRule& taking = rules[static_cast<std::size_t>(rule)];
            picks.push_back({static_cast<int>(i), taking.Mark, true, taking.NewOnly});
            pickRules.push_back(rule);
        }
    }
    std::vector<PickOutcome> outcomes;
    result.Import = PlanGuidePicks(guide, picks, channels, entries, &outcomes, memory);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        RuleTally& tally = result.Rules[static_cast<std::size_t>(pickRules[i])];
        CountOutcome(tally, outcomes[i], 1);
        CountOutcome(tally, RepeatOutcome(outcomes[i]),
                     guide.Programmes[static_cast<std::size_t>(picks[i].Programme)].Repeats);
    }
    return result;
}

QStringList RuleGiveUpMessages(const std::vector<WatchRule>& rules, const RuleGiveUps& gaveUp) {
    QStringList messages;
    for (std::size_t rule = 0; rule < rules.size() && rule < gaveUp.size(); ++rule) {
        const int count = gaveUp[rule];
        if (count == 0) {
            continue;
        }
        // Thousands grouped as the message is written, whatever the locale: it goes to logs as well.
        QString number = QString::number(count);
        for (qsizetype at = number.size() - 3; at > 0; at -= 3) {
            number.insert(at, QLatin1Char(','));
        }
        messages.append(QStringLiteral("Rule '") + rules[rule].Name + QStringLiteral("' gave up on ") +
                        number + (count == 1 ? QStringLiteral(" programme") : QStringLiteral(" programmes")) +
                        QStringLiteral(" (too complex)"));
    }
    return messages;
}

WatchRule RuleFromProgramme(const GuideProgramme& programme, const Guide& guide, char mark) {
    WatchRule rule;
    // Cleaned as the matcher cleans a programme's title, so that the exact comparison finds it
    // again.
    rule.Title = CleanGuideText(programme.Title);
    rule.Name = rule.Title;
    rule.Match = RuleMatch::Exact;
    // Without a known channel the rule names none, and so takes the title on all channels.
    if (programme.Channel >= 0 && programme.Channel < static_cast<int>(guide.Channels.size())) {
        rule.Channels.append(
            QString::fromStdString(guide.Channels[static_cast<std::size_t>(programme.Channel)].Id));
    }
    if (programme.HasStart) {
        std::int64_t day = 0;
        int minute = 0;
        LocalDayAndMinute(programme.Start, day, minute);
        const int hour = minute / 60;
        // A start at 20:45 gives 20:00 to 21:00. At 23:10 the end wraps to 00:00, which is not
        // after 23:00, so InWindow reads the window as running to midnight.
        rule.From = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        rule.To = QStringLiteral("%1:00").arg((hour + 1) % 24, 2, 10, QLatin1Char('0'));
    }
    rule.Mark = mark;
    return rule;
}
