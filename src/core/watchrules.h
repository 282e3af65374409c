// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watch rules: saved guide searches kept beside the data file in "<name>.zvr", one profile section a
// rule, in the order they apply. This unit reads, checks and writes them; matching them against a
// guide is the exchange layer's.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/fileidentity.h"
#include "support/failure.h"

enum class RuleMatch { Contains, Words, Exact, Regex };
enum class RuleWhere { Title, All };

inline constexpr int RuleWeekDays = 7; // Mon .. Sun

struct WatchRule {
    QString Name;  // the section name
    QString Title; // the text searched
    RuleMatch Match = RuleMatch::Contains;
    RuleWhere Where = RuleWhere::Title;
    QStringList Channels;  // guide channel ids; empty: every channel
    std::uint8_t Days = 0; // bit 0 Monday .. bit 6 Sunday; none: every day
    QString From;          // "hh:mm" of the local start, or empty
    QString To;
    bool NewOnly = false;
    char Mark = '?';
    bool Enabled = true;
    // Keys this program does not know (and later repeats of known keys), as the file had them, and
    // known keys whose value could not be read, with that value: both are written back as they are.
    std::vector<std::pair<QString, QString>> OtherKeys;
    std::vector<std::pair<QString, QString>> UnreadValues;

    friend bool operator==(const WatchRule&, const WatchRule&) = default;
};

// "Rule '<name>': <reason>".
class WatchRuleError : public Failure {
public:
    using Failure::Failure;
};

// "week.zvd" -> "week.zvr": the data file's path with its extension replaced (or added).
std::string WatchRulesPath(const std::string& dataFile);

// The rules of the file in file order; a missing file has none. A value that cannot be read leaves
// its field at the default and is kept in UnreadValues, which WatchRuleProblem names. Throws Failure
// when the file cannot be read.
std::vector<WatchRule> ReadWatchRules(const std::string& path);
// Replaces the file atomically; written, when given, gets the new file's identity. Throws Failure,
// the old file then untouched; a name or value that cannot be written is named in the message.
void WriteWatchRules(const std::string& path, const std::vector<WatchRule>& rules,
                     FileIdentity* written = nullptr);

// Why the rule cannot be used ("Rule 'Broken': the regular expression is not valid: missing closing
// parenthesis at 7"), or empty when it can. A field is named by its key in the file ("the Title is
// empty"), or by what fieldName answers for the key (an editor's label: "the Text is empty").
QString WatchRuleProblem(const WatchRule& rule, QString (*fieldName)(const QString& key) = nullptr);
// The first problem of an enabled rule, or empty.
QString WatchRulesProblem(const std::vector<WatchRule>& rules);
// Why a name cannot be a rule's name (empty, blanks around it, "]" or a line break), or empty.
QString RuleNameProblem(const QString& name);

// The guide channel ids of a text that holds them separated by commas or blanks, in order.
QStringList RuleChannelIds(const QString& text);

// The minutes after midnight of a "hh:mm" clock time (00:00 .. 24:00); nothing for another text.
std::optional<int> RuleClockMinutes(const QString& text);
// "Mon,Tue,Sun" and back; the day names are "Mon" .. "Sun".
QString RuleDaysText(std::uint8_t days);
QString RuleDayName(int day);
QString RuleMatchText(RuleMatch match);
