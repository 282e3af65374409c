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

int RunImport(const QString& guideFileName, const QString& dataFileName, const ImportChoice& choice) {
    const std::string guidePath = QFile::encodeName(guideFileName).toStdString();
    const std::string dataPath = QFile::encodeName(dataFileName).toStdString();
    if (!PathFits(dataPath)) {
        PrintError(PathTooLongMessage(dataPath));
        return 1;
    }
    if (!FileLooksLikeDataFile(dataPath)) {
        PrintError(NotADataFileMessage(dataPath));
        return 1;
    }

    // The rules first: a rule that cannot be used stops the run before anything else is read.
    std::optional<WatchRuleMatcher> matcher;
    if (choice.ByRules) {
        try {
            matcher.emplace(ReadWatchRules(WatchRulesPath(dataPath)));
        } catch (const Failure& failure) {
            PrintError(failure.what());
            return 1;
        }
    }

    Guide guide;
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    // Only the programmes asked for are kept while the guide is read, however long it is.
    if (matcher) {
        options.KeepDescriptions = matcher->NeedsDescriptions();
        options.Keep = [&matcher](const Guide& read, const GuideProgramme& programme) {
            return matcher->RuleTaking(programme, read) >= 0;
        };
    } else {
        options.KeepDescriptions = false;
        options.Keep = TitleAndChannelFilter(choice.Titles, choice.Channels);
    }
    try {
        ReadGuideFile(guidePath, options, guide);
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return 1;
    }

    // A data file that does not exist yet is made, as File Open with a new name and Save make it.
    ScheduleDocument document;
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
        return 1;
    }

    WatchRuleImport byRules;
    if (matcher) {
        byRules = PlanWatchRuleImport(guide, *matcher, document.Channels, document.Entries);
    } else {
        byRules.Import = PlanGuideImport(guide, AllGuideProgrammes(guide), document.Channels,
                                         document.Entries, choice.Mark);
    }
    const GuideImport& import = byRules.Import;
    if (import.Added > 0) {
        for (const ShortText& line : import.NewChannelLines) {
            document.Channels.Add(line);
        }
        for (const ShortText& line : import.Lines) {
            document.Entries.Add(line);
        }
        try {
            document.Save(dataFile);
        } catch (const Failure& failure) {
            PrintError(std::string("Unable to save file ") + dataPath + ": " + failure.what());
            return 1;
        }
    }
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
    std::printf("%d added, %d already in the list, %d skipped\n", import.Added, import.AlreadyInList,
                import.Skipped);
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
