// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/importcommand.h"

#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/watchrules.h"
#include "exchange/guideimport.h"
#include "exchange/guidemerge.h"
#include "exchange/watchrulematch.h"
#include "exchange/xmltvreader.h"
#include "model/datafilecheck.h"
#include "model/datafilelock.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

// Adds programmes from a guide file to a data file without a window. The two public functions fill
// an ImportChoice and pass it through RunGuarded to RunImport, which does the work in a fixed
// order: path checks, rules, guide, data file, plan, then one save. The steps before the save
// build their results in memory, so an early return there leaves the data file alone. Expected
// failures are reported where they arise, and other exceptions end in RunGuarded.
void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

// What chooses the programmes: titles and channels with one mark, or the data file's watch rules.
struct ImportChoice {
    QStringList Titles;
    QStringList Channels;
    char Mark = '?';
    bool ByRules = false;
    // The guides, read as one (a channel in two taken from the first); the coverage line printed.
    std::vector<std::string> Guides;
    bool PrintCoverage = false;
    // Guides read already while their fetch was judged, with the rules to use.
    FetchedGuideReading* Read = nullptr;
};

// The data file's path, refused when it is too long or names a file that is not a list of entries.
bool CheckDataPath(const std::string& dataPath) {
    if (!PathFits(dataPath)) {
        PrintError(PathTooLongMessage(dataPath));
        return false;
    }
    if (!FileLooksLikeDataFile(dataPath)) {
        PrintError(NotADataFileMessage(dataPath));
        return false;
    }
    return true;
}

// The rules beside the data file; no rules file, an empty one or a rule that cannot be used stops the
// run, and says why when loud.
bool ReadRules(const std::string& dataPath, std::optional<WatchRuleMatcher>& matcher, bool loud = true) {
    try {
        const std::string rulesPath = WatchRulesPath(dataPath);
        std::vector<WatchRule> rules = ReadWatchRules(rulesPath);
        if (rules.empty()) {
            if (loud) {
                PrintError("no watch rules in " + rulesPath);
            }
            return false;
        }
        matcher.emplace(rules);
    } catch (const Failure& failure) {
        if (loud) {
            PrintError(failure.what());
        }
        return false;
    }
    return true;
}

// The size of the list file now, which what a guide gives may come on top of.
std::size_t ListFileSize(const std::string& dataPath) {
    struct stat info;
    return ::stat(dataPath.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// Reads the guide at path, keeping the programmes the rules take (a kept programme's Class is the rule
// taking it) or those of the titles and channels; counts, when given, sees every programme.
// keptBefore: what the guides read before kept. Throws Failure as the reader.
ChosenGuide ReadChosenGuide(const std::string& path, const std::optional<WatchRuleMatcher>& matcher,
                            const ImportChoice& choice, std::size_t listSize, std::size_t keptBefore,
                            GuideCounts* counts) {
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    GuideProgrammeFilter keep;
    // The rules are matched beside the reader, and the plan takes what they found from each programme.
    std::optional<RulesWhileReading> rules;
    if (matcher) {
        options.KeepDescriptions = matcher->NeedsDescriptions();
        rules.emplace(*matcher);
        rules->Install(options);
        keep = [](const Guide&, const GuideProgramme& programme) { return programme.Class >= 0; };
    } else {
        options.KeepDescriptions = false;
        keep = TitleAndChannelFilter(choice.Titles, choice.Channels);
    }
    // The same programme again makes the same entry: it is counted, not kept again.
    options.MergeRepeats = true;
    // What is kept is bounded by the list it would make: guides whose chosen programmes alone make a
    // list too large to be read back are not read to their end (the list may hold some of them already,
    // so its own size is allowed on top).
    ChosenGuide chosen;
    std::size_t estimated = 0; // the programmes kept so far that KeptSize counts
    const auto estimate = [&chosen, &estimated] {
        for (; estimated < chosen.Read.Programmes.size(); ++estimated) {
            chosen.KeptSize += GuideEntrySizeEstimate(chosen.Read.Programmes[estimated]);
        }
    };
    options.Progress = [&chosen, &estimate, keptBefore, listSize](std::uint64_t, std::uint64_t) {
        estimate();
        const std::size_t kept = keptBefore + chosen.KeptSize;
        return ListFits(kept > listSize ? kept - listSize : 0);
    };
    options.Keep = [&](const Guide& read, const GuideProgramme& programme) {
        if (counts != nullptr) {
            counts->Take(programme);
        }
        if (choice.PrintCoverage) {
            chosen.Ends.Take(read, programme);
        }
        return keep(read, programme);
    };
    chosen.Complete = ReadGuideFile(path, options, chosen.Read);
    estimate();
    if (counts != nullptr) {
        counts->Channels = static_cast<int>(chosen.Read.Channels.size());
    }
    if (rules) {
        chosen.GaveUp = rules->GaveUp();
    }
    return chosen;
}

void AddGiveUps(RuleGiveUps& total, const RuleGiveUps& more) {
    total.resize(std::max(total.size(), more.size()));
    for (std::size_t rule = 0; rule < more.size(); ++rule) {
        total[rule] += more[rule];
    }
}

// The guides, each read or taken as read already while its fetch was judged; gaveUp counts the
// programmes each rule gave up on.
bool ReadChosenProgrammes(const std::string& dataPath, const std::optional<WatchRuleMatcher>& matcher,
                          const ImportChoice& choice, CombinedGuide& combined, RuleGiveUps& gaveUp) {
    const std::size_t listSize = ListFileSize(dataPath);
    std::size_t keptSize = 0;
    gaveUp.assign(matcher ? matcher->Rules().size() : 0, 0);
    for (const std::string& path : choice.Guides) {
        ChosenGuide chosen;
        if (choice.Read != nullptr && choice.Read->Has(path)) {
            chosen = choice.Read->Take(path);
        } else {
            try {
                chosen = ReadChosenGuide(path, matcher, choice, listSize, keptSize, nullptr);
            } catch (const Failure& failure) {
                PrintError(failure.what());
                return false;
            }
        }
        keptSize += chosen.KeptSize;
        if (!chosen.Complete) {
            PrintError("Nothing added: " + ListTooLargeReason(listSize + keptSize));
            return false;
        }
        AddGiveUps(gaveUp, chosen.GaveUp);
        AddGuide(combined, std::move(chosen.Read), chosen.Ends);
    }
    return true;
}

// A data file that does not exist yet is made, as File Open with a new name and Save make it.
bool LoadDocument(const std::string& dataPath, ScheduleDocument& document) {
    const ShortText dataFile(dataPath);
    struct stat info;
    const bool exists = ::stat(dataPath.c_str(), &info) == 0;
    try {
        if (exists) {
            document.Load(dataFile);
        } else if (!ReadChannelFile(dataFile, document.Channels)) {
            document.Channels.Clear();
        }
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return false;
    }
    return true;
}

// Adds what the import takes and saves the files; nothing is written when it takes nothing. The
// import's links and history move into the document.
bool SaveImported(GuideImport& import, const std::string& dataPath, ScheduleDocument& document) {
    if (import.Added == 0 && import.Moved == 0) {
        return true;
    }
    try {
        document.RefuseLosingUnseenLines(true);
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return false;
    }
    if (const std::string cuts = document.CutsWarning(); !cuts.empty()) {
        PrintError(cuts);
    }
    for (const ShortText& line : import.NewChannelLines) {
        document.Channels.Add(line);
    }
    for (const ShortText& line : import.MovedFrom) {
        document.Entries.RemoveAt(document.Entries.Find(line.View()));
    }
    document.Links = std::move(import.Links);
    document.History = std::move(import.History);
    for (const ShortText& line : import.Lines) {
        document.Entries.Add(line);
    }
    try {
        document.Save(ShortText(dataPath));
    } catch (const Failure& failure) {
        PrintError(std::string("Unable to save file ") + dataPath + ": " + failure.what());
        return false;
    }
    return true;
}

// A line for each enabled rule, "0 taken" for one that took nothing, then the totals.
void PrintSummary(const WatchRuleImport& byRules, const std::optional<WatchRuleMatcher>& matcher) {
    for (std::size_t i = 0; i < byRules.Rules.size(); ++i) {
        const WatchRule& rule = matcher->Rule(static_cast<int>(i));
        if (!rule.Enabled) {
            continue;
        }
        const RuleTally& tally = byRules.Rules[i];
        if (tally.Added + tally.AlreadyInList + tally.Skipped == 0) {
            std::printf("%s: 0 taken\n", rule.Name.toUtf8().constData());
            continue;
        }
        std::printf("%s: %d added, %d already in the list", rule.Name.toUtf8().constData(), tally.Added,
                    tally.AlreadyInList);
        if (tally.Skipped > 0) {
            std::printf(", %d skipped", tally.Skipped);
        }
        std::printf("\n");
    }
    const GuideImport& import = byRules.Import;
    std::printf("%d added, ", import.Added);
    if (import.Moved > 0) {
        std::printf("%d moved, ", import.Moved);
    }
    std::printf("%d already in the list, %d skipped", import.AlreadyInList, import.Skipped);
    if (import.Declined > 0) {
        std::printf(", %d declined", import.Declined);
    }
    std::printf("\n");
}

int RunImport(const QString& dataFileName, const ImportChoice& choice) {
    const std::string dataPath = QFile::encodeName(dataFileName).toStdString();
    // The rules first: a rule that cannot be used stops the run before anything else is read.
    std::optional<WatchRuleMatcher> matcher;
    CombinedGuide combined;
    ScheduleDocument document;
    RuleGiveUps gaveUp;
    if (choice.Read != nullptr) {
        matcher.emplace(choice.Read->Matcher().Rules());
    }
    if (!CheckDataPath(dataPath) || (choice.ByRules && !matcher && !ReadRules(dataPath, matcher)) ||
        !ReadChosenProgrammes(dataPath, matcher, choice, combined, gaveUp)) {
        return 1;
    }
    // From before the list is read until its save is renamed: another writer's work is not lost.
    const DataFileLock lock(dataPath);
    if (!LoadDocument(dataPath, document)) {
        return 1;
    }
    const Guide& guide = combined.Whole;
    WatchRuleImport byRules;
    const ImportMemory memory{document.Links, document.History};
    if (matcher) {
        // The whole guide's give-ups, as it was read, and the rule found then for each programme kept.
        byRules = PlanWatchRuleImport(guide, matcher->Rules(), TakersFromClasses(guide, gaveUp),
                                      document.Channels, document.Entries, &memory);
    } else {
        // A run from cron is no choice by hand: what the user deleted from the list stays deleted.
        std::vector<GuidePick> picks;
        for (const int programme : AllGuideProgrammes(guide)) {
            picks.push_back({programme, choice.Mark, true, false});
        }
        byRules.Import = PlanGuidePicks(guide, picks, document.Channels, document.Entries, nullptr, &memory);
    }
    // The guide is let go before the list grows by what it gave: the import holds about what it writes.
    const QString coverage = choice.PrintCoverage ? GuideCoverageLine(CoverageOf(combined)) : QString();
    combined = CombinedGuide();
    if (!SaveImported(byRules.Import, dataPath, document)) {
        return 1;
    }
    if (choice.PrintCoverage) {
        std::printf("%s\n", coverage.toUtf8().constData());
    }
    PrintSummary(byRules, matcher);
    // A rule that gave up is named, and the import took what the other rules took.
    if (matcher) {
        for (const QString& message : RuleGiveUpMessages(matcher->Rules(), gaveUp)) {
            PrintError(message.toStdString());
        }
    }
    return 0;
}

} // namespace

namespace {

int RunGuarded(const QString& dataFileName, const ImportChoice& choice) {
    // Whatever fails (memory, a file system gone), the files stay as they were and the run says so.
    try {
        return RunImport(dataFileName, choice);
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}

} // namespace

int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark) {
    return RunGuarded(
        dataFileName,
        {titles, channels, mark, false, {QFile::encodeName(guideFileName).toStdString()}, false});
}

int RunImportByRules(const QString& guideFileName, const QString& dataFileName) {
    return RunGuarded(dataFileName,
                      {{}, {}, '?', true, {QFile::encodeName(guideFileName).toStdString()}, false});
}

int RunImportByRules(const std::vector<std::string>& guidePaths, const QString& dataFileName,
                     FetchedGuideReading* read) {
    return RunGuarded(
        dataFileName,
        {{}, {}, '?', true, guidePaths, true, read != nullptr && read->Usable() ? read : nullptr});
}

FetchedGuideReading::FetchedGuideReading(const QString& dataFileName)
    : m_dataPath(QFile::encodeName(dataFileName).toStdString()) {
    ReadRules(m_dataPath, m_matcher, false);
}

FetchedGuideReading::~FetchedGuideReading() = default;

bool FetchedGuideReading::Usable() const {
    return m_matcher.has_value();
}

GuideCounts FetchedGuideReading::Read(const std::string& path) {
    m_pending.reset();
    if (!Usable()) {
        return CountGuideFile(path);
    }
    std::size_t keptBefore = 0;
    for (const auto& [cachePath, chosen] : m_read) {
        keptBefore += chosen.KeptSize;
    }
    const ImportChoice choice{{}, {}, '?', true, {}, true};
    GuideCounts counts;
    ChosenGuide chosen =
        ReadChosenGuide(path, m_matcher, choice, ListFileSize(m_dataPath), keptBefore, &counts);
    if (!chosen.Complete) {
        // Stopped short of the end: the counts come from a whole reading, and the import says why it
        // takes nothing when it reads the guide itself.
        return CountGuideFile(path);
    }
    m_pending = std::move(chosen);
    return counts;
}

void FetchedGuideReading::Keep(const std::string& cachePath) {
    if (m_pending) {
        m_read.insert_or_assign(cachePath, std::move(*m_pending));
        m_pending.reset();
    }
}

void FetchedGuideReading::Drop() {
    m_pending.reset();
}

const WatchRuleMatcher& FetchedGuideReading::Matcher() const {
    return *m_matcher;
}

bool FetchedGuideReading::Has(const std::string& cachePath) const {
    return m_read.contains(cachePath);
}

ChosenGuide FetchedGuideReading::Take(const std::string& cachePath) {
    const auto found = m_read.find(cachePath);
    ChosenGuide chosen = std::move(found->second);
    m_read.erase(found);
    return chosen;
}
