// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/importcommand.h"

#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "core/watchrules.h"
#include "exchange/guideimport.h"
#include "exchange/watchrulematch.h"
#include "exchange/xmltvreader.h"
#include "model/datafilecheck.h"
#include "model/datafilelock.h"
#include "model/scheduledocument.h"
#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

// What chooses the programmes: titles and channels with one mark, or the data file's watch rules.
struct ImportChoice {
    QStringList Titles;
    QStringList Channels;
    char Mark = '?';
    bool ByRules = false;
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

// The rules beside the data file; a rule that cannot be used stops the run.
bool ReadRules(const std::string& dataPath, std::optional<WatchRuleMatcher>& matcher) {
    try {
        matcher.emplace(ReadWatchRules(WatchRulesPath(dataPath)));
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return false;
    }
    return true;
}

// The guide, keeping only the programmes asked for while it is read, however long it is.
bool ReadChosenProgrammes(const std::string& guidePath, const std::string& dataPath,
                          const std::optional<WatchRuleMatcher>& matcher, const ImportChoice& choice, Guide& guide) {
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    if (matcher) {
        options.KeepDescriptions = matcher->NeedsDescriptions();
        options.Keep = [&matcher](const Guide& read, const GuideProgramme& programme) {
            return matcher->RuleTaking(programme, read) >= 0;
        };
    } else {
        options.KeepDescriptions = false;
        options.Keep = TitleAndChannelFilter(choice.Titles, choice.Channels);
    }
    // What is kept is bounded by the list it would make: a guide whose chosen programmes alone make a
    // list too large to be read back is not read to its end (the list may hold some of them already,
    // so its own size is allowed on top).
    struct stat info;
    const std::size_t listSize =
        ::stat(dataPath.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::size_t keptSize = 0;
    options.Keep = [&keptSize, keep = std::move(options.Keep)](const Guide& read,
                                                               const GuideProgramme& programme) {
        if (!keep(read, programme)) {
            return false;
        }
        keptSize += GuideEntrySizeEstimate(programme);
        return true;
    };
    options.Progress = [&keptSize, listSize](std::uint64_t, std::uint64_t) {
        return ListFits(keptSize > listSize ? keptSize - listSize : 0);
    };
    try {
        if (!ReadGuideFile(guidePath, options, guide)) {
            PrintError("Nothing added: " + ListTooLargeReason(listSize + keptSize));
            return false;
        }
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return false;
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

// Adds what the import takes and saves the files; nothing is written when it takes nothing.
bool SaveImported(const GuideImport& import, const std::string& dataPath, ScheduleDocument& document) {
    if (import.Added == 0) {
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

// A line for each rule that took something, then the totals.
void PrintSummary(const WatchRuleImport& byRules, const std::optional<WatchRuleMatcher>& matcher) {
    for (std::size_t i = 0; i < byRules.Rules.size(); ++i) {
        const RuleTally& tally = byRules.Rules[i];
        if (tally.Added + tally.AlreadyInList + tally.Skipped == 0) {
            continue;
        }
        std::printf("%s: %d added, %d already in the list",
                    matcher->Rule(static_cast<int>(i)).Name.toUtf8().constData(), tally.Added,
                    tally.AlreadyInList);
        if (tally.Skipped > 0) {
            std::printf(", %d skipped", tally.Skipped);
        }
        std::printf("\n");
    }
    const GuideImport& import = byRules.Import;
    std::printf("%d added, %d already in the list, %d skipped\n", import.Added, import.AlreadyInList,
                import.Skipped);
}

int RunImport(const QString& guideFileName, const QString& dataFileName, const ImportChoice& choice) {
    const std::string guidePath = QFile::encodeName(guideFileName).toStdString();
    const std::string dataPath = QFile::encodeName(dataFileName).toStdString();
    // The rules first: a rule that cannot be used stops the run before anything else is read.
    std::optional<WatchRuleMatcher> matcher;
    Guide guide;
    ScheduleDocument document;
    if (!CheckDataPath(dataPath) || (choice.ByRules && !ReadRules(dataPath, matcher)) ||
        !ReadChosenProgrammes(guidePath, dataPath, matcher, choice, guide)) {
        return 1;
    }
    // From before the list is read until its save is renamed: another writer's work is not lost.
    const DataFileLock lock(dataPath);
    if (!LoadDocument(dataPath, document)) {
        return 1;
    }
    WatchRuleImport byRules;
    if (matcher) {
        byRules = PlanWatchRuleImport(guide, *matcher, document.Channels, document.Entries);
    } else {
        byRules.Import = PlanGuideImport(guide, AllGuideProgrammes(guide), document.Channels,
                                         document.Entries, choice.Mark);
    }
    if (!SaveImported(byRules.Import, dataPath, document)) {
        return 1;
    }
    PrintSummary(byRules, matcher);
    return 0;
}

} // namespace

namespace {

int RunGuarded(const QString& guideFileName, const QString& dataFileName, const ImportChoice& choice) {
    // Whatever fails (memory, a file system gone), the files stay as they were and the run says so.
    try {
        return RunImport(guideFileName, dataFileName, choice);
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}

} // namespace

int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark) {
    return RunGuarded(guideFileName, dataFileName, {titles, channels, mark, false});
}

int RunImportByRules(const QString& guideFileName, const QString& dataFileName) {
    return RunGuarded(guideFileName, dataFileName, {{}, {}, '?', true});
}
