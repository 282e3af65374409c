// SPDX-License-Identifier: GPL-3.0-or-later
// The same guide imported night after night by `zorv --import-xmltv --rules`, as cron runs it, with the
// user's edits between the runs: the list, the channel links and the history after each run.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "batchrun.h"

using namespace Qt::StringLiterals;

namespace {

// A guide of one channel: Tatort at start (UTC, December: London's time too), and the news after it.
QByteArray GuideWith(const char* tatortStart, const char* tatortStop, const char* episode = "4.11.") {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
                      "  <channel id=\"ch020.example.tv\"><display-name>Kanal 20</display-name></channel>\n"
                      "  <programme start=\"20361221") +
           tatortStart + "00 +0000\" stop=\"20361221" + tatortStop +
           "00 +0000\" channel=\"ch020.example.tv\">\n"
           "    <title>Tatort</title><episode-num system=\"xmltv_ns\">" +
           episode +
           "</episode-num></programme>\n"
           "  <programme start=\"20361221220000 +0000\" stop=\"20361221223000 +0000\" "
           "channel=\"ch020.example.tv\"><title>Polizeiruf</title></programme>\n"
           "</tv>\n";
}

const QByteArray Rules = "[Tatort]\nTitle=Tatort\nMark=+\n\n[Polizeiruf]\nTitle=Polizeiruf\nMark=?\n";

struct Step {
    const char* Name;
    QByteArray Guide;
    // The user's edit before the run: what the data, channel and link files then hold (null: as they are).
    QByteArray DataBefore;
    QByteArray ChannelsBefore;
    QByteArray LinksBefore;
    const char* Summary; // the last line printed
    QByteArray Data;
    QByteArray Channels;
    QByteArray Links;
    QByteArray History;
};

const QByteArray Tatort1915 = "2036-12-21 19:15-20:45 K01  + Tatort S05E12\r\n";
const QByteArray Tatort1925 = "2036-12-21 19:25-20:55 K01  + Tatort S05E12\r\n";
const QByteArray Polizeiruf = "2036-12-21 22:00-22:30 K01  ? Polizeiruf\r\n";
const QByteArray Kanal20 = "K01  Kanal 20\r\n";
const QByteArray Linked = "K01 ch020.example.tv\r\n";
const QByteArray Took1915 =
    "ch020.example.tv\t2036-12-21T19:15:00Z\t2036-12-21T20:45:00Z\t+\tTatort\tS05E12\r\n"
    "ch020.example.tv\t2036-12-21T22:00:00Z\t2036-12-21T22:30:00Z\t?\tPolizeiruf\t\r\n";
const QByteArray Took1925 =
    "ch020.example.tv\t2036-12-21T19:25:00Z\t2036-12-21T20:55:00Z\t+\tTatort\tS05E12\r\n"
    "ch020.example.tv\t2036-12-21T22:00:00Z\t2036-12-21T22:30:00Z\t?\tPolizeiruf\t\r\n";

QByteArray Renamed(QByteArray text) {
    return text.replace("K01 ", "K20 ");
}

} // namespace

class TestReimport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString Path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void nightAfterNight() {
        const QByteArray guide1915 = GuideWith("1915", "2045");
        const QByteArray guide1925 = GuideWith("1925", "2055");
        const std::vector<Step> steps{
            {"first night",
             guide1915,
             {},
             {},
             {},
             "2 added, 0 already in the list, 0 skipped",
             Tatort1915 + Polizeiruf,
             Kanal20,
             Linked,
             Took1915},
            {"the same guide again",
             guide1915,
             {},
             {},
             {},
             "0 added, 2 already in the list, 0 skipped",
             Tatort1915 + Polizeiruf,
             Kanal20,
             Linked,
             Took1915},
            {"Tatort ten minutes later",
             guide1925,
             {},
             {},
             {},
             "0 added, 1 moved, 1 already in the list, 0 skipped",
             Tatort1925 + Polizeiruf,
             Kanal20,
             Linked,
             Took1925},
            // The channel list changed K01 to K20 in the channel, its entries and its link.
            {"the channel renamed", guide1925, Renamed(Tatort1925 + Polizeiruf), "K20  Kanal 20\r\n",
             "K20 ch020.example.tv\r\n", "0 added, 2 already in the list, 0 skipped",
             Renamed(Tatort1925 + Polizeiruf), "K20  Kanal 20\r\n", "K20 ch020.example.tv\r\n", Took1925},
            // ... and its description too: the link still finds it.
            {"the description changed",
             guide1925,
             {},
             "K20  Das Zwanzigste\r\n",
             {},
             "0 added, 2 already in the list, 0 skipped",
             Renamed(Tatort1925 + Polizeiruf),
             "K20  Das Zwanzigste\r\n",
             "K20 ch020.example.tv\r\n",
             Took1925},
            {"Polizeiruf deleted",
             guide1925,
             Renamed(Tatort1925),
             {},
             {},
             "0 added, 1 already in the list, 0 skipped, 1 declined",
             Renamed(Tatort1925),
             "K20  Das Zwanzigste\r\n",
             "K20 ch020.example.tv\r\n",
             Took1925},
            // A mark changed by hand: the entry is the user's now, and stays where it is.
            {"Tatort marked by hand, then moved",
             guide1915,
             Renamed(Tatort1925).replace(" + ", " - "),
             {},
             {},
             "0 added, 1 already in the list, 0 skipped, 1 declined",
             Renamed(Tatort1925).replace(" + ", " - "),
             "K20  Das Zwanzigste\r\n",
             "K20 ch020.example.tv\r\n",
             Took1925},
        };
        QVERIFY(WriteContents(Path(u"week.zvr"_s), Rules));
        for (const Step& step : steps) {
            QVERIFY(WriteContents(Path(u"guide.xml"_s), step.Guide));
            if (!step.DataBefore.isNull()) {
                QVERIFY(WriteContents(Path(u"week.zvd"_s), step.DataBefore));
            }
            if (!step.ChannelsBefore.isNull()) {
                QVERIFY(WriteContents(Path(u"week.ZVC"_s), step.ChannelsBefore));
            }
            if (!step.LinksBefore.isNull()) {
                QVERIFY(WriteContents(Path(u"week.zvm"_s), step.LinksBefore));
            }
            const Run run =
                RunZorv(m_folder.path(), {u"--import-xmltv"_s, u"guide.xml"_s, u"week.zvd"_s, u"--rules"_s},
                        u"Europe/London"_s);
            QVERIFY2(run.Status == 0, qPrintable(QString::fromUtf8(step.Name) + u": "_s + run.Err));
            const QStringList out = run.Out.split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(!out.isEmpty() && out.last() == QString::fromUtf8(step.Summary),
                     qPrintable(QString::fromUtf8(step.Name) + u": "_s + run.Out));
            QVERIFY2(Contents(Path(u"week.zvd"_s)) == step.Data, step.Name);
            QVERIFY2(Contents(Path(u"week.ZVC"_s)) == step.Channels, step.Name);
            QVERIFY2(Contents(Path(u"week.zvm"_s)) == step.Links, step.Name);
            QVERIFY2(Contents(Path(u"week.zvh"_s)) == step.History,
                     qPrintable(QString::fromUtf8(step.Name) + u": "_s +
                                QString::fromUtf8(Contents(Path(u"week.zvh"_s)))));
        }
    }
};

QTEST_GUILESS_MAIN(TestReimport)
#include "test_reimport.moc"
