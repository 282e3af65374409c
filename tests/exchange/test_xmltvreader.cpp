// SPDX-License-Identifier: GPL-3.0-or-later
// Reading guides: channels and programmes, titles by language, missing stops, entities and other
// XML, gzip, encodings, and the files that are not guides.

#include <QDateTime>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "exchange/programmerepeats.h"
#include "exchange/xmltvreader.h"
#include "guidefiles.h"

using namespace Qt::StringLiterals;

namespace {

// Feeds small guides, as bytes in memory or as files in a temporary folder, to ReadGuideText and
// ReadGuideFile and checks the Guide they fill or the GuideError they throw. Most tests go through
// Read, which gives back the guide; FailureOf calls Read in turn and keeps only the error's
// message. Texts in a guide are UTF-8 and times are seconds since the epoch, so two helpers turn
// them into strings that compare and print well. Tests of gzip, missing files, progress and
// cancelling need real files.
QString Utc(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"yyyy-MM-dd hh:mm"_s);
}

QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Reads with English as the language unless told otherwise. The name test.xml belongs to no file;
// it only labels the bytes and comes back in the error messages. A GuideError passes through to
// the caller.
Guide Read(const QByteArray& bytes, const std::string& language = "en") {
    Guide guide;
    GuideReadOptions options;
    options.Language = language;
    ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                  options, guide);
    return guide;
}

// The message of the failure reading the bytes raises, or an empty text.
QString FailureOf(const QByteArray& bytes) {
    // Only GuideError is turned into a text; any other exception escapes and fails the test.
    try {
        Read(bytes);
    } catch (const GuideError& error) {
        return QString::fromUtf8(error.what());
    }
    // Reached when the bytes were read without an error, so a test that expects a message fails on
    // the empty text.
    return {};
}

} // namespace

class TestXmltvReader : public QObject {
    Q_OBJECT

private slots:
    void channelsAndProgrammes() {
        // The credits and the category are elements whose text is not asked for. Their content,
        // nested tags included, must not leak into the title or description.
        const Guide guide = Read("<?xml version=\"1.0\"?>\n"
                                 "<tv>\n"
                                 "  <channel id=\"das-erste.de\">\n"
                                 "    <display-name lang=\"de\">Das Erste</display-name>\n"
                                 "    <display-name>ARD</display-name>\n"
                                 "    <icon src=\"http://example.org/ard.png\"/>\n"
                                 "  </channel>\n"
                                 "  <programme start=\"20260314201500 +0100\" stop=\"20260314214500 +0100\" "
                                 "channel=\"das-erste.de\">\n"
                                 "    <title>Tatort</title>\n"
                                 "    <sub-title>Der Fall</sub-title>\n"
                                 "    <desc>Ein Krimi.</desc>\n"
                                 "    <credits><actor>Someone <b>bold</b></actor></credits>\n"
                                 "    <category>Crime</category>\n"
                                 "  </programme>\n"
                                 "</tv>\n");
        QCOMPARE(guide.Channels.size(), std::size_t(1));
        QCOMPARE(Text(guide.Channels[0].Id), u"das-erste.de"_s);
        QCOMPARE(guide.Channels[0].DisplayNames.size(), std::size_t(2));
        QCOMPARE(Text(guide.Channels[0].DisplayNames[0]), u"Das Erste"_s);
        QCOMPARE(Text(guide.Channels[0].DisplayNames[1]), u"ARD"_s);
        QCOMPARE(guide.Programmes.size(), std::size_t(1));
        const GuideProgramme& p = guide.Programmes[0];
        // A programme refers to its channel by index into Channels, not by id.
        QCOMPARE(p.Channel, 0);
        QVERIFY(p.HasStart && p.HasStop);
        // 20:15 at +0100 is stored as 19:15 UTC.
        QCOMPARE(Utc(p.Start), u"2026-03-14 19:15"_s);
        QCOMPARE(Utc(p.Stop), u"2026-03-14 20:45"_s);
        QCOMPARE(Text(p.Title), u"Tatort"_s);
        QCOMPARE(Text(p.SubTitle), u"Der Fall"_s);
        QCOMPARE(Text(p.Desc), u"Ein Krimi."_s);
    }

    void titlesByLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subTitle");
        // Two titles are German; the first, Nachrichten, wins over Tagesschau. The sub-title is
        // marked DE in capitals and is found all the same.
        QTest::newRow("the locale's language") << QByteArray("de") << u"Nachrichten"_s << u"Am Abend"_s;
        QTest::newRow("its first title") << QByteArray("en") << u"News"_s << u"Evening"_s;
        // No title is French, so the first one in the file is used.
        QTest::newRow("a language without titles") << QByteArray("fr") << u"News"_s << u"Evening"_s;
        QTest::newRow("no language") << QByteArray("") << u"News"_s << u"Evening"_s;
        // The region in nl-BE does not keep it from matching nl. There is no Dutch sub-title, so
        // that falls back to the first by itself: title and sub-title are chosen independently.
        QTest::newRow("a region of it") << QByteArray("nl") << u"Nieuws"_s << u"Evening"_s;
    }
    void titlesByLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QString, title);
        QFETCH(QString, subTitle);
        const Guide guide = Read(SmallGuide("<programme start=\"20260314200000\" channel=\"one.example\">"
                                            "<title lang=\"en\">News</title>"
                                            "<title lang=\"de\">Nachrichten</title>"
                                            "<title lang=\"de\">Tagesschau</title>"
                                            "<title lang=\"nl-BE\">Nieuws</title>"
                                            "<sub-title lang=\"en\">Evening</sub-title>"
                                            "<sub-title lang=\"DE\">Am Abend</sub-title>"
                                            "</programme>\n"),
                                 language.toStdString());
        // The checked access throws if no programme was read, where a plain index would read past
        // the end.
        QCOMPARE(Text(guide.Programmes.at(0).Title), title);
        QCOMPARE(Text(guide.Programmes.at(0).SubTitle), subTitle);
    }

    void aMissingStopIsTheNextStartOfTheChannel() {
        // In time order, whatever the file order; another channel's programmes do not count.
        const Guide guide = Read(SmallGuide(
            "<programme start=\"20260314220000\" channel=\"one.example\"><title>C</title></programme>\n"
            "<programme start=\"20260314200000\" channel=\"one.example\"><title>A</title></programme>\n"
            "<programme start=\"20260314203000\" channel=\"two.example\"><title>X</title></programme>\n"
            "<programme start=\"20260314210000\" stop=\"20260314213000\" channel=\"one.example\">"
            "<title>B</title></programme>\n"
            "<programme start=\"20260314200000\" channel=\"one.example\"><title>A "
            "again</title></programme>\n"
            "<programme start=\"20260314230000\" channel=\"three.example\"><title>Z</title></programme>\n"));
        // Results keep the order of the file, not of time: index 0 is C at 22:00, index 1 is A at
        // 20:00.
        const auto& p = guide.Programmes;
        QCOMPARE(p.size(), std::size_t(6));
        QVERIFY(!p[0].HasStop); // the last of its channel, though another channel's comes later
        QVERIFY(p[1].HasStop);
        QCOMPARE(Utc(p[1].Stop), u"2026-03-14 21:00"_s);
        QVERIFY(!p[2].HasStop); // alone on its channel
        // A stop that the guide gives is kept, although the next start on the channel is only at
        // 22:00.
        QCOMPARE(Utc(p[3].Stop), u"2026-03-14 21:30"_s);
        // Two programmes share the start 20:00. Neither ends at the other, which would make it
        // zero minutes long; both run to the next later start, 21:00.
        QCOMPARE(Utc(p[4].Stop), u"2026-03-14 21:00"_s);
        QVERIFY(!p[5].HasStop);
    }

    void textsAreCutWhereTheyAreRead() {
        // Each text longer than a read block, so that it comes in many pieces; the cut falls just
        // before a two-byte character, which is left out whole, and nothing after the cut is taken.
        const QByteArray name = QByteArray(GuideNameLimit - 1, 'n') + "\xC3\xA9" + QByteArray(300000, 'x');
        QByteArray names;
        // With the long name before them the channel has 21 names, more than are kept.
        for (int i = 0; i < 20; ++i) {
            names += "<display-name>Name " + QByteArray::number(i) + "</display-name>";
        }
        const Guide guide = Read("<tv><channel id=\"c\"><display-name>" + name + "</display-name>" + names +
                                 "</channel><programme start=\"20260314200000\" channel=\"c\"><title>" +
                                 name + "</title><sub-title>" + name + "</sub-title><desc>" +
                                 QByteArray(GuideDescLimit + 300000, 'd') + "</desc></programme></tv>");
        const GuideProgramme& programme = guide.Programmes.at(0);
        // The two-byte character would begin on the last free byte and end beyond the limit, so
        // the text stays one byte shorter. That free byte is not filled with an x from further on
        // either.
        const std::string cut(GuideNameLimit - 1, 'n');
        QVERIFY(programme.Title == cut);
        QVERIFY(programme.SubTitle == cut);
        // All characters here take one byte, so the cut falls exactly on the limit.
        QVERIFY(programme.Desc == std::string(GuideDescLimit, 'd'));
        const std::vector<std::string>& displayNames = guide.Channels.at(0).DisplayNames;
        QCOMPARE(displayNames.size(), GuideDisplayNameCount);
        QVERIFY(displayNames.front() == cut);
        // The list keeps the first names in file order: the long one and then Name 0 to Name 14,
        // sixteen in all.
        QCOMPARE(Text(displayNames.back()), u"Name 14"_s);
    }

    void tagsLongerThanAnyGuideHasAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Passes the limit by another 1048576 bytes.
        const QByteArray huge(GuideTokenLimit + (1 << 20), 'c');
        QTest::newRow("a comment") << QByteArray("<tv>\n<!--" + huge + "--></tv>");
        QTest::newRow("an attribute") << QByteArray("<tv>\n<programme channel=\"" + huge + "\"/></tv>");
    }
    void tagsLongerThanAnyGuideHasAreRefused() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(FailureOf(bytes),
                 u"Cannot read guide test.xml: a tag or comment longer than 16 MB (line 2)"_s);
        // A text as long is read, and cut where it is read.
        const Guide guide = Read("<tv>\n<programme start=\"20260314200000\" channel=\"c\"><title>" +
                                 QByteArray(GuideTokenLimit + 1000, 't') + "</title></programme></tv>");
        QCOMPARE(guide.Programmes.at(0).Title.size(), GuideNameLimit);
    }

    void aFilterKeepsOnlyWhatItTakes_data() {
        QTest::addColumn<bool>("inTimeOrder");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<int>("classifyThreads"); // 0: the filter alone decides
        QTest::newRow("in time order") << true << false << 0;
        QTest::newRow("out of time order") << false << false << 0;
        QTest::newRow("out of time order, from a file") << false << true << 0;
        QTest::newRow("in time order, classified in threads") << true << false << 3;
        QTest::newRow("out of time order, classified in threads") << false << false << 3;
        QTest::newRow("out of time order, from a file, classified in a thread") << false << true << 1;
    }
    void aFilterKeepsOnlyWhatItTakes() {
        QFETCH(bool, inTimeOrder);
        QFETCH(bool, fromFile);
        QFETCH(int, classifyThreads);
        // Many programmes of two channels; the filter takes two without a stop. The one each ends at
        // is left out, and out of time order it stands before them in the file.
        QByteArray many;
        for (int i = 0; i < 20000; ++i) {
            many += "<programme start=\"20260314100000\" "
                    "channel=\"one.example\"><title>Filler</title></programme>"
                    "<programme start=\"20260314100000\" "
                    "channel=\"two.example\"><title>Filler</title></programme>\n";
        }
        const QByteArray kept =
            "<programme start=\"20260314200000\" channel=\"one.example\"><title>Needle</title></programme>\n"
            "<programme start=\"20260314203000\" channel=\"two.example\"><title>Needle "
            "too</title></programme>\n";
        const QByteArray after =
            "<programme start=\"20260314220000\" channel=\"two.example\"><title>Later</title></programme>\n"
            "<programme start=\"20260314210000\" channel=\"one.example\"><title>Next</title></programme>\n"
            "<programme start=\"20260314230000\" channel=\"one.example\"><title>Last</title></programme>\n";
        const QByteArray bytes = SmallGuide(inTimeOrder ? many + kept + after : after + many + kept);
        GuideReadOptions options;
        std::size_t asked = 0;
        options.Keep = [&asked](const Guide&, const GuideProgramme& programme) {
            ++asked;
            return programme.Title.starts_with("Needle");
        };
        if (classifyThreads > 0) {
            options.ClassifyThreads = classifyThreads;
            options.Classify = [](const GuideProgramme& programme, std::string_view, int) {
                return programme.Title.starts_with("Needle") ? 1 : 0;
            };
            options.Keep = [&asked](const Guide&, const GuideProgramme& programme) {
                ++asked;
                return programme.Class == 1;
            };
        }
        Guide guide;
        QTemporaryDir folder;
        if (fromFile) {
            QVERIFY(ReadGuideFile(WriteGuide(folder, u"guide.xml"_s, bytes), options, guide));
        } else {
            ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          "test.xml", options, guide);
        }
        QCOMPARE(asked, std::size_t(40005));
        QCOMPARE(guide.Programmes.size(), std::size_t(2));
        QCOMPARE(Utc(guide.Programmes[0].Stop), u"2026-03-14 21:00"_s);
        QCOMPARE(Utc(guide.Programmes[1].Stop), u"2026-03-14 22:00"_s);
        QCOMPARE(guide.Channels.size(), std::size_t(2));
    }

    // However the threads' work interleaves, the filter sees every programme once, in guide order, with
    // its class, and what it keeps stands in that order: the same guide gives the same programmes.
    void classifiedProgrammesComeBackInGuideOrder() {
        constexpr int Count = 5000; // many batches of the reader's workers
        QByteArray programmes;
        for (int i = 0; i < Count; ++i) {
            programmes += "<programme start=\"20260314100000\" channel=\"one.example\"><title>" +
                          QByteArray::number(i) + "</title></programme>\n";
        }
        const QByteArray bytes = SmallGuide(programmes);
        GuideReadOptions options;
        options.ClassifyThreads = 3;
        std::array<std::atomic<int>, 3> byThread{};
        options.Classify = [&byThread](const GuideProgramme& programme, std::string_view channelId,
                                       int thread) {
            byThread.at(static_cast<std::size_t>(thread)).fetch_add(1);
            const int number = std::stoi(programme.Title);
            // Some stretches take longer than others, so that work handed out later is often done first.
            for (int turn = (number / 200) % 2 == 0 ? 100 : 0; turn > 0; --turn) {
                std::this_thread::yield();
            }
            return channelId == "one.example" ? number % 3 : -1;
        };
        std::vector<int> seen;
        options.Keep = [&seen](const Guide&, const GuideProgramme& programme) {
            const int number = std::stoi(programme.Title);
            seen.push_back(number);
            return programme.Class == number % 3 && programme.Class != 0;
        };
        Guide guide;
        ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                      options, guide);
        QCOMPARE(seen.size(), std::size_t(Count));
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(guide.Programmes.size(), std::size_t(Count - (Count + 2) / 3));
        for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
            const int number = static_cast<int>(i / 2 * 3 + i % 2 + 1); // 1, 2, 4, 5, 7 ...
            QCOMPARE(Text(guide.Programmes[i].Title), QString::number(number));
            QCOMPARE(guide.Programmes[i].Class, number % 3);
        }
        QCOMPARE(byThread[0] + byThread[1] + byThread[2], Count);
    }

    // A reader merging repeats keeps a programme once however often the guide repeats it, and counts
    // the others in it; one that differs in anything an import reads of it is kept on its own.
    void repeatsAreCountedInTheProgrammeKept_data() {
        QTest::addColumn<QByteArray>("other"); // the second programme's elements, or a whole programme
        QTest::addColumn<bool>("merged");
        QTest::addColumn<int>("classifyThreads");
        const QByteArray same = "<title>News</title><sub-title>Late</sub-title><desc>c0 first</desc>";
        QTest::newRow("the same") << same << true << 0;
        QTest::newRow("the same, classified in threads") << same << true << 2;
        QTest::newRow("another description") << QByteArray("<title>News</title><sub-title>Late</sub-title>"
                                                           "<desc>c0 second</desc>")
                                             << true << 0;
        QTest::newRow("another class")
            << QByteArray("<title>News</title><sub-title>Late</sub-title><desc>c1 first</desc>") << false
            << 2;
        QTest::newRow("another title")
            << QByteArray("<title>Sport</title><sub-title>Late</sub-title>") << false << 0;
        QTest::newRow("another sub-title")
            << QByteArray("<title>News</title><sub-title>Early</sub-title>") << false << 0;
        QTest::newRow("an episode") << same + "<episode-num system=\"xmltv_ns\">0.1.</episode-num>" << false
                                    << 0;
        QTest::newRow("a repeat") << same + "<previously-shown />" << false << 0;
        QTest::newRow("another start")
            << QByteArray("<programme start=\"20260314201500 +0000\" stop=\"20260314210000 +0000\" "
                          "channel=\"one.example\">") +
                   same + "</programme>"
            << false << 0;
        QTest::newRow("another stop")
            << QByteArray("<programme start=\"20260314200000 +0000\" stop=\"20260314211500 +0000\" "
                          "channel=\"one.example\">") +
                   same + "</programme>"
            << false << 0;
        QTest::newRow("another channel")
            << QByteArray("<programme start=\"20260314200000 +0000\" stop=\"20260314210000 +0000\" "
                          "channel=\"two.example\">") +
                   same + "</programme>"
            << false << 0;
    }
    void repeatsAreCountedInTheProgrammeKept() {
        QFETCH(QByteArray, other);
        QFETCH(bool, merged);
        QFETCH(int, classifyThreads);
        const QByteArray timed = "<programme start=\"20260314200000 +0000\" stop=\"20260314210000 +0000\" "
                                 "channel=\"one.example\">";
        const QByteArray first = timed + "<title>News</title><sub-title>Late</sub-title><desc>c0 first</desc>"
                                         "</programme>\n";
        const QByteArray second =
            other.startsWith("<programme") ? other + "\n" : timed + other + "</programme>\n";
        // Between the two and after them, programmes of their own, and the second three times over.
        const QByteArray between = "<programme start=\"20260314180000 +0000\" stop=\"20260314190000 +0000\" "
                                   "channel=\"one.example\"><title>Between</title></programme>\n";
        const QByteArray bytes = SmallGuide(first + between + second + second + second + between);
        GuideReadOptions options;
        options.MergeRepeats = true;
        if (classifyThreads > 0) {
            options.ClassifyThreads = classifyThreads;
            options.Classify = [](const GuideProgramme& programme, std::string_view, int) {
                return programme.Desc.starts_with("c1") ? 1 : 0;
            };
        }
        Guide guide;
        ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                      options, guide);
        std::vector<QString> titles;
        std::vector<int> repeats;
        for (const GuideProgramme& programme : guide.Programmes) {
            titles.push_back(Text(programme.Title));
            repeats.push_back(programme.Repeats);
        }
        // Read as they are, the two are the same or not whatever their hashes.
        options.MergeRepeats = false;
        Guide each;
        ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                      options, each);
        QCOMPARE(IsSameProgramme(each.Programmes[0], each.Programmes[2]), merged);
        if (merged) {
            QCOMPARE(titles, (std::vector<QString>{u"News"_s, u"Between"_s}));
            QCOMPARE(repeats, (std::vector<int>{3, 1}));
        } else {
            QCOMPARE(guide.Programmes.size(), std::size_t(3));
            QCOMPARE(repeats, (std::vector<int>{0, 1, 2}));
        }
    }

    // Programmes whose stop is the next start on their channel are kept each time: what ends them is
    // read later. A reader that merges nothing keeps every programme.
    void programmesWithoutAStopAndReadersThatDoNotMergeKeepEach() {
        const QByteArray open = "<programme start=\"20260314200000 +0000\" channel=\"one.example\">"
                                "<title>Open</title></programme>\n";
        const QByteArray closed = "<programme start=\"20260314100000 +0000\" stop=\"20260314110000 +0000\" "
                                  "channel=\"one.example\"><title>Closed</title></programme>\n";
        const QByteArray bytes = SmallGuide(open + open + closed + closed);
        for (const bool merge : {true, false}) {
            GuideReadOptions options;
            options.MergeRepeats = merge;
            Guide guide;
            ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          "test.xml", options, guide);
            QCOMPARE(guide.Programmes.size(), std::size_t(merge ? 3 : 4));
            QCOMPARE(guide.Programmes[0].Repeats + guide.Programmes[1].Repeats, 0);
            QCOMPARE(guide.Programmes[2].Repeats, merge ? 1 : 0);
        }
    }

    // A classifier that fails stops the read with its failure, as a filter's failure does.
    void aFailingClassifierStopsTheRead() {
        QByteArray programmes;
        for (int i = 0; i < 3000; ++i) {
            programmes += "<programme start=\"20260314100000\" channel=\"one.example\"><title>" +
                          QByteArray::number(i) + "</title></programme>\n";
        }
        const QByteArray bytes = SmallGuide(programmes);
        GuideReadOptions options;
        options.ClassifyThreads = 2;
        options.Classify = [](const GuideProgramme& programme, std::string_view, int) {
            if (programme.Title == "1234") {
                throw Failure("out of rules");
            }
            return 0;
        };
        Guide guide;
        QString failure;
        try {
            ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          "test.xml", options, guide);
        } catch (const Failure& error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, u"out of rules"_s);
    }

    void unreadableStartsAndUnknownChannels() {
        const Guide guide = Read(SmallGuide(
            "<programme start=\"soon\" channel=\"one.example\"><title>No start</title></programme>\n"
            "<programme channel=\"one.example\"><title>Missing start</title></programme>\n"
            "<programme start=\"20260314200000\"><title>No channel</title></programme>\n"
            "<programme start=\"20260314200000\" stop=\"later\" channel=\"bbc1.example\">"
            "<title>Unknown channel</title></programme>\n"));
        const auto& p = guide.Programmes;
        // A programme is kept even when its start or channel cannot be read; the flags tell what
        // is missing, and later steps have to check them.
        QCOMPARE(p.size(), std::size_t(4));
        QVERIFY(!p[0].HasStart);
        QVERIFY(!p[1].HasStart);
        // Without a channel attribute there is no entry to point to, so the index is -1 and must
        // not be used on Channels.
        QCOMPARE(p[2].Channel, -1);
        // The unreadable stop counts as missing and does not harm the start. Nothing later on the
        // channel can supply one.
        QVERIFY(p[3].HasStart && !p[3].HasStop);
        QCOMPARE(guide.Channels.size(), std::size_t(2));
        // An id met only in a programme gets a channel entry of its own, with the id and no
        // display names, so the index is valid here too.
        QCOMPARE(Text(guide.Channels.at(static_cast<std::size_t>(p[3].Channel)).Id), u"bbc1.example"_s);
        QVERIFY(guide.Channels.at(static_cast<std::size_t>(p[3].Channel)).DisplayNames.empty());
    }

    void entitiesCdataAndComments() {
        const Guide guide =
            Read("<?xml version=\"1.0\"?>\n"
                 "<!DOCTYPE tv [\n"
                 "  <!ENTITY show \"Late &amp; Live\">\n"
                 "]>\n"
                 "<tv><programme start=\"20260314200000\" channel=\"c\">"
                 "<title>&show; &lt;1&gt; caf&#233; &#x20AC;5 <!-- a note --><![CDATA[<raw> & all]]></title>"
                 "</programme></tv>");
        // The parser delivers this title in pieces: an entity that holds another entity, character
        // numbers in decimal and hexadecimal, and a CDATA section whose brackets and ampersand are
        // plain text. They are joined without gaps, and the comment between them leaves nothing
        // behind.
        QCOMPARE(Text(guide.Programmes.at(0).Title), u"Late & Live <1> café €5 <raw> & all"_s);
    }

    void externalEntitiesAreNeverRead() {
        // The entity names a file every machine has; the reader must not look at it.
        const Guide guide = Read("<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE tv SYSTEM \"http://example.invalid/xmltv.dtd\" [\n"
                                 "  <!ENTITY secret SYSTEM \"file:///etc/passwd\">\n"
                                 "  <!ENTITY % remote SYSTEM \"http://example.invalid/evil.dtd\">\n"
                                 "  %remote;\n"
                                 "]>\n"
                                 "<tv><programme start=\"20260314200000\" channel=\"c\">"
                                 "<title>A&secret;B</title></programme></tv>");
        // The reference to the external entity adds nothing and does not stop the reading: the
        // letters on both sides of it remain.
        QCOMPARE(Text(guide.Programmes.at(0).Title), u"AB"_s);
    }

    void entityExpansionBombsAreRefused() {
        QByteArray bomb =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE tv [\n<!ENTITY a0 \"ha ha ha ha ha ha ha ha\">\n";
        // Each entity repeats the one before it ten times. The first holds 23 characters, so a11
        // would grow to 23 times 10 to the 11th, over two million million characters, from a few
        // hundred bytes of input.
        for (int i = 1; i < 12; ++i) {
            const QByteArray previous = "&a" + QByteArray::number(i - 1) + ";";
            bomb += "<!ENTITY a" + QByteArray::number(i) + " \"" + previous.repeated(10) + "\">\n";
        }
        bomb +=
            "]>\n<tv><programme start=\"20260314200000\" channel=\"c\"><title>&a11;</title></programme></tv>";
        // Only the beginning is compared, so the reason given after the colon is free to change.
        QVERIFY(FailureOf(bomb).startsWith(u"Cannot read guide test.xml: "_s));
    }

    void declaredEncodings() {
        // 0x80 is the euro sign in windows-1252, 0xA4 in ISO-8859-15, 0xE9 é in both.
        const Guide windows = Read("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                                   "<tv><programme start=\"20260314200000\" channel=\"c\">"
                                   "<title>Caf\xE9 \x80</title></programme></tv>");
        // The declared encoding decides how the bytes are read: the same é comes from the same
        // byte in both guides, but the euro sign from two different ones. Text in the guide is
        // UTF-8 in either case.
        QCOMPARE(Text(windows.Programmes.at(0).Title), u"Café €"_s);
        const Guide latin9 = Read("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"
                                  "<tv><programme start=\"20260314200000\" channel=\"c\">"
                                  "<title>Caf\xE9 \xA4</title></programme></tv>");
        QCOMPARE(Text(latin9.Programmes.at(0).Title), u"Café €"_s);
        // An encoding the reader does not know is an error; the bytes are not read under some
        // other encoding instead.
        QVERIFY(FailureOf("<?xml version=\"1.0\" encoding=\"no-such-code\"?><tv/>")
                    .startsWith(u"Cannot read guide test.xml: "_s));
    }

    void gzipCompressedFiles() {
        QTemporaryDir folder;
        const QByteArray plain = SmallGuide("<programme start=\"20260314200000\" channel=\"one.example\">"
                                            "<title>Packed</title></programme>\n");
        const std::string path = WriteGuide(folder, u"guide.xml.gz"_s, Gzipped(plain));
        Guide guide;
        // Empty braces mean default options: no filter and no progress callback.
        QVERIFY(ReadGuideFile(path, {}, guide));
        QCOMPARE(Text(guide.Programmes.at(0).Title), u"Packed"_s);
        // The same bytes uncompressed under a .gz name, and compressed under a .xml name.
        QVERIFY(ReadGuideFile(WriteGuide(folder, u"plain.xml.gz"_s, plain), {}, guide));
        // The same Guide is passed again and still has one programme, so a read replaces the
        // former content instead of adding to it.
        QCOMPARE(guide.Programmes.size(), std::size_t(1));
        // Compression is recognised by the content, not by the name: both mismatched names are
        // read.
        QVERIFY(ReadGuideFile(WriteGuide(folder, u"packed.xml"_s, Gzipped(plain)), {}, guide));
        QCOMPARE(guide.Programmes.size(), std::size_t(1));
        // Cut short: the compressed stream ends early.
        const QByteArray packed = Gzipped(plain);
        // Half of the stream keeps its beginning, so it is recognised as compressed and fails only
        // when the data runs out.
        const std::string cut = WriteGuide(folder, u"cut.xml.gz"_s, packed.left(packed.size() / 2));
        try {
            ReadGuideFile(cut, {}, guide);
            QFAIL("a guide cut short was read");
        } catch (const GuideError& error) {
            // The message has the same words as for a plain guide cut short, but ends without a
            // line number.
            QCOMPARE(QString::fromUtf8(error.what()),
                     u"Cannot read guide "_s + QString::fromStdString(cut) +
                         u": the file ends before the guide does (cut short?)"_s);
        }
    }

    // A guide piped in (zorv --import-xmltv <(tv_grab_x | gzip) or a named pipe): it cannot be looked
    // into ahead, and is read compressed or not.
    void guidesFromAPipe() {
        QTemporaryDir folder;
        const QByteArray plain = SmallGuide("<programme start=\"20260314200000\" channel=\"one.example\">"
                                            "<title>Piped</title></programme>\n");
        const std::string pipe = folder.filePath(u"guide.pipe"_s).toStdString();
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        for (const QByteArray& bytes : {Gzipped(plain), plain}) {
            std::thread writer([&pipe, &bytes] {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0) {
                    [[maybe_unused]] const ssize_t written =
                        ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
                    ::close(fd);
                }
            });
            Guide guide;
            bool read = false;
            try {
                read = ReadGuideFile(pipe, {}, guide);
            } catch (const GuideError& error) {
                writer.join();
                QFAIL(error.what());
            }
            writer.join();
            QVERIFY(read);
            QCOMPARE(guide.Programmes.size(), std::size_t(1));
            QCOMPARE(Text(guide.Programmes.at(0).Title), u"Piped"_s);
        }
    }

    // Guides written by scripts often begin with a line end or blanks, and some with a byte order mark
    // before them or after: each is taken, from a file, compressed or not, as from memory.
    void blanksBeforeTheDeclarationAreTaken_data() {
        QTest::addColumn<QByteArray>("lead");
        QTest::newRow("a line end") << QByteArray("\n");
        QTest::newRow("CR LF twice") << QByteArray("\r\n\r\n");
        QTest::newRow("a CR alone") << QByteArray("\r");
        QTest::newRow("spaces and tabs") << QByteArray(" \t  ");
        QTest::newRow("a byte order mark, then a line end") << QByteArray("\xEF\xBB\xBF\n");
        QTest::newRow("a line end, then a byte order mark") << QByteArray("\n\xEF\xBB\xBF");
    }
    void blanksBeforeTheDeclarationAreTaken() {
        QFETCH(QByteArray, lead);
        const QByteArray bytes =
            lead + SmallGuide("<programme start=\"20260314200000\" channel=\"one.example\">"
                              "<title>Late</title></programme>\n");
        QTemporaryDir folder;
        for (const QByteArray& file : {bytes, Gzipped(bytes)}) {
            Guide guide;
            try {
                QVERIFY(ReadGuideFile(WriteGuide(folder, u"guide.xml"_s, file), {}, guide));
            } catch (const GuideError& error) {
                QFAIL(error.what());
            }
            QCOMPARE(guide.Programmes.size(), std::size_t(1));
            QCOMPARE(Text(guide.Programmes.at(0).Title), u"Late"_s);
        }
        QCOMPARE(FailureOf(bytes), QString());
        // The line ends passed over still count where a fault is named.
        QCOMPARE(
            FailureOf(lead + "<tv>\n<channel id=\"a\">\n</programme></tv>"),
            u"Cannot read guide test.xml: the guide is damaged: an element ends that was not begun (line "_s +
                QString::number(3 + lead.count('\r') + lead.count('\n') - lead.count("\r\n")) + u")"_s);
    }

    void filesThatAreNotGuides_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // In a user's words, never the parser's ("unclosed token", "no element found").
        QTest::newRow("empty") << QByteArray()
                               << u"Cannot read guide test.xml: not an XMLTV guide (line 1)"_s;
        QTest::newRow("text") << QByteArray("Tonight: news\n")
                              << u"Cannot read guide test.xml: not an XMLTV guide (line 1)"_s;
        QTest::newRow("other XML")
            << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>")
            << u"Cannot read guide test.xml: not an XMLTV guide (the document is <html>, not <tv>) (line 2)"_s;
        QTest::newRow("truncated")
            << SmallGuide("<programme start=\"20260314200000\" channel=\"one.example\">"
                          "<title>Cut</title></programme>\n")
                   .chopped(12)
            << u"Cannot read guide test.xml: the file ends before the guide does (cut short?) (line 5)"_s;
        QTest::newRow("truncated after a whole element")
            << QByteArray("<tv>\n<channel id=\"a\"/>\n")
            << u"Cannot read guide test.xml: the file ends before the guide does (cut short?) (line 3)"_s;
        QTest::newRow("broken tag")
            << QByteArray("<tv>\n<programme start=\"1\"\n<title>x</title></tv>")
            << u"Cannot read guide test.xml: the guide is damaged: its XML is broken here (line 3)"_s;
        QTest::newRow("an element ends that was not begun")
            << QByteArray("<tv>\n<channel id=\"a\">\n</programme></tv>")
            << u"Cannot read guide test.xml: the guide is damaged: an element ends that was not begun (line 3)"_s;
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)
                                << u"Cannot read guide test.xml: not an XMLTV guide (line 1)"_s;
        QTest::newRow("blanks alone")
            << QByteArray("\r\n \t\n") << u"Cannot read guide test.xml: not an XMLTV guide (line 3)"_s;
        QTest::newRow("half a byte order mark")
            << QByteArray("\n\xEF\xBB<tv/>")
            << u"Cannot read guide test.xml: not an XMLTV guide (a broken byte order mark) (line 2)"_s;
    }
    void filesThatAreNotGuides() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(FailureOf(bytes), message);
    }

    void filesThatCannotBeRead() {
        QTemporaryDir folder;
        Guide guide;
        // The folder exists but the file was not created, so opening it fails with the system's
        // own words, which the message repeats after the path.
        const std::string missing = folder.filePath(u"missing.xml"_s).toStdString();
        try {
            ReadGuideFile(missing, {}, guide);
            QFAIL("a missing file was read");
        } catch (const GuideError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"Cannot read guide "_s +
                                                          QString::fromStdString(missing) +
                                                          u": No such file or directory"_s);
        }
        // A folder in place of a file is refused with the same kind of error; its wording is not
        // checked.
        QVERIFY_THROWS_EXCEPTION(GuideError, ReadGuideFile(folder.path().toStdString(), {}, guide));
    }

    void progressIsToldAndCancelStops() {
        QByteArray programmes;
        // The descriptions alone come to 500000 bytes, so that the reading has progress to tell.
        for (int i = 0; i < 5000; ++i) {
            programmes += "<programme start=\"20260314200000\" channel=\"one.example\"><title>Programme " +
                          QByteArray::number(i) + "</title><desc>" + QByteArray(100, 'x') +
                          "</desc></programme>\n";
        }
        QTemporaryDir folder;
        const std::string path = WriteGuide(folder, u"big.xml"_s, SmallGuide(programmes));
        GuideReadOptions options;
        std::uint64_t lastDone = 0;
        std::uint64_t lastTotal = 0;
        // The callback receives the amount done and the total, and its result decides whether
        // reading goes on. It writes to the variables above by reference, so they have to outlive
        // the read.
        options.Progress = [&](std::uint64_t done, std::uint64_t total) {
            lastDone = done;
            lastTotal = total;
            return true;
        };
        Guide guide;
        QVERIFY(ReadGuideFile(path, options, guide));
        QCOMPARE(guide.Programmes.size(), std::size_t(5000));
        // Shows that the callback ran at all and that the amount done does not pass the total.
        QVERIFY(lastDone > 0 && lastDone <= lastTotal);
        // Returning false asks the reader to stop at the first report.
        options.Progress = [](std::uint64_t, std::uint64_t) { return false; };
        // A cancelled read returns false and throws nothing, so a caller can tell three outcomes
        // apart: true for a guide read, false for a cancel, and GuideError for a failure.
        QVERIFY(!ReadGuideFile(path, options, guide));
    }
};

QTEST_GUILESS_MAIN(TestXmltvReader)
#include "test_xmltvreader.moc"
