// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_rules write RULES.zvr: writes forty watch rules of every kind (each match mode, title and
// all fields, channels, days, windows across midnight, new episodes only) for the guides zorv_guidegen
// writes; few programmes meet them, so that nearly every programme is tried by all forty. A third of
// them look into all fields on every channel, day and time, so that each searches every description.
// zorv_bench_rules GUIDE RULES.zvr: reads the guide with the descriptions the rules need and
// finds the rule of every programme; prints the seconds of the reading, of the matching and of both, then
// of the reading with the rules matched beside the reader, keeping what they take, as the import reads.
// zorv_bench_rules catastrophic: two patterns that backtrack without end on ordinary titles, "(a+)+$" on
// 3,000 titles and "^(\w+\s?)*$" on 200, matched without a bound (as a plain QRegularExpression
// does) and as a rule; prints the seconds of each and what the rule reports.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exchange/watchrulematch.h"

namespace {

// Texts that few programmes hold, so that nearly every programme meets all forty rules.
const char* const Texts[][4] = {
    // contains, words, exact, regular expression
    {"river journey", "night story", "Music concert", "^(news|report) (opera|quiz)\\b"},
    {"concert garden", "garden city", "Detective quiz", "(opera|orchestra) .*concert$"},
    {"detective coast", "city coast", "Winter journey", "\\bquiz quiz$"},
    {"opera island", "island railway", "Harbour market", "^summer (night|evening) news"},
    {"kitchen weather", "railway football", "Football weather", "coast (island|harbour) forest"},
    {"harbour story", "comedy drama", "Opera portrait", "^(\\w+) \\1$"},
    {"winter science", "forest opera", "Science history", "mountain.*(story|report)$"},
    {"quiz market", "library quiz", "Morning news", "^[a-d]\\w+ music report"},
    {"evening news", "magazine night", "Drama family", "(?:kitchen|garden) (?:quiz|report)$"},
    {"portrait mountain", "weather report", "City night", "\\b(science|history)\\b.*\\bfamily\\b"},
};

std::vector<WatchRule> FortyRules() {
    std::vector<WatchRule> rules;
    for (int i = 0; i < 40; ++i) {
        WatchRule rule;
        rule.Name = QStringLiteral("Rule %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        rule.Match = static_cast<RuleMatch>(i % 4);
        rule.Title = QString::fromUtf8(Texts[i / 4][i % 4]);
        rule.Where = i % 3 == 0 ? RuleWhere::All : RuleWhere::Title;
        rule.Mark = "+-?"[i % 3];
        if (rule.Where == RuleWhere::All) {
            rules.push_back(rule);
            continue;
        }
        if (i % 5 == 0) {
            rule.Channels =
                QStringList{QStringLiteral("ch3.bench.example"), QStringLiteral("CH17.bench.example"),
                            QStringLiteral("ch120.bench.example")};
        }
        if (i % 7 == 0) {
            rule.Days = 0x60; // Sat, Sun
        } else if (i % 7 == 3) {
            rule.Days = 0x1f; // Mon .. Fri
        }
        if (i % 6 == 1) {
            rule.From = QStringLiteral("20:00");
            rule.To = QStringLiteral("23:00");
        } else if (i % 6 == 4) {
            rule.From = QStringLiteral("22:00");
            rule.To = QStringLiteral("02:00");
        } else if (i % 6 == 5) {
            rule.From = QStringLiteral("18:00");
        }
        rule.NewOnly = i % 2 == 1;
        rules.push_back(rule);
    }
    return rules;
}

// Titles on which the pattern backtracks: a long run of what it repeats, then what it cannot take.
Guide CatastrophicGuide(const char* run, int count) {
    Guide guide;
    guide.Channels.push_back({"one.example", {"One"}});
    for (int i = 0; i < count; ++i) {
        GuideProgramme programme;
        programme.Channel = 0;
        for (int word = 0; word < 4 + i % 3; ++word) {
            programme.Title += run;
        }
        programme.Title += ": part " + std::to_string(i + 1) + "!";
        guide.Programmes.push_back(std::move(programme));
    }
    return guide;
}

void TimeCatastrophic(const char* pattern, const char* run, int count) {
    const Guide guide = CatastrophicGuide(run, count);
    QElapsedTimer timer;
    timer.start();
    const QRegularExpression unbounded(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption |
                                                                       QRegularExpression::MultilineOption);
    int matched = 0;
    for (const GuideProgramme& programme : guide.Programmes) {
        matched += unbounded.match(QString::fromStdString(programme.Title)).hasMatch() ? 1 : 0;
    }
    const double before = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    WatchRule rule;
    rule.Name = QStringLiteral("Bomb");
    rule.Title = QString::fromUtf8(pattern);
    rule.Match = RuleMatch::Regex;
    const std::vector<WatchRule> rules{rule};
    timer.restart();
    const RuleTakers found = RulesTakingProgrammes(guide, WatchRuleMatcher(rules));
    const double after = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%s on %d titles: unbounded %.3f s (%d matched), as a rule %.3f s: %s\n", pattern, count,
                before, matched, after,
                RuleGiveUpMessages(rules, found.GaveUp).join(QStringLiteral("; ")).toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "catastrophic") == 0) {
        TimeCatastrophic("(a+)+$", "aaaaaaa", 3000);
        TimeCatastrophic("^(\\w+\\s?)*$", "Evening ", 200);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        WriteWatchRules(argv[2], FortyRules());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorv_bench_rules write RULES.zvr | zorv_bench_rules GUIDE RULES.zvr | "
                             "zorv_bench_rules catastrophic\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const WatchRuleMatcher matcher(ReadWatchRules(argv[2]));
    Guide guide;
    GuideReadOptions options;
    options.Language = "en";
    options.KeepDescriptions = matcher.NeedsDescriptions();
    ReadGuideFile(argv[1], options, guide);
    const double read = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    const std::vector<int> takers = RulesTakingProgrammes(guide, matcher).Takers;
    const long taken = std::count_if(takers.begin(), takers.end(), [](int rule) { return rule >= 0; });
    const double matched = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // As the import reads: the rules matched beside the reader, only what they take kept.
    timer.restart();
    RulesWhileReading beside(matcher);
    beside.Install(options);
    options.Keep = [](const Guide&, const GuideProgramme& programme) { return programme.Class >= 0; };
    Guide kept;
    ReadGuideFile(argv[1], options, kept);
    const double together = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("read %.4f s, matched %.4f s, both %.4f s, matched while read %.4f s: %ld (%zu) of %zu "
                "programmes taken by %d rules\n",
                read, matched, read + matched, together, taken, kept.Programmes.size(),
                guide.Programmes.size(), matcher.RuleCount());
    return 0;
}
