// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/watchrules.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "core/profilefile.h"
#include "model/sidefiles.h"
#include "model/textlistfile.h"

namespace {

// Index 0 is Monday, matching bit 0 of WatchRule::Days. ReadDays and RuleDayName both index this
// table, so reordering it would change the meaning of the day bits.
const std::array<const char*, RuleWeekDays> DayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Position equals the RuleMatch value: ReadMatch casts the index to the enum and RuleMatchText
// casts back, so a new match kind must take the same place in both.
const std::array<const char*, 4> MatchNames = {"contains", "words", "exact", "regex"};

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Compares without regard to letter case. It serves both key names and the words used as values,
// so "title=" finds Title and "REGEX" reads as regex.
bool Same(const QString& value, const char* name) {
    return value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Each reader sets its field from a value that is not empty (an empty value keeps the default) and
// answers why it cannot, or nothing.
QString ReadMatch(WatchRule& rule, const QString& value) {
    for (std::size_t i = 0; i < MatchNames.size(); ++i) {
        if (Same(value, MatchNames[i])) {
            rule.Match = static_cast<RuleMatch>(i);
            return {};
        }
    }
    return QStringLiteral("Match ") + Quoted(value) +
           QStringLiteral(" is not contains, words, exact or regex");
}

QString ReadWhere(WatchRule& rule, const QString& value) {
    if (Same(value, "title") || Same(value, "all")) {
        rule.Where = Same(value, "all") ? RuleWhere::All : RuleWhere::Title;
        return {};
    }
    return QStringLiteral("Where ") + Quoted(value) + QStringLiteral(" is not title or all");
}

QString ReadChannels(WatchRule& rule, const QString& value) {
    rule.Channels = RuleChannelIds(value);
    return {};
}

// Builds the day mask from comma-separated names: "Mon,Tue,Sun" gives 1 | 2 | 64 = 67. Blank items
// are passed over, repeated days set the same bit again, and one unknown name refuses the whole
// value.
QString ReadDays(WatchRule& rule, const QString& value) {
    std::uint8_t days = 0;
    for (const QString& item : value.split(QLatin1Char(','))) {
        const QString day = item.trimmed();
        if (day.isEmpty()) {
            continue;
        }
        int found = -1;
        for (int i = 0; i < RuleWeekDays; ++i) {
            if (Same(day, DayNames[static_cast<std::size_t>(i)])) {
                found = i;
            }
        }
        if (found < 0) {
            return QStringLiteral("the day ") + Quoted(day) +
                   QStringLiteral(" is not Mon, Tue, Wed, Thu, Fri, Sat or Sun");
        }
        days = static_cast<std::uint8_t>(days | (1u << found));
    }
    // Assigned only after every item was recognised, so a refused list leaves the rule's days as
    // they were rather than half filled.
    rule.Days = days;
    return {};
}

// Shared by the NewOnly and Enabled rows; key only names the setting in the message. Just "0" and
// "1" are accepted, and any other text leaves flag unchanged.
QString ReadFlag(bool& flag, const char* key, const QString& value) {
    if (value == QLatin1String("0") || value == QLatin1String("1")) {
        flag = value == QLatin1String("1");
        return {};
    }
    return QLatin1String(key) + QLatin1Char(' ') + Quoted(value) + QStringLiteral(" is not 1 or 0");
}

QString ReadMark(WatchRule& rule, const QString& value) {
    if (value == QLatin1String("+") || value == QLatin1String("-") || value == QLatin1String("?")) {
        // The comparison above has made sure that value is exactly one character, so at(0) exists
        // and fits in a char.
        rule.Mark = value.at(0).toLatin1();
        return {};
    }
    return QStringLiteral("Mark ") + Quoted(value) + QStringLiteral(" is not +, - or ?");
}

QString FlagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The keys this program knows, in the order it writes them.
struct KnownKey {
    // The spelling used when the key is written from its field; lookups ignore letter case.
    const char* Name;
    // Returns the reason for a refusal, or an empty string once the field is set.
    QString (*Read)(WatchRule& rule, const QString& value);
    QString (*Write)(const WatchRule& rule);
};

// The order of the rows is the order of the lines in the file and, through the sort in
// RuleOfSection, the order in which WatchRuleProblem reports unreadable values. A new setting
// needs one row here with its reader and its writer.
const std::array<KnownKey, 10> KnownKeys = {{
    {"Title",
     [](WatchRule& rule, const QString& value) {
         // Taken as it stands, unlike From and To, which are trimmed. From and To are not checked
         // when read either: a malformed time stays in its field until WatchRuleProblem reports
         // it.
         rule.Title = value;
         return QString();
     },
     [](const WatchRule& rule) { return rule.Title; }},
    {"Match", ReadMatch, [](const WatchRule& rule) { return RuleMatchText(rule.Match); }},
    {"Where", ReadWhere,
     [](const WatchRule& rule) {
         return rule.Where == RuleWhere::All ? QStringLiteral("all") : QStringLiteral("title");
     }},
    {"Channels", ReadChannels, [](const WatchRule& rule) { return rule.Channels.join(QLatin1Char(',')); }},
    {"Days", ReadDays, [](const WatchRule& rule) { return RuleDaysText(rule.Days); }},
    {"From",
     [](WatchRule& rule, const QString& value) {
         rule.From = value.trimmed();
         return QString();
     },
     [](const WatchRule& rule) { return rule.From; }},
    {"To",
     [](WatchRule& rule, const QString& value) {
         rule.To = value.trimmed();
         return QString();
     },
     [](const WatchRule& rule) { return rule.To; }},
    {"NewOnly",
     [](WatchRule& rule, const QString& value) { return ReadFlag(rule.NewOnly, "NewOnly", value); },
     [](const WatchRule& rule) { return FlagText(rule.NewOnly); }},
    {"Mark", ReadMark, [](const WatchRule& rule) { return QString(QLatin1Char(rule.Mark)); }},
    {"Enabled",
     [](WatchRule& rule, const QString& value) { return ReadFlag(rule.Enabled, "Enabled", value); },
     [](const WatchRule& rule) { return FlagText(rule.Enabled); }},
}};

// Returns a pointer into the constant table, or null for an unknown key. Because every result
// points into the same array, callers can compare two of them for identity and for table order.
const KnownKey* FindKnownKey(const QString& key) {
    for (const KnownKey& known : KnownKeys) {
        if (Same(key, known.Name)) {
            return &known;
        }
    }
    return nullptr;
}

QString RuleMessage(const QString& name, const QString& reason) {
    return QStringLiteral("Rule ") + Quoted(name) + QStringLiteral(": ") + reason;
}

// Sorts each line of a section into one of three places: a field of the rule, UnreadValues or
// OtherKeys. Nothing is refused here, so a rule with bad values still loads and can be written
// back.
WatchRule RuleOfSection(const ProfileSection& section) {
    WatchRule rule;
    rule.Name = Utf8(section.Name);
    std::vector<const KnownKey*> seen;
    for (const auto& [keyBytes, valueBytes] : section.Keys) {
        const QString key = Utf8(keyBytes);
        const QString value = Utf8(valueBytes);
        const KnownKey* known = FindKnownKey(key);
        // A key's first line counts, as the profile file looks keys up.
        if (known == nullptr || std::find(seen.begin(), seen.end(), known) != seen.end()) {
            rule.OtherKeys.emplace_back(key, value);
            continue;
        }
        // Marked as seen before the value is read, so an empty or unreadable first line still
        // counts as the first. With "Mark=x" followed by "Mark=+", Mark stays '?', the "x" goes to
        // UnreadValues and the "+" to OtherKeys.
        seen.push_back(known);
        // The call to Read sets the field as a side effect of this test. Its reason is dropped
        // here, and WatchRuleProblem obtains it again from the stored value.
        if (!value.trimmed().isEmpty() && !known->Read(rule, value).isEmpty()) {
            rule.UnreadValues.emplace_back(key, value);
        }
    }
    // In the order they are written back and checked.
    std::stable_sort(rule.UnreadValues.begin(), rule.UnreadValues.end(), [](const auto& a, const auto& b) {
        // Neither lookup gives null, since only keys found in the table were put into
        // UnreadValues.
        return FindKnownKey(a.first) < FindKnownKey(b.first);
    });
    return rule;
}

} // namespace

std::string WatchRulesPath(const std::string& dataFile) {
    return SideFilePath(dataFile, ".zvr");
}

std::vector<WatchRule> ReadWatchRules(const std::string& path) {
    std::string why;
    const auto sections = ReadProfileSections(path, &why);
    if (!sections) {
        throw Failure("Cannot open file " + path + ": " + why);
    }
    std::vector<WatchRule> rules;
    rules.reserve(sections->size());
    for (const ProfileSection& section : *sections) {
        rules.push_back(RuleOfSection(section));
    }
    return rules;
}

// Converts and checks every rule before the file is touched, so a name or value that cannot be
// written throws while the old file is still whole. WatchRuleProblem is not consulted: a rule that
// cannot be used yet is written all the same.
void WriteWatchRules(const std::string& path, const std::vector<WatchRule>& rules, FileIdentity* written) {
    std::vector<ProfileSection> sections;
    sections.reserve(rules.size());
    for (const WatchRule& rule : rules) {
        ProfileSection section{rule.Name.toStdString(), {}};
        const auto add = [&](const QString& key, const QString& value) {
            const std::string keyBytes = key.toStdString();
            const std::string valueBytes = value.toStdString();
            if (!IsProfileKeyValue(keyBytes, valueBytes)) {
                throw WatchRuleError(
                    RuleMessage(rule.Name, key + QStringLiteral(" cannot be written: ") + Quoted(value))
                        .toStdString());
            }
            section.Keys.push_back({keyBytes, valueBytes});
        };
        if (!RuleNameProblem(rule.Name).isEmpty()) {
            throw WatchRuleError(RuleNameProblem(rule.Name).toStdString());
        }
        for (const KnownKey& known : KnownKeys) {
            // A value kept as unreadable wins over the field, which holds only the default in that
            // case. Code that gives such a field a new value must also remove its entry from
            // UnreadValues, or the old text is written again.
            const auto unread =
                std::find_if(rule.UnreadValues.begin(), rule.UnreadValues.end(),
                             [&known](const auto& item) { return Same(item.first, known.Name); });
            if (unread != rule.UnreadValues.end()) {
                add(unread->first, unread->second);
            } else {
                // Every key, also an empty one: a later line of the same key, kept among the others,
                // is then never taken for the first.
                add(QLatin1String(known.Name), known.Write(rule));
            }
        }
        for (const auto& [key, value] : rule.OtherKeys) {
            add(key, value);
        }
        sections.push_back(std::move(section));
    }
    const std::vector<std::string> lines = ProfileSectionLines(sections);
    // The callback hands out views into lines, which therefore has to stay alive and unchanged
    // until the call returns.
    WriteTextListFile(
        path, lines.size(), [&lines](std::size_t i) -> std::string_view { return lines[i]; }, written);
}

// A blank name gets a message of its own, since quoting it would show nothing useful; other
// refusals quote the name.
QString RuleNameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("A rule needs a name");
    }
    if (!IsProfileSectionName(name.toStdString())) {
        return RuleMessage(name, QStringLiteral("a name cannot begin or end with a blank or hold \"]\""));
    }
    return {};
}

QString WatchRuleProblem(const WatchRule& rule, QString (*fieldName)(const QString& key)) {
    const auto field = [fieldName](const char* key) {
        return fieldName != nullptr ? fieldName(QLatin1String(key)) : QString(QLatin1String(key));
    };
    for (const auto& [key, value] : rule.UnreadValues) {
        WatchRule scratch;
        if (const KnownKey* known = FindKnownKey(key)) {
            const QString reason = known->Read(scratch, value);
            if (!reason.isEmpty()) {
                return RuleMessage(rule.Name, reason);
            }
        }
    }
    if (rule.Title.trimmed().isEmpty()) {
        return RuleMessage(rule.Name, QStringLiteral("the ") + field("Title") + QStringLiteral(" is empty"));
    }
    if (rule.Title.back().isSpace()) {
        return RuleMessage(rule.Name, QStringLiteral("the ") + field("Title") +
                                          QStringLiteral(" cannot end with a blank"));
    }
    if (rule.Match == RuleMatch::Regex) {
        const QRegularExpression expression(rule.Title, QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid()) {
            return RuleMessage(rule.Name, QStringLiteral("the regular expression is not valid: ") +
                                              expression.errorString() + QStringLiteral(" at ") +
                                              QString::number(expression.patternErrorOffset()));
        }
    }
    for (const auto& [key, time] : {std::pair{"From", &rule.From}, std::pair{"To", &rule.To}}) {
        if (!time->isEmpty() && !RuleClockMinutes(*time)) {
            return RuleMessage(rule.Name, field(key) + QLatin1Char(' ') + Quoted(*time) +
                                              QStringLiteral(" is not a clock time (hh:mm)"));
        }
    }
    return {};
}

QString WatchRulesProblem(const std::vector<WatchRule>& rules) {
    for (const WatchRule& rule : rules) {
        // Disabled rules are passed over, so an unfinished rule can stay in the list without
        // holding up the others.
        if (rule.Enabled) {
            if (QString problem = WatchRuleProblem(rule); !problem.isEmpty()) {
                return problem;
            }
        }
    }
    return {};
}

QStringList RuleChannelIds(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// "07:30" gives 7 * 60 + 30 = 450 and "24:00" gives 1440, the end of the day; "24:01" and "7:30"
// give nothing. The length is tested first, so the fixed positions read below exist.
std::optional<int> RuleClockMinutes(const QString& text) {
    if (text.size() != 5 || text.at(2) != QLatin1Char(':')) {
        return std::nullopt;
    }
    // toInt would also accept a sign, as in "+7", so each position must be a plain digit before
    // the conversion.
    for (const int i : {0, 1, 3, 4}) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int hour = text.left(2).toInt();
    const int minute = text.mid(3, 2).toInt();
    if ((hour <= 23 && minute <= 59) || (hour == 24 && minute == 0)) {
        return hour * 60 + minute;
    }
    return std::nullopt;
}

// day must be 0 (Monday) to 6 (Sunday); the index is not checked.
QString RuleDayName(int day) {
    return QLatin1String(DayNames[static_cast<std::size_t>(day)]);
}

// The reverse of ReadDays, always in week order: 67 gives "Mon,Tue,Sun" however the file had
// listed them. A mask of 0 gives an empty text, which reads back as the default, every day.
QString RuleDaysText(std::uint8_t days) {
    QStringList names;
    for (int i = 0; i < RuleWeekDays; ++i) {
        if ((days & (1u << i)) != 0) {
            names.append(RuleDayName(i));
        }
    }
    return names.join(QLatin1Char(','));
}

QString RuleMatchText(RuleMatch match) {
    return QLatin1String(MatchNames[static_cast<std::size_t>(match)]);
}
