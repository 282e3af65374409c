// SPDX-License-Identifier: GPL-3.0-or-later
// Episode numbers as real guides write them, into the short form the window and the titles show.

#include <QTest>
#include <string>

#include "exchange/episodenum.h"
#include "exchange/guideimport.h"
#include "exchange/xmltvreader.h"

using namespace Qt::StringLiterals;

class TestEpisodeNum : public QObject {
    Q_OBJECT

private slots:
    void episodeTexts_data() {
        QTest::addColumn<QString>("xmltvNs");
        QTest::addColumn<QString>("onscreen");
        QTest::addColumn<QString>("shown");
        // Zero-based, as the grabbers write them.
        QTest::newRow("season and episode") << u"4.11."_s << u""_s << u"S05E12"_s;
        QTest::newRow("with the part") << u"4.11.0/2"_s << u""_s << u"S05E12 (1/2)"_s;
        QTest::newRow("one part of one") << u"4.11.0/1"_s << u""_s << u"S05E12"_s;
        QTest::newRow("totals") << u"4/7.11/24."_s << u""_s << u"S05E12"_s;
        QTest::newRow("episode alone") << u".11."_s << u""_s << u"E12"_s;
        QTest::newRow("season alone") << u"4.."_s << u""_s << u"S05"_s;
        QTest::newRow("blanks around") << u" 4 . 11 . "_s << u""_s << u"S05E12"_s;
        QTest::newRow("no part given") << u"4.11"_s << u""_s << u"S05E12"_s;
        QTest::newRow("a total alone") << u"./24."_s << u""_s << u""_s;
        QTest::newRow("all empty") << u".."_s << u""_s << u""_s;
        QTest::newRow("blank") << u"  "_s << u""_s << u""_s;
        QTest::newRow("four parts") << u"1.2.3.4"_s << u""_s << u""_s;
        QTest::newRow("negative") << u"-1.2."_s << u""_s << u""_s;
        QTest::newRow("letters") << u"S1.E2."_s << u""_s << u""_s;
        QTest::newRow("too big") << u"99999.1."_s << u""_s << u""_s;
        QTest::newRow("part alone") << u"..0/2"_s << u""_s << u""_s;
        // Onscreen texts as broadcasters show them; xmltv_ns first where both are there.
        QTest::newRow("ns before onscreen") << u"4.11."_s << u"S09E09"_s << u"S05E12"_s;
        QTest::newRow("onscreen SxxEyy") << u""_s << u"S05E12"_s << u"S05E12"_s;
        QTest::newRow("onscreen lower, blank") << u""_s << u"s5 e12"_s << u"S05E12"_s;
        QTest::newRow("onscreen 5x12") << u""_s << u"5x12"_s << u"S05E12"_s;
        QTest::newRow("onscreen words") << u""_s << u"Season 5, Episode 12"_s << u"S05E12"_s;
        QTest::newRow("onscreen German") << u""_s << u"Staffel 5, Folge 12"_s << u"S05E12"_s;
        QTest::newRow("onscreen episode") << u""_s << u"Episode 12"_s << u"E12"_s;
        QTest::newRow("onscreen when ns is garbage") << u"x.y."_s << u"Folge 7"_s << u"E07"_s;
        // Other onscreen texts are shown as they are, short and printable.
        QTest::newRow("onscreen other") << u""_s << u"Teil 2 von 3"_s << u"Teil 2 von 3"_s;
        QTest::newRow("onscreen long")
            << u""_s << u"Episode twelve of the fifth season"_s << u"Episode twelve"_s;
        QTest::newRow("onscreen controls") << u""_s << u"\x01 12a \t\n 3\x7f"_s << u"12a 3"_s;
        QTest::newRow("onscreen S05Ex") << u""_s << u"S05Ex"_s << u"S05Ex"_s;
        QTest::newRow("nothing") << u""_s << u""_s << u""_s;
    }
    void episodeTexts() {
        QFETCH(QString, xmltvNs);
        QFETCH(QString, onscreen);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(GuideEpisodeText(xmltvNs.toStdString(), onscreen.toStdString())),
                 shown);
    }

    // The reader takes the first number of each system it knows, and the title gets it where it fits.
    void readFromTheGuideIntoTheTitle() {
        const std::string text =
            "<tv><programme start=\"20261224191500 +0000\" channel=\"ard.de\">"
            "<title>Tatort</title><episode-num system=\"dd_progid\">EP1</episode-num>"
            "<episode-num system=\"xmltv_ns\">4.11.</episode-num>"
            "<episode-num system=\"xmltv_ns\">0.0.</episode-num></programme>"
            "<programme start=\"20261224204500 +0000\" channel=\"ard.de\"><title>News</title>"
            "<episode-num system=\"onscreen\">" +
            std::string(300, '1') + "</episode-num></programme></tv>";
        Guide guide;
        ReadGuideText(text, "test.xml", {}, guide);
        QCOMPARE(guide.Programmes.size(), std::size_t(2));
        QCOMPARE(guide.Programmes[0].Episode, std::string("S05E12"));
        QCOMPARE(guide.Programmes[1].Episode, std::string()); // longer than any episode number
        QCOMPARE(GuideEntryTitle("Tatort", "Der Fall", "S05E12").Str(),
                 std::string("Tatort - Der Fall S05E12"));
        const std::string long224(224, 'x');
        QCOMPARE(GuideEntryTitle(long224, "", "S05E12").Str(), long224); // no room for it
        const std::string long218(218, 'x');
        QCOMPARE(GuideEntryTitle(long218, "", "S05E12").Str(), long218 + " S05E12"); // just room
    }
};

QTEST_GUILESS_MAIN(TestEpisodeNum)
#include "test_episodenum.moc"
