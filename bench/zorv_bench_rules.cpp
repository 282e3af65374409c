// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_bench_rules write RULES.zvr: writes forty watch rules of every kind (each match mode, title and
// all fields, channels, days, windows across midnight, new episodes only) for the guides zorv_guidegen
// writes; few programmes meet them, so that nearly every programme is tried by all forty. A third of
// them look into all fields on every channel, day and time, so that each searches every description.
// zorv_bench_rules GUIDE RULES.zvr: reads the guide as the command-line import reads it for rules and
// finds the rule of every programme; prints the seconds of the reading, of the matching and of both.

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        WriteWatchRules(argv[2], FortyRules());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorv_bench_rules write RULES.zvr | zorv_bench_rules GUIDE RULES.zvr\n");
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
    const std::vector<int> takers = RulesTakingProgrammes(guide, matcher);
    const long taken = std::count_if(takers.begin(), takers.end(), [](int rule) { return rule >= 0; });
    const double matched = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("read %.4f s, matched %.4f s, both %.4f s: %ld of %zu programmes taken by %d rules\n", read,
                matched, read + matched, taken, guide.Programmes.size(), matcher.RuleCount());
    return 0;
}
