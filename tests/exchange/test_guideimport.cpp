// SPDX-License-Identifier: GPL-3.0-or-later
// From programmes to entry lines: titles, local times, the channel found or made for each guide
// channel, and the entries the list already holds.

#include <QTest>

#include "core/cp1252.h"
#include "exchange/guideimport.h"
#include "model/entryline.h"
#include "support/failure.h"

using namespace Qt::StringLiterals;

namespace {

// Parses the bytes in memory, so no test needs a guide on disk. The filter goes in through the
// options and acts during reading: what it refuses never reaches guide.Programmes.
Guide ReadText(const QByteArray& bytes, const std::string& language = "en", GuideProgrammeFilter keep = {}) {
    Guide guide;
    GuideReadOptions options;
    options.Language = language;
    options.Keep = std::move(keep);
    ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                  options, guide);
    return guide;
}

// The arguments are pasted in as they are, so a title holding markup characters must already be
// escaped. A null stop leaves the attribute out entirely, which is how tests get a programme with
// no end; an empty string would still write stop="".
QByteArray Programme(const char* start, const char* stop, const char* channel, const char* title) {
    QByteArray text = "<programme start=\"" + QByteArray(start) + "\"";
    if (stop != nullptr) {
        text += " stop=\"" + QByteArray(stop) + "\"";
    }
    return text + " channel=\"" + channel + "\"><title>" + title + "</title></programme>\n";
}

// Each string is a whole table line: the identifier padded to four columns, a blank, then the
// description, as in "RADI Radio".
ChannelTable Table(std::initializer_list<const char*> lines) {
    ChannelTable table;
    for (const char* line : lines) {
        table.Add(ShortText(line));
    }
    return table;
}

// PlanGuideImport takes the chosen programmes as indexes into guide.Programmes. This chooses them
// all, in reading order: three programmes give 0, 1, 2.
std::vector<int> All(const Guide& guide) {
    std::vector<int> all(guide.Programmes.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    return all;
}

// Entry and channel lines hold Windows-1252 bytes. Decoding them first lets QCOMPARE work on
// QStrings, so expected values can be written as ordinary Unicode literals.
QString Latin(ShortText text) {
    return FromWindows1252(text);
}

} // namespace

class TestGuideImport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test function. Entry lines carry local time, so without a
    // fixed zone the expected hours would depend on the machine running the tests.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void entryTitles_data() {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("subTitle");
        QTest::addColumn<QString>("entry");
        const QByteArray long220(220, 'a');
        const QByteArray long300(300, 'b');
        QTest::newRow("title alone") << QByteArray("News") << QByteArray() << u"News"_s;
        QTest::newRow("with sub-title")
            << QByteArray("Tatort") << QByteArray("Der Fall") << u"Tatort - Der Fall"_s;
        // Blanks, tabs and line breaks in a row become one blank and the ends are trimmed, in each
        // part separately, before " - " joins them.
        QTest::newRow("whitespace collapsed")
            << QByteArray("  Late\n\t  night  ") << QByteArray(" jazz\r\n") << u"Late night - jazz"_s;
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // in one piece, \x01B and \x7fC would each be read as a single longer escape.
        QTest::newRow("controls made blanks") << QByteArray("A\x01"
                                                            "B\x7f"
                                                            "C")
                                              << QByteArray() << u"A B C"_s;
        // The input is UTF-8, and both é and € exist in Windows-1252, so neither is lost.
        QTest::newRow("accents kept")
            << QByteArray("Caf\xc3\xa9 \xe2\x82\xac") << QByteArray() << u"Café €"_s;
        // A character Windows-1252 lacks becomes one question mark, however many bytes it had: the
        // last one takes four in UTF-8 and still gives a single mark.
        QTest::newRow("other scripts")
            << QByteArray("\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xba") << QByteArray() << u"?? ?"_s;
        // 220 + 3 for " - " + 8 makes 231, over the 225 a title may have. The sub-title is then
        // dropped whole rather than cut short.
        QTest::newRow("sub-title does not fit")
            << long220 << QByteArray("Part two") << QString::fromLatin1(long220);
        // 214 + 3 + 8 is exactly 225, the longest title that stays complete. With the 30
        // characters ahead of it, the entry line comes to 255.
        QTest::newRow("just fits") << QByteArray(214, 'a') << QByteArray("Part two")
                                   << QString::fromLatin1(QByteArray(214, 'a') + " - Part two");
        // A title that is too long by itself keeps its first 225 characters, which leaves no room
        // for a sub-title.
        QTest::newRow("long title cut")
            << long300 << QByteArray("x") << QString::fromLatin1(long300.left(225));
        // A sub-title never stands in for a missing title: with nothing but whitespace in the
        // title, the result is empty.
        QTest::newRow("empty") << QByteArray(" \n ") << QByteArray("Only a sub-title") << QString();
    }
    void entryTitles() {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, subTitle);
        QFETCH(QString, entry);
        const ShortText made = GuideEntryTitle(
            std::string_view(title.constData(), static_cast<std::size_t>(title.size())),
            std::string_view(subTitle.constData(), static_cast<std::size_t>(subTitle.size())));
        if (entry.isEmpty()) {
            QVERIFY(IsEmptyText(made));
        } else {
            QCOMPARE(Latin(made), entry);
        }
    }

    // The channel text and the mark come from the caller, not the guide: the second programme
    // belongs to "d" and still gets K12. Without a stop, the five places of the end time stay
    // blank so the later columns keep their position. The third crosses the change to summer time:
    // 01:30 +0100 to 03:30 +0200 is one real hour, but the line shows both clock times. The last
    // moves to the next day: 23:30 -0500 is 04:30 UTC, so 05:30 in Berlin.
    void programmesBecomeEntryLines() {
        const Guide guide = ReadText(
            "<tv><channel id=\"c\"><display-name>Channel One</display-name></channel>\n" +
            Programme("20260314201500 +0100", "20260314214530 +0100", "c", "Concert") +
            Programme("20260314230000 +0100", nullptr, "d", "Night") +
            Programme("20260329013000 +0100", "20260329033000 +0200", "c", "Over the change") +
            Programme("20260314233000 -0500", "20260315003000 -0500", "c", "From New York") + "</tv>");
        // Checked first because the lines below index up to 3, and a failed QCOMPARE leaves the
        // test function.
        QCOMPARE(guide.Programmes.size(), std::size_t(4));
        ShortText line;
        QVERIFY(MakeGuideEntry(guide.Programmes[0], ShortText("K12"), '+', line));
        QCOMPARE(Latin(line), u"2026-03-14 20:15-21:45 K12  + Concert"_s);
        QVERIFY(MakeGuideEntry(guide.Programmes[1], ShortText("K12"), '?', line));
        QCOMPARE(Latin(line), u"2026-03-14 23:00-      K12  ? Night"_s);
        QVERIFY(MakeGuideEntry(guide.Programmes[2], ShortText("K12"), '-', line));
        QCOMPARE(Latin(line), u"2026-03-29 01:30-03:30 K12  - Over the change"_s);
        QVERIFY(MakeGuideEntry(guide.Programmes[3], ShortText("K12"), '?', line));
        QCOMPARE(Latin(line), u"2026-03-15 05:30-06:30 K12  ? From New York"_s);
    }

    void programmesThatCannotBeEntries() {
        const Guide guide = ReadText(
            "<tv>" + Programme("whenever", nullptr, "c", "No start") +
            Programme("20260314200000", nullptr, "c", "  ") +
            Programme("20260314220000 +0100", "20260314210000 +0100", "c", "Stop before start") +
            Programme("20260314230000 +0100", "20260314230000 +0100", "c", "No time at all") + "</tv>");
        ShortText line;
        QVERIFY(!MakeGuideEntry(guide.Programmes[0], ShortText("C"), '?', line));
        QVERIFY(!MakeGuideEntry(guide.Programmes[1], ShortText("C"), '?', line));
        QVERIFY(!MakeGuideEntry(guide.Programmes[2], ShortText("C"), '?', line));
        QVERIFY(MakeGuideEntry(guide.Programmes[3], ShortText("C"), '?', line));
        QCOMPARE(Latin(line), u"2026-03-14 23:00-23:00 C    ? No time at all"_s);
    }

    // With every identifier of the editor's form in use, a new channel stops the import with a message.
    void noIdentifierLeftStopsTheImport() {
        EntryList list;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            for (int suffix = 0; suffix <= 26; ++suffix) {
                for (int number = 1; number <= 99; ++number) {
                    std::string line = "2026-03-14 20:00-21:00 " + std::string(1, letter) +
                                       (number < 10 ? "0" : "") + std::to_string(number) +
                                       (suffix == 0 ? ' ' : static_cast<char>('A' + suffix - 1)) + " ? Taken";
                    list.Add(ShortText(line));
                }
            }
        }
        const Guide guide = ReadText("<tv><channel id=\"n\"><display-name>New</display-name></channel>" +
                                     Programme("20260314200000", nullptr, "n", "First") + "</tv>");
        try {
            PlanGuideImport(guide, All(guide), ChannelTable(), list, '?');
            QFAIL("the import went on without an identifier");
        } catch (const Failure& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()),
                     u"No channel identifier is left for the channel New: all 69,498 of the form A01 to "
                     "Z99Z are in use"_s);
        }
    }

    void channelMapping_data() {
        QTest::addColumn<QByteArray>("channelElement"); // empty: the guide has none for "c.example"
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QString>("newLine"); // empty: none made
        const auto row = [](const char* name, const char* element, QStringList table, QStringList entries,
                            const char* ident, const char* newLine) {
            QTest::newRow(name) << QByteArray(element) << table << entries << QString::fromLatin1(ident)
                                << QString::fromLatin1(newLine);
        };
        const char* erste = "<channel id=\"c.example\"><display-name>ARD</display-name>"
                            "<display-name>Das Erste</display-name></channel>";
        row("an existing description", erste, {u"AR1  das erste"_s, u"ZDF  ZDF"_s}, {}, "AR1", "");
        row("a new identifier", erste, {u"ZDF  ZDF"_s}, {}, "A01", "A01  ARD");
        row("an identifier in use", erste, {u"A01  Another"_s}, {}, "A02", "A02  ARD");
        row("in use by an entry", erste, {}, {u"2026-03-14 20:00-21:00 a01  ? x"_s}, "A02", "A02  ARD");
        row("the next free number",
            "<channel id=\"c.example\"><display-name>Arte HD</display-name></channel>",
            {u"A01  x"_s, u"A02  y"_s, u"A04  z"_s}, {}, "A03", "A03  Arte HD");
        QStringList everyNumber;
        for (int number = 1; number <= 99; ++number) {
            everyNumber.append(u"A%1  taken"_s.arg(number, 2, 10, QLatin1Char('0')));
        }
        row("every number of the letter taken", erste, everyNumber, {}, "A01A", "A01A ARD");
        row("the first letter, accents dropped",
            "<channel id=\"c.example\"><display-name>\xc3\x96-1 Kultur</display-name></channel>", {}, {},
            "O01", "O01  \xd6-1 Kultur");
        row("a name that starts with digits",
            "<channel id=\"c.example\"><display-name>3sat</display-name></channel>", {}, {}, "S01",
            "S01  3sat");
        row("no channel element", "", {}, {}, "C01", "C01  c.example");
        row("no channel element, known by its id", "", {u"K9   C.EXAMPLE"_s}, {}, "K9", "");
        row("no letters at all", "<channel id=\"c.example\"><display-name>123</display-name></channel>", {},
            {}, "A01", "A01  123");
    }
    void channelMapping() {
        QFETCH(QByteArray, channelElement);
        QFETCH(QStringList, table);
        QFETCH(QStringList, entries);
        QFETCH(QString, ident);
        QFETCH(QString, newLine);
        const Guide guide = ReadText("<tv>" + channelElement +
                                     Programme("20260314200000", nullptr, "c.example", "Show") + "</tv>");
        ChannelTable channels;
        for (const QString& line : table) {
            channels.Add(ToWindows1252(line));
        }
        EntryList list;
        for (const QString& line : entries) {
            list.Add(ToWindows1252(line));
        }
        const GuideImport import = PlanGuideImport(guide, All(guide), channels, list, '?');
        QCOMPARE(import.Added, 1);
        QCOMPARE(Latin(TrimRight(EntryChannelOf(import.Lines[0]))), ident);
        if (newLine.isEmpty()) {
            QVERIFY(import.NewChannelLines.empty());
        } else {
            QCOMPARE(import.NewChannelLines.size(), std::size_t(1));
            QCOMPARE(Latin(import.NewChannelLines[0]), newLine);
        }
    }

    // Channels whose names start alike get the next numbers of their letter, each its own.
    void channelsMadeInOneImportDoNotClash() {
        // Each line made has to count as taken, and as findable, for the programmes that follow;
        // otherwise Sport 1 and Sport 2 would both become S01. The channel "unused" has no
        // programme, so it gets no line.
        const Guide guide =
            ReadText("<tv><channel id=\"a\"><display-name>Sport 1</display-name></channel>"
                     "<channel id=\"b\"><display-name>Sport 2</display-name></channel>"
                     "<channel id=\"c\"><display-name>sport 1</display-name></channel>"
                     "<channel id=\"unused\"><display-name>Sport 3</display-name></channel>"
                     "<channel id=\"d\"><display-name>Das Erste</display-name></channel>"
                     "<channel id=\"e\"><display-name>Deutschlandfunk</display-name></channel>" +
                     Programme("20260314200000", nullptr, "a", "First") +
                     Programme("20260314200000", nullptr, "b", "Second") +
                     Programme("20260314210000", nullptr, "c", "Third") +
                     Programme("20260314220000", nullptr, "d", "Fourth") +
                     Programme("20260314230000", nullptr, "e", "Fifth") + "</tv>");
        const GuideImport import = PlanGuideImport(guide, All(guide), ChannelTable(), EntryList(), '?');
        QCOMPARE(import.Added, 5);
        QStringList made;
        for (const ShortText& line : import.NewChannelLines) {
            made.append(Latin(line));
        }
        QCOMPARE(made, (QStringList{u"S01  Sport 1"_s, u"S02  Sport 2"_s, u"D01  Das Erste"_s,
                                    u"D02  Deutschlandfunk"_s}));
        // The third channel has the first one's name: it finds the line just made.
        QCOMPARE(Latin(EntryChannelOf(import.Lines[2])), u"S01 "_s);
    }

    // The seven programmes split into 2 added, 2 already there and 3 skipped: one with an
    // unreadable start, one with no title and one with no channel.
    void entriesAlreadyInTheListAndSkippedOnes() {
        const Guide guide = ReadText(
            "<tv><channel id=\"c\"><display-name>Radio</display-name></channel>" +
            Programme("20260314200000 +0100", "20260314210000 +0100", "c", "Already there") +
            Programme("20260314210000 +0100", "20260314220000 +0100", "c", "New") +
            Programme("20260314210000 +0100", "20260314220000 +0100", "c", "New") +
            Programme("20260314190000 +0100", "20260314200000 +0100", "c", "Earlier") +
            Programme("bad", nullptr, "c", "No start") + Programme("20260314230000 +0100", nullptr, "c", "") +
            "<programme start=\"20260314200000\"><title>No channel</title></programme></tv>");
        EntryList list;
        list.Add(ShortText("2026-03-14 20:00-21:00 RADI + Already there")); // marked otherwise
        list.Add(ShortText("2026-03-14 20:00-21:00 RADI ? Already there too"));
        const GuideImport import = PlanGuideImport(guide, All(guide), Table({"RADI Radio"}), list, '?');
        QCOMPARE(import.Added, 2);
        // One is the programme that matches the list apart from its mark. The other is the second
        // "New", which repeats a line this same import has just planned.
        QCOMPARE(import.AlreadyInList, 2);
        QCOMPARE(import.Skipped, 3);
        QCOMPARE(import.Lines.size(), std::size_t(2));
        // The lines come out by time, not in guide order: "Earlier" is read after both "New"
        // programmes but stands first.
        QCOMPARE(Latin(import.Lines[0]), u"2026-03-14 19:00-20:00 RADI ? Earlier"_s);
        QCOMPARE(Latin(import.Lines[1]), u"2026-03-14 21:00-22:00 RADI ? New"_s);
    }

    // Fills the list with 28 × 24 = 672 entries in time order, then looks up one in the middle,
    // the very first and the very last, where a search most easily misses by one. Only the mark
    // may differ. A trailing blank in the title, or another case in channel or title, makes it a
    // different entry, and a date past the end finds nothing.
    void theListIsSearchedNotScanned() {
        EntryList list;
        for (int day = 1; day <= 28; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                list.Add(ShortText(
                    QString::asprintf("2026-02-%02d %02d:00-%02d:30 K1   - Hour %d", day, hour, hour, hour)
                        .toStdString()));
            }
        }
        QVERIFY(IsEntryInList(ShortText("2026-02-14 13:00-13:30 K1   + Hour 13"), list));
        QVERIFY(IsEntryInList(ShortText("2026-02-01 00:00-00:30 K1   ? Hour 0"), list));
        QVERIFY(IsEntryInList(ShortText("2026-02-28 23:00-23:30 K1   - Hour 23"), list));
        QVERIFY(!IsEntryInList(ShortText("2026-02-14 13:00-13:30 K1   - Hour 13 "), list));
        QVERIFY(!IsEntryInList(ShortText("2026-02-14 13:00-13:30 k1   - Hour 13"), list));
        QVERIFY(!IsEntryInList(ShortText("2026-02-14 13:00-13:30 K1   - hour 13"), list));
        QVERIFY(!IsEntryInList(ShortText("2026-03-01 00:00-00:30 K1   - Hour 0"), list));
    }

    // Empty lists let everything through. Within a list one hit is enough; when both lists are
    // given, a programme must satisfy both. Titles match on a part of the text and channels on the
    // id, both ignoring case.
    void matchingByTitleAndChannel_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("kept");
        const QString sky = u"The Sky at Night"_s;
        QTest::newRow("no filter") << QStringList() << QStringList()
                                   << QStringList{sky, u"News"_s, u"Sky high"_s, u"Karambolage"_s};
        QTest::newRow("a title, case ignored")
            << QStringList{u"SKY"_s} << QStringList() << QStringList{sky, u"Sky high"_s};
        QTest::newRow("two titles") << QStringList{u"sky"_s, u"news"_s} << QStringList()
                                    << QStringList{sky, u"News"_s, u"Sky high"_s};
        QTest::newRow("a title on a channel")
            << QStringList{u"sky"_s} << QStringList{u"BBC4.uk"_s} << QStringList{sky};
        QTest::newRow("two channels") << QStringList() << QStringList{u"arte.de"_s, u"bbc4.uk"_s}
                                      << QStringList{sky, u"News"_s, u"Sky high"_s, u"Karambolage"_s};
        QTest::newRow("a channel without programmes")
            << QStringList() << QStringList{u"zdf.de"_s} << QStringList();
    }
    void matchingByTitleAndChannel() {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, kept);
        // Karambolage has "sky" only in its sub-title and must not be kept for that word, which
        // shows that the filter looks at the title alone. News at 21:00 stands before Sky high at
        // 20:00 because reading keeps the order of the text.
        const Guide guide =
            ReadText("<tv>" + Programme("20260314200000", nullptr, "bbc4.uk", "The Sky at Night") +
                         Programme("20260314210000", nullptr, "bbc4.uk", "News") +
                         Programme("20260314200000", nullptr, "arte.de", "Sky high") +
                         "<programme start=\"20260314200000\" channel=\"arte.de\"><title>Karambolage</title>"
                         "<sub-title>The sky</sub-title></programme></tv>",
                     "en", TitleAndChannelFilter(titles, channels));
        QStringList read;
        for (const GuideProgramme& programme : guide.Programmes) {
            read << QString::fromStdString(programme.Title);
        }
        QCOMPARE(read, kept);
    }
};

// Runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestGuideImport)
#include "test_guideimport.moc"
