// SPDX-License-Identifier: GPL-3.0-or-later
// The rules file on real files in a temporary folder: read, written back, and the rules that cannot
// be used named.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "core/watchrules.h"
#include "support/failure.h"

namespace {

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// a test reads it. Binary mode keeps the line ends as given.
void WriteBytes(const std::string& file, const QByteArray& bytes) {
    std::ofstream(file, std::ios::binary) << bytes.toStdString();
}

// Binary mode again, since the tests look for \r\n in what was written. A file that cannot be
// opened gives an empty array.
QByteArray ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return QByteArray::fromStdString(bytes.str());
}

} // namespace

using namespace Qt::StringLiterals;

class TestWatchRules final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pathBesideTheDataFile_data();
    void pathBesideTheDataFile();
    void missingFileHasNoRules();
    void aFileThatCannotBeTakenSaysWhy_data();
    void aFileThatCannotBeTakenSaysWhy();
    void readsEveryFieldInOrder();
    void writtenBackReadsTheSame();
    void valuesItCannotReadAreKeptAndNamed();
    void problems_data();
    void problems();
    void disabledRulesAreNotChecked();
    void channelIdsAreSeparatedByCommasOrBlanks();
    void problemsNameTheFieldsAsAskedFor();
    void namesThatCannotBeSectionsAreRefused_data();
    void namesThatCannotBeSectionsAreRefused();
    void failedWriteLeavesTheOldFile();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_file;
};

void TestWatchRules::init() {
    // A new folder for each data row; the old one is deleted with its file, which
    // missingFileHasNoRules() relies on.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->filePath(QStringLiteral("week.zvr")).toStdString();
}

void TestWatchRules::pathBesideTheDataFile_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("rules");
    QTest::newRow("plain") << "/home/u/week.zvd"
                           << "/home/u/week.zvr";
    // The extension is matched in capitals too and replaced in lower case, while the base name
    // keeps its case.
    QTest::newRow("capitals") << "/home/u/WEEK.ZVD"
                              << "/home/u/WEEK.zvr";
    QTest::newRow("no extension") << "/home/u/week"
                                  << "/home/u/week.zvr";
    // A dot in a folder name does not start an extension, so ".zvr" is added at the end.
    QTest::newRow("dot in the folder") << "/home/u.v/week"
                                       << "/home/u.v/week.zvr";
    // Just the last extension is replaced.
    QTest::newRow("two dots") << "week.old.zvd"
                              << "week.old.zvr";
}

void TestWatchRules::pathBesideTheDataFile() {
    QFETCH(QString, data);
    QFETCH(QString, rules);
    QCOMPARE(QString::fromStdString(WatchRulesPath(data.toStdString())), rules);
}

void TestWatchRules::missingFileHasNoRules() {
    QVERIFY(ReadWatchRules(m_file).empty());
}

void TestWatchRules::aFileThatCannotBeTakenSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << u"folder"_s << u"Is a directory"_s;
    QTest::newRow("a named pipe") << u"fifo"_s << u"is not a regular file"_s;
    QTest::newRow("over 16 MB") << u"large"_s << u"larger than 16 MB, more than a settings file holds"_s;
    // A NUL would hide the rest of its line: a rule's title cut, or a section whose keys join the rule
    // before it.
    QTest::newRow("a NUL in a title") << u"[One]\nTitle=Ne\0ws\n"_s << u"a NUL byte on line 2"_s;
    QTest::newRow("a NUL before a section")
        << u"[One]\nTitle=News\n\0[Two]\nTitle=Sport\n"_s << u"a NUL byte on line 3"_s;
}

void TestWatchRules::aFileThatCannotBeTakenSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(QString::fromStdString(m_file)));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(m_file.c_str(), 0600), 0);
    } else if (kind == u"large"_s) {
        WriteBytes(m_file, "[One]\nTitle=News\n;" + QByteArray(16 << 20, 'x') + "\n");
    } else {
        WriteBytes(m_file, kind.toUtf8());
    }
    try {
        ReadWatchRules(m_file);
        QFAIL("the file was taken");
    } catch (const Failure& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()),
                 u"Cannot open file "_s + QString::fromStdString(m_file) + u": "_s + reason);
    }
}

void TestWatchRules::readsEveryFieldInOrder() {
    // The first section ends its lines with \r\n and the others with \n, and both must read alike.
    // The second also varies the case of keys and values, and the comment line must not become a
    // rule.
    WriteBytes(m_file, "; made by hand\r\n"
                       "[Tatort on Sundays]\r\n"
                       "Title=Tatort\r\n"
                       "Match=words\r\n"
                       "Where=title\r\n"
                       "Channels=ard.de, one.ard.de\r\n"
                       "Days=Sun\r\n"
                       "From=20:00\r\n"
                       "To=22:00\r\n"
                       "NewOnly=1\r\n"
                       "Mark=+\r\n"
                       "Enabled=1\r\n"
                       "\r\n"
                       "[Jazz]\n"
                       "title=Jazz\n"
                       "match=REGEX\n"
                       "where=all\n"
                       "days=mon,Tue,FRI\n"
                       "Enabled=0\n"
                       "Colour=blue\n"
                       "[Plain]\n"
                       "Title=News\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(3));
    const WatchRule& tatort = rules[0];
    QCOMPARE(tatort.Name, u"Tatort on Sundays"_s);
    QCOMPARE(tatort.Title, u"Tatort"_s);
    QCOMPARE(tatort.Match, RuleMatch::Words);
    QCOMPARE(tatort.Where, RuleWhere::Title);
    // The blank after the comma is not part of the second channel.
    QCOMPARE(tatort.Channels, QStringList({u"ard.de"_s, u"one.ard.de"_s}));
    // Sunday is bit 6 of the day mask, the value 64.
    QCOMPARE(tatort.Days, std::uint8_t(1u << 6));
    QCOMPARE(tatort.From, u"20:00"_s);
    QCOMPARE(tatort.To, u"22:00"_s);
    QVERIFY(tatort.NewOnly);
    QCOMPARE(tatort.Mark, '+');
    QVERIFY(tatort.Enabled);
    QVERIFY(WatchRuleProblem(tatort).isEmpty());

    const WatchRule& jazz = rules[1];
    QCOMPARE(jazz.Match, RuleMatch::Regex);
    QCOMPARE(jazz.Where, RuleWhere::All);
    // The days were given as "mon,Tue,FRI" and come back in one spelling, so the case in the file
    // is not kept.
    QCOMPARE(RuleDaysText(jazz.Days), u"Mon,Tue,Fri"_s);
    QVERIFY(!jazz.Enabled);
    // Colour is no known key. It is kept with the rule so that writing the file back does not lose
    // it.
    QCOMPARE(jazz.OtherKeys.size(), std::size_t(1));
    QCOMPARE(jazz.OtherKeys[0].first, u"Colour"_s);

    // What the file leaves out is the default.
    const WatchRule& plain = rules[2];
    QCOMPARE(plain.Match, RuleMatch::Contains);
    QCOMPARE(plain.Where, RuleWhere::Title);
    QVERIFY(plain.Channels.isEmpty());
    // No bit is set when Days is left out.
    QCOMPARE(plain.Days, std::uint8_t(0));
    QVERIFY(plain.From.isEmpty() && plain.To.isEmpty());
    QVERIFY(!plain.NewOnly);
    QCOMPARE(plain.Mark, '?');
    QVERIFY(plain.Enabled);
}

void TestWatchRules::writtenBackReadsTheSame() {
    // The names are not in alphabetical order, so sorting the rules on the way would fail the
    // order checks below.
    WriteBytes(m_file, "[Zebra first]\nTitle=Z\nColour=blue\nTitle=second title kept\n"
                       "[ Blanks  inside  ]\nTitle=Café à Paris\nMatch=exact\nChannels=A.de,b.DE\n"
                       "Days=Sat,Sun\nFrom=22:00\nTo=02:00\nMark=-\nFuture=x=y\n"
                       "[Alpha last]\nTitle=(a|b)+\nMatch=regex\nEnabled=0\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(3));
    // Blanks at the ends of the header are dropped, while the two in the middle stay.
    QCOMPARE(rules[1].Name, u"Blanks  inside"_s);
    QCOMPARE(rules[0].OtherKeys.size(), std::size_t(2)); // the unknown key and the repeated one

    FileIdentity written;
    WriteWatchRules(m_file, rules, &written);
    // The identity handed back by the write must be that of the file now on disk, so nothing may
    // change the file between the two calls.
    QCOMPARE(written, IdentifyFile(m_file));
    const QByteArray bytes = ReadBytes(m_file);
    QVERIFY2(bytes.startsWith("[Zebra first]\r\nTitle=Z\r\n"), bytes.constData());
    QVERIFY(bytes.contains("Colour=blue\r\n"));
    // The line is split at its first equals sign, so the value "x=y" survives whole.
    QVERIFY(bytes.contains("Future=x=y\r\n"));
    QVERIFY(bytes.contains("Title=Café à Paris\r\n"));
    QVERIFY(bytes.indexOf("[Zebra first]") < bytes.indexOf("[Blanks  inside]"));
    QVERIFY(bytes.indexOf("[Blanks  inside]") < bytes.indexOf("[Alpha last]"));

    const std::vector<WatchRule> again = ReadWatchRules(m_file);
    QVERIFY(again == rules);
    // The repeated Title must be written after the real one; the other way round, "second title
    // kept" would become the title on the next read.
    QCOMPARE(again[0].Title, u"Z"_s);
}

void TestWatchRules::valuesItCannotReadAreKeptAndNamed() {
    // Two values are faulty here, but the expected message names just the first, Match.
    WriteBytes(m_file, "[Broken]\nTitle=Tatort\nMatch=fuzzy\nDays=Sun,Mo\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(1));
    QCOMPARE(WatchRuleProblem(rules[0]),
             u"Rule 'Broken': Match 'fuzzy' is not contains, words, exact or regex"_s);
    WriteWatchRules(m_file, rules);
    const QByteArray bytes = ReadBytes(m_file);
    // The Days text is kept whole, with the valid Sun beside the faulty Mo, so a user can still
    // correct it in the file.
    QVERIFY2(bytes.contains("Match=fuzzy\r\n") && bytes.contains("Days=Sun,Mo\r\n"), bytes.constData());
    QVERIFY(!bytes.contains("Match=contains"));
    QVERIFY(ReadWatchRules(m_file) == rules);
}

void TestWatchRules::problems_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("problem");
    QTest::newRow("usable") << QByteArray("Title=Tatort\nFrom=00:00\nTo=24:00") << QString();
    QTest::newRow("no title") << QByteArray("Match=words") << u"Rule 'Broken': the Title is empty"_s;
    QTest::newRow("blank title") << QByteArray("Title=  ") << u"Rule 'Broken': the Title is empty"_s;
    QTest::newRow("regular expression")
        << QByteArray("Title=(Tatort\nMatch=regex")
        << u"Rule 'Broken': the regular expression is not valid: missing closing parenthesis at 7"_s;
    QTest::newRow("parenthesis is no fault in contains") << QByteArray("Title=(Tatort") << QString();
    QTest::newRow("match") << QByteArray("Title=x\nMatch=like")
                           << u"Rule 'Broken': Match 'like' is not contains, words, exact or regex"_s;
    QTest::newRow("where") << QByteArray("Title=x\nWhere=desc")
                           << u"Rule 'Broken': Where 'desc' is not title or all"_s;
    QTest::newRow("day") << QByteArray("Title=x\nDays=Mon,Sonntag")
                         << u"Rule 'Broken': the day 'Sonntag' is not Mon, Tue, Wed, Thu, Fri, Sat or Sun"_s;
    QTest::newRow("from") << QByteArray("Title=x\nFrom=25:00")
                          << u"Rule 'Broken': From '25:00' is not a clock time (hh:mm)"_s;
    QTest::newRow("to without leading zero")
        << QByteArray("Title=x\nTo=8:00") << u"Rule 'Broken': To '8:00' is not a clock time (hh:mm)"_s;
    QTest::newRow("to past midnight")
        << QByteArray("Title=x\nTo=24:30") << u"Rule 'Broken': To '24:30' is not a clock time (hh:mm)"_s;
    // An empty value keeps the default, contains, in which a parenthesis is no fault.
    QTest::newRow("empty match") << QByteArray("Title=(Tatort\nMatch=") << QString();
    QTest::newRow("blank match") << QByteArray("Title=(Tatort\nMatch=  ") << QString();
    QTest::newRow("mark") << QByteArray("Title=x\nMark=R") << u"Rule 'Broken': Mark 'R' is not +, - or ?"_s;
    QTest::newRow("new only") << QByteArray("Title=x\nNewOnly=yes")
                              << u"Rule 'Broken': NewOnly 'yes' is not 1 or 0"_s;
    QTest::newRow("first of two faults") << QByteArray("Title=(x\nMatch=regex\nFrom=99:99")
                                         << u"Rule 'Broken': the regular expression is not valid: "
                                            u"missing closing parenthesis at 2"_s;
}

void TestWatchRules::problems() {
    QFETCH(QByteArray, section);
    QFETCH(QString, problem);
    // The valid rule comes first, so WatchRulesProblem has to go on past it to find the fault. The
    // rows leave out the last line break, which is added here.
    WriteBytes(m_file, "[Fine]\nTitle=News\n[Broken]\n" + section + "\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(2));
    QCOMPARE(WatchRuleProblem(rules[1]), problem);
    QCOMPARE(WatchRulesProblem(rules), problem);
}

void TestWatchRules::disabledRulesAreNotChecked() {
    WriteBytes(m_file, "[Off]\nTitle=(\nMatch=regex\nEnabled=0\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    // Asked about one rule, the check ignores Enabled and names the fault; asked about the whole
    // list, it passes over rules that are off.
    QVERIFY(!WatchRuleProblem(rules[0]).isEmpty());
    QVERIFY(WatchRulesProblem(rules).isEmpty());
}

void TestWatchRules::channelIdsAreSeparatedByCommasOrBlanks() {
    WriteBytes(m_file, "[R]\nTitle=News\nChannels=ard.de one.ard.de,, \tzdf.de ,arte.fr\n");
    const std::vector<WatchRule> rules = ReadWatchRules(m_file);
    QCOMPARE(rules.size(), std::size_t(1));
    QCOMPARE(rules[0].Channels, (QStringList{u"ard.de"_s, u"one.ard.de"_s, u"zdf.de"_s, u"arte.fr"_s}));
    QCOMPARE(RuleChannelIds(u" , "_s), QStringList());
}

void TestWatchRules::problemsNameTheFieldsAsAskedFor() {
    WatchRule rule;
    rule.Name = u"R"_s;
    QCOMPARE(WatchRuleProblem(rule), u"Rule 'R': the Title is empty"_s);
    const auto label = [](const QString& key) { return key == u"Title"_s ? u"Text"_s : key; };
    QCOMPARE(WatchRuleProblem(rule, label), u"Rule 'R': the Text is empty"_s);
    rule.Title = u"News"_s;
    rule.To = u"25:00"_s;
    QCOMPARE(WatchRuleProblem(rule, [](const QString& key) { return key + u" field"_s; }),
             u"Rule 'R': To field '25:00' is not a clock time (hh:mm)"_s);
}

void TestWatchRules::namesThatCannotBeSectionsAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // Reading drops blanks at the ends of a header, so this name would come back as a different
    // one.
    QTest::newRow("blank at the start") << u" Tatort"_s;
    // The bracket would end the header too early.
    QTest::newRow("closing bracket") << u"Tatort]"_s;
    QTest::newRow("line break") << u"Tat\nort"_s;
}

void TestWatchRules::namesThatCannotBeSectionsAreRefused() {
    QFETCH(QString, name);
    QVERIFY(!RuleNameProblem(name).isEmpty());
    WriteBytes(m_file, "[Old]\nTitle=x\n");
    WatchRule rule;
    rule.Name = name;
    // The title is valid, so the name alone is the reason for the refusal.
    rule.Title = u"News"_s;
    QVERIFY_THROWS_EXCEPTION(WatchRuleError, WriteWatchRules(m_file, {rule}));
    // The refusal must come before the file is touched.
    QCOMPARE(ReadBytes(m_file), QByteArray("[Old]\nTitle=x\n"));
}

void TestWatchRules::failedWriteLeavesTheOldFile() {
    WriteBytes(m_file, "[Old]\nTitle=x\n");
    // The folder stays writable; the missing write permission of the file itself has to make the
    // write fail.
    QFile::setPermissions(QString::fromStdString(m_file), QFile::ReadOwner);
    WatchRule rule;
    rule.Name = u"New"_s;
    rule.Title = u"News"_s;
    // The rule is valid this time, so the error expected is Failure and not the WatchRuleError of
    // a bad name.
    QVERIFY_THROWS_EXCEPTION(Failure, WriteWatchRules(m_file, {rule}));
    QCOMPARE(ReadBytes(m_file), QByteArray("[Old]\nTitle=x\n"));
}

QTEST_GUILESS_MAIN(TestWatchRules)
#include "test_watchrules.moc"
