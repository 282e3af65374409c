// SPDX-License-Identifier: GPL-3.0-or-later
// Which watch rule takes a programme of a real guide text, and what the rules add to a list.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <random>

#include "core/cp1252.h"
#include "model/foldorder.h"
#include "model/textsearch.h"

#include "exchange/watchrulematch.h"
#include "guidefiles.h"
#include "model/channeltable.h"

using namespace Qt::StringLiterals;

namespace {

// The rules of a rules file's text.
std::vector<WatchRule> RulesOf(const QTemporaryDir& folder, const QByteArray& text) {
    // One file name serves all calls: each call replaces the rules of the one before, so a
    // returned list must not depend on the file afterwards.
    const std::string path = folder.filePath(u"rules.zvr"_s).toStdString();
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before ReadWatchRules opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.toStdString();
    return ReadWatchRules(path);
}

// Runs the programmes through the real reader, so the matcher sees titles, starts and channel
// indexes just as an import would, with entities already decoded.
Guide GuideOf(const QByteArray& programmes) {
    Guide guide;
    GuideReadOptions options;
    options.Language = "de";
    const QByteArray text = SmallGuide(programmes);
    ReadGuideText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), "test", options,
                  guide);
    return guide;
}

// One programme on Sunday 2026-03-22 (local time is the guide's +0100 in March in Berlin).
QByteArray Programme(const QByteArray& title, const QByteArray& start = "20260322201500 +0100",
                     const QByteArray& more = QByteArray(), const QByteArray& channel = "one.example") {
    // The parts are pasted in as they are, so a caller writes them as XML: an ampersand in a title
    // has to be given as its entity, while a sub-title or description comes in more as complete
    // elements.
    return "<programme start=\"" + start + "\" channel=\"" + channel + "\"><title>" + title + "</title>" +
           more + "</programme>\n";
}

// The text part of a rule, one rule and one field at a time: what the matching in one pass must agree
// with. Fields are the guide's text cleaned as the entry title holds it.
bool ReferenceTakes(const WatchRule& rule, const GuideProgramme& programme) {
    const std::string wanted = Windows1252Bytes(rule.Title.simplified());
    const TextFinder finder(wanted);
    const auto isWordByte = [](char c) {
        const QString text = FromWindows1252(std::string_view(&c, 1));
        return text.size() == 1 && text.at(0).isLetterOrNumber();
    };
    const std::string* fields[] = {&programme.Title, &programme.SubTitle, &programme.Desc};
    for (int field = 0; field < (rule.Where == RuleWhere::All ? 3 : 1); ++field) {
        std::string buffer;
        const std::string_view text = CleanGuideBytes(*fields[field], buffer);
        if (rule.Match == RuleMatch::Exact && EqualFolded(text, wanted)) {
            return true;
        }
        for (std::size_t at = finder.FindIn(text, 0);
             rule.Match != RuleMatch::Exact && at != TextFinder::NotFound; at = finder.FindIn(text, at + 1)) {
            const std::size_t end = at + finder.Length();
            if (rule.Match == RuleMatch::Contains ||
                ((at == 0 || !isWordByte(text[at - 1])) && (end == text.size() || !isWordByte(text[end])))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestWatchRuleMatch final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void matching_data();
    void matching();
    void ruleThatCannotBeUsedIsNamed();
    void importAddsOnceWithTheFirstRulesMark();
    void ruleFromProgrammeTakesItAgain();
    void aBigGuideIsMatchedInPartsAlike();
    void manyRulesAgreeWithOneRuleAtATime();
    void aRuleThatBacktracksWithoutEndGivesUp();
    void aPatternsOwnLimitCannotRaiseTheBound_data();
    void aPatternsOwnLimitCannotRaiseTheBound();

private:
    // Holds the rules file that RulesOf rewrites. Qt Test runs the slots one after another, so
    // they can share it; the folder is deleted together with the test object.
    QTemporaryDir m_folder;
};

void TestWatchRuleMatch::matching_data() {
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QByteArray>("programme");
    QTest::addColumn<QString>("taker"); // the name of the rule that takes it; empty: none

    const QByteArray sunday = "20260322201500 +0100";
    // Match modes, letter case, accents and punctuation.
    QTest::newRow("contains, case ignored")
        << QByteArray("[R]\nTitle=tatort") << Programme("TATORT: Der Fall") << u"R"_s;
    QTest::newRow("contains, accented capitals")
        << QByteArray("[R]\nTitle=café") << Programme("CAFÉ MÜLLER") << u"R"_s;
    QTest::newRow("contains keeps accents")
        << QByteArray("[R]\nTitle=cafe") << Programme("Café Müller") << QString();
    QTest::newRow("contains, punctuation")
        << QByteArray("[R]\nTitle=Mord!") << Programme("Tatort: Mord! im Park") << u"R"_s;
    QTest::newRow("contains, blanks collapsed")
        << QByteArray("[R]\nTitle=Der  Fall") << Programme("Der \t Fall Holt") << u"R"_s;
    QTest::newRow("contains, markup in the guide")
        << QByteArray("[R]\nTitle=Tom & Jerry") << Programme("Tom &amp; Jerry") << u"R"_s;
    QTest::newRow("words after punctuation")
        << QByteArray("[R]\nTitle=tatort\nMatch=words") << Programme("Der Tatort: Mord") << u"R"_s;
    QTest::newRow("words, at the end")
        << QByteArray("[R]\nTitle=Tatort\nMatch=words") << Programme("Der Tatort") << u"R"_s;
    QTest::newRow("words, part of a word")
        << QByteArray("[R]\nTitle=Tatort\nMatch=words") << Programme("Tatorte der Welt") << QString();
    QTest::newRow("words, a digit touches")
        << QByteArray("[R]\nTitle=Tatort\nMatch=words") << Programme("Tatort2") << QString();
    QTest::newRow("words, an accented letter touches")
        << QByteArray("[R]\nTitle=rger\nMatch=words") << Programme("Ärger im Haus") << QString();
    QTest::newRow("words, accented capitals")
        << QByteArray("[R]\nTitle=ärger\nMatch=words") << Programme("Viel ÄRGER-Zeit") << u"R"_s;
    QTest::newRow("words, a later place bounded")
        << QByteArray("[R]\nTitle=Ort\nMatch=words") << Programme("Orte am Ort") << u"R"_s;
    QTest::newRow("words, a phrase") << QByteArray("[R]\nTitle=jazz am abend\nMatch=words")
                                     << Programme("Live: Jazz am Abend (2)") << u"R"_s;
    QTest::newRow("exact, case and blanks")
        << QByteArray("[R]\nTitle=der  fall\nMatch=exact") << Programme("  DER FALL ") << u"R"_s;
    QTest::newRow("exact, accents") << QByteArray("[R]\nTitle=été\nMatch=exact") << Programme("ÉTÉ")
                                    << u"R"_s;
    QTest::newRow("exact, more in the title")
        << QByteArray("[R]\nTitle=Tatort\nMatch=exact") << Programme("Tatort extra") << QString();
    QTest::newRow("regex, anchored") << QByteArray("[R]\nTitle=^tat.rt$\nMatch=regex") << Programme("TATORT")
                                     << u"R"_s;
    QTest::newRow("regex, anchored, more")
        << QByteArray("[R]\nTitle=^tat.rt$\nMatch=regex") << Programme("Der Tatort") << QString();
    QTest::newRow("regex, alternatives")
        << QByteArray("[R]\nTitle=konzert|jazz\nMatch=regex") << Programme("Jazz am Abend") << u"R"_s;
    QTest::newRow("regex, accented capitals")
        << QByteArray("[R]\nTitle=^é\nMatch=regex") << Programme("Été à Paris") << u"R"_s;
    QTest::newRow("regex, punctuation")
        << QByteArray("[R]\nTitle=\\(\\d+\\)$\nMatch=regex") << Programme("Folge (12)") << u"R"_s;
    QTest::newRow("regex, start items and a limit of its own")
        << QByteArray("[R]\nTitle=(*UCP)(*LIMIT_MATCH=5000000)^tat.rt$\nMatch=regex") << Programme("TATORT")
        << u"R"_s;
    // Where.
    const QByteArray more = "<sub-title>Folge 3</sub-title><desc>Der Kommissar ermittelt.</desc>";
    QTest::newRow("title only") << QByteArray("[R]\nTitle=Kommissar") << Programme("Krimi", sunday, more)
                                << QString();
    QTest::newRow("all: description")
        << QByteArray("[R]\nTitle=kommissar\nWhere=all") << Programme("Krimi", sunday, more) << u"R"_s;
    QTest::newRow("all: sub-title exact") << QByteArray("[R]\nTitle=folge 3\nMatch=exact\nWhere=all")
                                          << Programme("Krimi", sunday, more) << u"R"_s;
    QTest::newRow("all: regex anchored in the sub-title")
        << QByteArray("[R]\nTitle=^Folge \\d$\nMatch=regex\nWhere=all") << Programme("Krimi", sunday, more)
        << u"R"_s;
    QTest::newRow("all: exact is a whole field")
        << QByteArray("[R]\nTitle=Krimi Folge 3\nMatch=exact\nWhere=all") << Programme("Krimi", sunday, more)
        << QString();
    // Channels.
    QTest::newRow("channel, case ignored")
        << QByteArray("[R]\nTitle=News\nChannels=ONE.example") << Programme("News") << u"R"_s;
    QTest::newRow("channel, another")
        << QByteArray("[R]\nTitle=News\nChannels=two.example") << Programme("News") << QString();
    QTest::newRow("channel, accented capitals in the rule")
        << QByteArray("[R]\nTitle=News\nChannels=ÉTÉ.example") << Programme("News", sunday, {}, "été.example")
        << u"R"_s;
    QTest::newRow("channel, accented capitals in the guide")
        << QByteArray("[R]\nTitle=News\nChannels=Ölkanal.example")
        << Programme("News", sunday, {}, "ÖLKANAL.example") << u"R"_s;
    QTest::newRow("channel, accents differ") << QByteArray("[R]\nTitle=News\nChannels=ete.example")
                                             << Programme("News", sunday, {}, "ÉTÉ.example") << QString();
    QTest::newRow("channel, one of a list")
        << QByteArray("[R]\nTitle=News\nChannels=two.example, one.example") << Programme("News") << u"R"_s;
    // Days of the local start date.
    QTest::newRow("day") << QByteArray("[R]\nTitle=News\nDays=Sun") << Programme("News") << u"R"_s;
    QTest::newRow("other days") << QByteArray("[R]\nTitle=News\nDays=Mon,Sat") << Programme("News")
                                << QString();
    QTest::newRow("local date after midnight")
        << QByteArray("[R]\nTitle=News\nDays=Mon") << Programme("News", "20260322233000 +0000") << u"R"_s;
    QTest::newRow("UTC date is not the local one")
        << QByteArray("[R]\nTitle=News\nDays=Sun") << Programme("News", "20260322233000 +0000") << QString();
    QTest::newRow("summer time") << QByteArray("[R]\nTitle=News\nFrom=20:00\nTo=21:00")
                                 << Programme("News", "20260329181500 +0000") << u"R"_s;
    // Windows.
    const QByteArray evening = "[R]\nTitle=News\nFrom=20:00\nTo=22:00";
    QTest::newRow("window, at From") << evening << Programme("News", "20260322200000 +0100") << u"R"_s;
    QTest::newRow("window, before From") << evening << Programme("News", "20260322195900 +0100") << QString();
    QTest::newRow("window, at To") << evening << Programme("News", "20260322220000 +0100") << QString();
    const QByteArray night = "[R]\nTitle=News\nFrom=22:00\nTo=02:00";
    QTest::newRow("night, before midnight") << night << Programme("News", "20260322230000 +0100") << u"R"_s;
    QTest::newRow("night, after midnight") << night << Programme("News", "20260323015900 +0100") << u"R"_s;
    QTest::newRow("night, at To") << night << Programme("News", "20260323020000 +0100") << QString();
    QTest::newRow("night, evening") << night << Programme("News", "20260322210000 +0100") << QString();
    // Days with a window across midnight: the day the window begins (2026-03-22 is a Sunday).
    const QByteArray saturdayNight = "[R]\nTitle=News\nDays=Sat\nFrom=22:00\nTo=02:00";
    QTest::newRow("night of a day, after midnight")
        << saturdayNight << Programme("News", "20260322002000 +0100") << u"R"_s;
    QTest::newRow("night of a day, before midnight")
        << saturdayNight << Programme("News", "20260321230000 +0100") << u"R"_s;
    QTest::newRow("night of a day, the next night")
        << saturdayNight << Programme("News", "20260322230000 +0100") << QString();
    QTest::newRow("night of a day, after the night before")
        << saturdayNight << Programme("News", "20260321002000 +0100") << QString();
    QTest::newRow("night of Sunday, after midnight on Monday")
        << QByteArray("[R]\nTitle=News\nDays=Sun\nFrom=23:00\nTo=01:00")
        << Programme("News", "20260323003000 +0100") << u"R"_s;
    QTest::newRow("day's window not across midnight keeps the start's day")
        << QByteArray("[R]\nTitle=News\nDays=Sat\nTo=02:00") << Programme("News", "20260322002000 +0100")
        << QString();
    QTest::newRow("From alone") << QByteArray("[R]\nTitle=News\nFrom=20:00")
                                << Programme("News", "20260322235900 +0100") << u"R"_s;
    QTest::newRow("To alone") << QByteArray("[R]\nTitle=News\nTo=06:00")
                              << Programme("News", "20260322060000 +0100") << QString();
    QTest::newRow("To at From: the whole day") << QByteArray("[R]\nTitle=News\nFrom=20:00\nTo=20:00")
                                               << Programme("News", "20260322100000 +0100") << u"R"_s;
    QTest::newRow("a window needs a start")
        << QByteArray("[R]\nTitle=News\nFrom=00:00") << Programme("News", "bad") << QString();
    // New episodes only.
    QTest::newRow("new only, a repeat")
        << QByteArray("[R]\nTitle=News\nNewOnly=1")
        << Programme("News", sunday, "<previously-shown start=\"20250101\"/>") << QString();
    QTest::newRow("new only, new") << QByteArray("[R]\nTitle=News\nNewOnly=1")
                                   << Programme("News", sunday, "<new/>") << u"R"_s;
    QTest::newRow("repeats wanted") << QByteArray("[R]\nTitle=News\nNewOnly=0")
                                    << Programme("News", sunday, "<previously-shown/>") << u"R"_s;
    // The first enabled rule in the file.
    QTest::newRow("first rule wins") << QByteArray("[First]\nTitle=News\n[Second]\nTitle=news")
                                     << Programme("News") << u"First"_s;
    QTest::newRow("a rule that does not take it")
        << QByteArray("[First]\nTitle=Sport\n[Second]\nTitle=news") << Programme("News") << u"Second"_s;
    QTest::newRow("disabled rule left out")
        << QByteArray("[First]\nTitle=News\nEnabled=0\n[Second]\nTitle=news") << Programme("News")
        << u"Second"_s;
    QTest::newRow("only disabled rules")
        << QByteArray("[First]\nTitle=News\nEnabled=0") << Programme("News") << QString();
}

void TestWatchRuleMatch::matching() {
    QFETCH(QByteArray, rules);
    QFETCH(QByteArray, programme);
    QFETCH(QString, taker);
    // The added newline ends the last line of the row's rules.
    const std::vector<WatchRule> list = RulesOf(m_folder, rules + "\n");
    const WatchRuleMatcher matcher(list);
    const Guide guide = GuideOf(programme);
    // Ends the test here if the reader kept no programme or several, so that index 0 below exists.
    QCOMPARE(guide.Programmes.size(), std::size_t(1));
    const int rule = matcher.RuleTaking(guide.Programmes[0], guide);
    // The matcher answers with an index into the list it was given, or a negative number for none.
    // Disabled rules keep their place in the count: in the row with First disabled, Second is
    // index 1.
    QCOMPARE(rule >= 0 ? list[static_cast<std::size_t>(rule)].Name : QString(), taker);
}

void TestWatchRuleMatch::ruleThatCannotBeUsedIsNamed() {
    const std::vector<WatchRule> list =
        RulesOf(m_folder, "[Fine]\nTitle=News\n[Broken]\nTitle=(Tatort\nMatch=regex\n");
    try {
        // Expressions are compiled when the matcher is built, so a broken rule shows up here and
        // not at the first programme.
        const WatchRuleMatcher matcher(list);
        // QFAIL records the failure and returns; it throws nothing, so the handler below does not
        // run for it.
        QFAIL("a broken rule was taken");
    } catch (const WatchRuleError& error) {
        // The message names the rule and the place in its pattern: the seven characters of (Tatort
        // are read before the missing bracket is noticed, hence offset 7.
        QCOMPARE(QString::fromUtf8(error.what()),
                 u"Rule 'Broken': the regular expression is not valid: missing closing parenthesis at 7"_s);
    }
}

void TestWatchRuleMatch::importAddsOnceWithTheFirstRulesMark() {
    // Evening asks only for an a in the title, so it would take the 20:15 Tatort programmes as
    // well. Krimi stands first and gets them, which the marks of the planned lines show.
    const std::vector<WatchRule> list =
        RulesOf(m_folder, "[Krimi]\nTitle=Tatort\nMark=+\n[Evening]\nTitle=a\nFrom=20:00\nMark=-\n"
                          "[Off]\nTitle=Sport\nEnabled=0\n");
    const Guide guide = GuideOf(Programme("Tatort", "20260322201500 +0100") +   // Krimi, not Evening
                                Programme("Tatort", "20260322201500 +0100") +   // the same again
                                Programme("Mahlzeit", "20260322210000 +0100") + // Evening
                                Programme("Tatort", "20260329201500 +0200") +   // Krimi, in the list
                                Programme("Sport", "20260322220000 +0100") +    // no enabled rule
                                Programme("Tatort", "bad"));                    // Krimi, no start
    const WatchRuleMatcher matcher(list);
    ChannelTable channels;
    channels.Add(MakeChannelLine(ShortText("ONE"), ShortText("Channel One")));
    EntryList entries;
    // The mark here is a question mark and not Krimi's plus, yet the programme counts as already
    // in the list: a mark the user has changed does not bring the line back.
    entries.Add(ShortText("2026-03-29 20:15-      ONE  ? Tatort"));

    const WatchRuleImport planned = PlanWatchRuleImport(guide, matcher, channels, entries);
    // Added are the first Tatort and Mahlzeit. Already in the list are the repeated Tatort, which
    // meets the line planned a moment before, and the one of 29 March. Skipped is the Tatort
    // without a readable start; Sport is not counted, as no enabled rule takes it.
    QCOMPARE(planned.Import.Added, 2);
    QCOMPARE(planned.Import.AlreadyInList, 2);
    QCOMPARE(planned.Import.Skipped, 1);
    // There is one tally per rule in the order of the list, the disabled one included, so tallies
    // and rules share their index.
    QCOMPARE(planned.Rules.size(), std::size_t(3));
    QCOMPARE(planned.Rules[0].Added, 1);
    QCOMPARE(planned.Rules[0].AlreadyInList, 2);
    QCOMPARE(planned.Rules[0].Skipped, 1);
    QCOMPARE(planned.Rules[1].Added, 1);
    QCOMPARE(planned.Rules[1].AlreadyInList, 0);
    QCOMPARE(planned.Rules[2].Added + planned.Rules[2].AlreadyInList, 0);
    QCOMPARE(planned.Import.Lines.size(), std::size_t(2));
    const QByteArray first = QByteArray::fromStdString(planned.Import.Lines[0].Str());
    const QByteArray second = QByteArray::fromStdString(planned.Import.Lines[1].Str());
    // Only the start and the tail of the line are compared; the end time between them is left
    // open.
    QVERIFY2(first.startsWith("2026-03-22 20:15-") && first.endsWith("ONE  + Tatort"), first.constData());
    QVERIFY2(second.startsWith("2026-03-22 21:00-") && second.endsWith("ONE  - Mahlzeit"),
             second.constData());
}

void TestWatchRuleMatch::ruleFromProgrammeTakesItAgain() {
    const Guide guide =
        GuideOf(Programme("Tatort:  Der Fall", "20260322231500 +0100") +
                Programme("Tatort: Der Fall", "20260329231000 +0200") +
                Programme("Tatort: Der Fall", "20260330001500 +0200") +
                Programme("Tatort: Der Fall", "20260322231500 +0100", QByteArray(), "two.example"));
    // The rule is built to take the same slot again: the exact title with its double blank folded,
    // the one channel, and the clock hour that holds the start. 23:15 gives the window from 23:00
    // to 00:00, which runs up to midnight because To is smaller than From.
    const WatchRule rule = RuleFromProgramme(guide.Programmes[0], guide, '+');
    QCOMPARE(rule.Title, u"Tatort: Der Fall"_s);
    QCOMPARE(rule.Name, rule.Title);
    QCOMPARE(rule.Match, RuleMatch::Exact);
    QCOMPARE(rule.Channels, QStringList{u"one.example"_s});
    QCOMPARE(rule.From, u"23:00"_s);
    QCOMPARE(rule.To, u"00:00"_s);
    QCOMPARE(rule.Mark, '+');
    // The matcher holds just this rule, so 0 means taken and -1 means not.
    const WatchRuleMatcher matcher({rule});
    QCOMPARE(matcher.RuleTaking(guide.Programmes[0], guide), 0);
    QCOMPARE(matcher.RuleTaking(guide.Programmes[1], guide), 0);  // a week later, in summer time
    QCOMPARE(matcher.RuleTaking(guide.Programmes[2], guide), -1); // after the hour
    QCOMPARE(matcher.RuleTaking(guide.Programmes[3], guide), -1); // another channel
}

void TestWatchRuleMatch::aBigGuideIsMatchedInPartsAlike() {
    // Enough programmes for the work to be shared between threads.
    Guide guide;
    guide.Channels = {{"one.example", {}}, {"two.example", {}}};
    const char* const titles[] = {"Tatort", "Jazz am Abend", "Café Müller", "News", "Der Tatort: Mord"};
    for (int i = 0; i < 90000; ++i) {
        GuideProgramme programme;
        programme.Start = 1774200000 + std::int64_t(i) * 1800;
        programme.HasStart = true;
        programme.Channel = i % 2;
        programme.Title = titles[i % 5];
        programme.PreviouslyShown = i % 3 == 0;
        guide.Programmes.push_back(programme);
    }
    const std::vector<WatchRule> list =
        RulesOf(m_folder, "[A]\nTitle=^tat.rt$\nMatch=regex\nDays=Sun\n[B]\nTitle=tatort\nMatch=words\n"
                          "From=22:00\nTo=02:00\n[C]\nTitle=café\nChannels=two.example\nNewOnly=1\n");
    const WatchRuleMatcher matcher(list);
    const std::vector<int> inParts = RulesTakingProgrammes(guide, matcher).Takers;
    QCOMPARE(inParts.size(), guide.Programmes.size());
    std::vector<int> taken(4);
    for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
        QCOMPARE(inParts[i], matcher.RuleTaking(guide.Programmes[i], guide));
        ++taken[static_cast<std::size_t>(inParts[i] + 1)];
    }
    QVERIFY(taken[1] > 0 && taken[2] > 0 && taken[3] > 0);
}

void TestWatchRuleMatch::manyRulesAgreeWithOneRuleAtATime() {
    // Few words, so that rules' texts share beginnings and stand inside one another and inside words.
    const char* const words[] = {"ha",    "Aha", "HA", "café",        "CAFÉ", "Ärger", "ärger-", "a",
                                 "ha-ha", "b2",  "  ", "Tom & Jerry", "über", "Ü",     "(ha)",   "ha!"};
    std::mt19937 random(11);
    const auto phrase = [&](int most) {
        std::string text;
        for (int i = 1 + static_cast<int>(random() % static_cast<unsigned>(most)); i > 0; --i) {
            text += words[random() % std::size(words)];
            text += random() % 3 == 0 ? "" : " ";
        }
        return text;
    };
    std::vector<WatchRule> rules;
    for (int i = 0; i < 60; ++i) {
        WatchRule rule;
        rule.Name = QString::number(i);
        rule.Title = QString::fromUtf8(phrase(2)).trimmed();
        if (rule.Title.isEmpty()) {
            rule.Title = u"ha"_s;
        }
        rule.Match = std::array{RuleMatch::Contains, RuleMatch::Words, RuleMatch::Exact}[random() % 3];
        rule.Where = random() % 2 == 0 ? RuleWhere::All : RuleWhere::Title;
        rules.push_back(rule);
    }
    for (int programmeNumber = 0; programmeNumber < 3000; ++programmeNumber) {
        GuideProgramme programme;
        programme.Title = phrase(3);
        programme.SubTitle = phrase(3);
        programme.Desc = phrase(8);
        // Each rule alone, and each rule first among the rest.
        const std::size_t first = random() % rules.size();
        std::vector<WatchRule> ordered(rules.begin() + static_cast<std::ptrdiff_t>(first), rules.end());
        ordered.insert(ordered.end(), rules.begin(), rules.begin() + static_cast<std::ptrdiff_t>(first));
        int expected = -1;
        for (std::size_t i = 0; i < ordered.size() && expected < 0; ++i) {
            expected = ReferenceTakes(ordered[i], programme) ? static_cast<int>(i) : -1;
        }
        QCOMPARE(WatchRuleMatcher(ordered).RuleTaking(programme, std::string_view("one.example")), expected);
        QCOMPARE(WatchRuleMatcher({ordered.front()}).RuleTaking(programme, std::string_view()),
                 expected == 0 ? 0 : -1);
    }
}

void TestWatchRuleMatch::aRuleThatBacktracksWithoutEndGivesUp() {
    // Each title a long run of "a" that "(a+)+$" tries every way of splitting; two it decides at once.
    Guide guide;
    guide.Channels = {{"one.example", {}}};
    for (int i = 0; i < 3000; ++i) {
        GuideProgramme programme;
        programme.Channel = 0;
        programme.Title =
            i % 1500 == 7 ? "Banana" : std::string(28 + i % 5, 'a') + ": part " + std::to_string(i);
        guide.Programmes.push_back(programme);
    }
    const std::vector<WatchRule> list =
        RulesOf(m_folder,
                "[Bomb]\nTitle=(a+)+$\nMatch=regex\n[Parts]\nTitle=part\n[Ends]\nTitle=\\d$\nMatch=regex\n");
    const RuleTakers found = RulesTakingProgrammes(guide, WatchRuleMatcher(list));
    std::vector<int> taken(list.size());
    for (const int rule : found.Takers) {
        QVERIFY(rule >= 0);
        ++taken[static_cast<std::size_t>(rule)];
    }
    // The rules after it took every programme it gave up on, and the third one none.
    QCOMPARE(taken, (std::vector<int>{2, 2998, 0}));
    QCOMPARE(found.GaveUp, (RuleGiveUps{2998, 0, 0}));
    QCOMPARE(RuleGiveUpMessages(list, found.GaveUp),
             QStringList{u"Rule 'Bomb' gave up on 2,998 programmes (too complex)"_s});
    QCOMPARE(RuleGiveUpMessages(list, {1, 0, 0}),
             QStringList{u"Rule 'Bomb' gave up on 1 programme (too complex)"_s});

    // The same guide read as the import reads it, the rules matched in the reader's threads: the same
    // rule for each programme, and every thread's give-ups counted.
    QByteArray text;
    for (const GuideProgramme& programme : guide.Programmes) {
        text += Programme(QByteArray::fromStdString(programme.Title));
    }
    const QByteArray bytes = SmallGuide(text);
    const WatchRuleMatcher matcher(list);
    RulesWhileReading beside(matcher);
    GuideReadOptions options;
    beside.Install(options);
    Guide read;
    ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test",
                  options, read);
    const RuleTakers whileRead = TakersFromClasses(read, beside.GaveUp());
    QCOMPARE(whileRead.Takers, found.Takers);
    QCOMPARE(whileRead.GaveUp, found.GaveUp);
}

void TestWatchRuleMatch::aPatternsOwnLimitCannotRaiseTheBound_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("run"); // the title: so many "a" and "!"
    QTest::addColumn<int>("gaveUp");

    // "(a+)+$" needs about 2^(run + 1) steps to find no match: 20 are beyond the program's bound, 15
    // within it.
    QTest::newRow("beyond the bound") << u"(a+)+$"_s << 20 << 1;
    QTest::newRow("within the bound") << u"(a+)+$"_s << 15 << 0;
    QTest::newRow("a higher limit of its own") << u"(*LIMIT_MATCH=10000000)(a+)+$"_s << 20 << 1;
    QTest::newRow("after another start item") << u"(*UTF)(*LIMIT_MATCH=10000000)(a+)+$"_s << 20 << 1;
    QTest::newRow("with leading zeros") << u"(*LIMIT_MATCH=0000000200000)(a+)+$"_s << 16 << 1;
    QTest::newRow("a lower limit of its own stays") << u"(*LIMIT_MATCH=20000)(a+)+$"_s << 15 << 1;
}

void TestWatchRuleMatch::aPatternsOwnLimitCannotRaiseTheBound() {
    QFETCH(QString, pattern);
    QFETCH(int, run);
    QFETCH(int, gaveUp);
    WatchRule rule;
    rule.Name = u"R"_s;
    rule.Title = pattern;
    rule.Match = RuleMatch::Regex;
    GuideProgramme programme;
    programme.Title = std::string(static_cast<std::size_t>(run), 'a') + "!";
    RuleGiveUps counted;
    QCOMPARE(WatchRuleMatcher({rule}).RuleTaking(programme, std::string_view(), &counted), -1);
    QCOMPARE(counted, RuleGiveUps{gaveUp});
}

QTEST_GUILESS_MAIN(TestWatchRuleMatch)
#include "test_watchrulematch.moc"
