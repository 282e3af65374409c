// SPDX-License-Identifier: GPL-3.0-or-later
// How guide programmes stand to the list: already in it whatever their mark, clashing with a
// recording marked "+" were they recorded, or neither; and worked out again for a changed list.

#include <QTest>

#include "core/cp1252.h"
#include "exchange/guidestanding.h"
#include "model/overlaps.h"

using namespace Qt::StringLiterals;

namespace {

Guide ReadText(const QByteArray& bytes) {
    Guide guide;
    ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml", {},
                  guide);
    return guide;
}

// The order matters, since the tests ask for programmes by index: 0 Opera, 1 Concert, 2 News, 3
// the one whose channel has no element and which has no stop.
const QByteArray GuideText =
    "<tv><channel id=\"a\"><display-name>Arte</display-name></channel>"
    "<channel id=\"r\"><display-name>Radio</display-name></channel>"
    "<programme start=\"20260314201500 +0100\" stop=\"20260314214500 +0100\" channel=\"a\">"
    "<title>Opera</title></programme>"
    "<programme start=\"20260314210000 +0100\" stop=\"20260314220000 +0100\" channel=\"r\">"
    "<title>Concert</title></programme>"
    "<programme start=\"20260314230000 +0100\" stop=\"20260314233000 +0100\" channel=\"r\">"
    "<title>News</title></programme>"
    "<programme start=\"20260314233000 +0100\" channel=\"nowhere\">"
    "<title>No channel element</title></programme></tv>";

} // namespace

// GuideStandings works out an answer when Of is first asked and keeps it until Against brings a
// new table, list and clash callback, or Forget drops it. The test counts callback calls to tell a
// kept answer from a fresh one.
class TestGuideStanding : public QObject {
    Q_OBJECT

private slots:
    // The entries below are written in Berlin time and have to match the guide's +0100 times.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void inTheListOrClashingOrNeither() {
        const Guide guide = ReadText(GuideText);
        ChannelTable channels;
        channels.Add(ShortText("A01  Arte"));
        EntryList entries;
        entries.Add(ShortText("2026-03-14 20:15-21:45 A01  - Opera")); // in the list, marked otherwise
        entries.Add(ShortText("2026-03-14 21:30-22:30 K12  + Film"));  // a recording
        Overlaps overlaps;
        // The callback reads both overlaps and entries, so the overlaps must be rebuilt from that
        // same list before any standing is asked for.
        overlaps.Rebuild(entries);
        int asked = 0;
        const auto clashText = [&](ShortText line) {
            ++asked;
            return overlaps.PartnersOfLine(entries, line.View(), -1).empty() ? QString()
                                                                             : u"Overlaps with Film"_s;
        };
        GuideStandings standings(guide);
        QVERIFY(!standings.Of(0).InList); // nothing to hold against yet
        standings.Against(channels, entries, clashText);

        QVERIFY(standings.Of(0).InList);
        // Opera does overlap Film from 21:30 to 21:45, but a programme already in the list is not
        // tested for clashes.
        QCOMPARE(standings.Of(0).Clash, QString()); // its own recording, were it one
        QVERIFY(!standings.Of(1).InList);
        QCOMPARE(standings.Of(1).Clash, u"Overlaps with Film"_s); // 21:00-22:00 against 21:30-22:30
        QVERIFY(!standings.Of(2).InList);
        QCOMPARE(standings.Of(2).Clash, QString());
        QVERIFY(!standings.Of(3).InList);
        // Four programmes but three calls: Opera, being in the list, never reached the callback.
        QCOMPARE(asked, 3);
        standings.Of(1);
        QCOMPARE(asked, 3); // kept

        // The list changes: the film goes, the news comes.
        EntryList changed;
        changed.Add(ShortText("2026-03-14 23:00-23:30 R01  ? News"));
        overlaps.Rebuild(changed);
        ChannelTable withRadio = channels;
        // Gives the guide's channel "r" the identifier R01, so that News can be matched with the
        // new entry.
        withRadio.Add(ShortText("R01  Radio"));
        // Calling Against again discards the kept answers: Opera is no longer in the list, Concert
        // loses its clash and News is now found.
        standings.Against(withRadio, changed, [&](ShortText line) {
            return overlaps.PartnersOfLine(changed, line.View(), -1).empty() ? QString() : u"clash"_s;
        });
        QVERIFY(!standings.Of(0).InList);
        QCOMPARE(standings.Of(1).Clash, QString());
        QVERIFY(standings.Of(2).InList);
        // Afterwards Of answers as it did before the first Against.
        standings.Forget();
        QVERIFY(!standings.Of(2).InList);
    }
};

QTEST_MAIN(TestGuideStanding)
#include "test_guidestanding.moc"
