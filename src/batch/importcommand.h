// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd
// zorv --import-xmltv GUIDE --rules FILE.zvd

#include <QString>
#include <QStringList>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exchange/guidecache.h"
#include "exchange/guidemerge.h"
#include "exchange/watchrulematch.h"

// Adds the guide's programmes whose title contains one of titles and whose channel id is one of
// channels (all when empty) to the data file with the record mark. Returns the exit status.
int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark);
// Adds what the enabled watch rules of the data file's rules file take, each programme with the mark of
// the first rule taking it, and prints a line for each rule that took something. A rule that cannot be
// used is named and nothing is written. Returns the exit status.
int RunImportByRules(const QString& guideFileName, const QString& dataFileName);

// One guide as the import reads it: the programmes asked for alone, however long the guide is.
struct ChosenGuide {
    Guide Read;
    GuideEnds Ends;
    RuleGiveUps GaveUp;       // on how many programmes each rule gave up
    std::size_t KeptSize = 0; // the estimated size in the list of what was kept
    bool Complete = false;    // false: stopped, as what it kept would make the list too large
};

// Reads fetched guides as the import by the data file's rules reads them, counting them at the same
// time, so that an update reads each guide it fetched once: for the counts that judge the fetch and
// for what the rules take. A guide whose fetch was refused, or that was not fetched anew, is read by
// the import as before.
class FetchedGuideReading {
public:
    // Without rules that can be used, Usable is false: the import then reads the rules and says why.
    explicit FetchedGuideReading(const QString& dataFileName);
    FetchedGuideReading(const FetchedGuideReading&) = delete;
    FetchedGuideReading& operator=(const FetchedGuideReading&) = delete;
    ~FetchedGuideReading();

    bool Usable() const;
    // The counts of the fetched guide at path, what it read held until Keep or Drop. Throws Failure
    // as CountGuideFile does.
    GuideCounts Read(const std::string& path);
    // What the last Read read is the guide now cached at cachePath.
    void Keep(const std::string& cachePath);
    // What the last Read read is let go: the fetch was refused.
    void Drop();

    const WatchRuleMatcher& Matcher() const;
    bool Has(const std::string& cachePath) const;
    ChosenGuide Take(const std::string& cachePath);

private:
    std::string m_dataPath;
    std::optional<WatchRuleMatcher> m_matcher;
    std::optional<ChosenGuide> m_pending;
    std::map<std::string, ChosenGuide> m_read; // by cache path
};

// The same over several guides read as one (a channel named by two taken from the first), printing
// the guide's coverage line before the rules' lines. read: guides read already, with their rules.
int RunImportByRules(const std::vector<std::string>& guidePaths, const QString& dataFileName,
                     FetchedGuideReading* read = nullptr);
