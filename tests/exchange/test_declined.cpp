// SPDX-License-Identifier: GPL-3.0-or-later
// Which programmes an import took are declined (their entries deleted since), as the rules' import
// declines them and the rules dialog lists them: the same programmes, and none once restored.

#include <QTest>

#include "exchange/guideimport.h"
#include "guidefiles.h"

using namespace Qt::StringLiterals;

namespace {

Guide ReadText(const QByteArray& bytes) {
    Guide guide;
    GuideReadOptions options;
    ReadGuideText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "test.xml",
                  options, guide);
    return guide;
}

// Three evenings of one channel; the last stop given by stopOfLast.
QByteArray Week(const char* stopOfLast = "20361223210000 +0000") {
    return SmallGuide(
        "<programme start=\"20361221191500 +0000\" stop=\"20361221204500 +0000\" channel=\"one.example\">"
        "<title>Tatort</title><episode-num system=\"xmltv_ns\">4.11.</episode-num></programme>\n"
        "<programme start=\"20361222200000 +0000\" stop=\"20361222210000 +0000\" channel=\"one.example\">"
        "<title>Krimi</title></programme>\n"
        "<programme start=\"20361223200000 +0000\" stop=\"" +
        QByteArray(stopOfLast) + "\" channel=\"one.example\"><title>Polizeiruf</title></programme>\n");
}

std::vector<GuidePick> ByRule(const Guide& guide) {
    std::vector<GuidePick> picks;
    for (std::size_t i = 0; i < guide.Programmes.size(); ++i) {
        picks.push_back({static_cast<int>(i), '+', true});
    }
    return picks;
}

struct Remembered {
    EntryList Entries;
    ChannelTable Channels;
    ChannelLinks Links;
    ImportHistory History;

    GuideImport Run(const Guide& guide) {
        const ImportMemory memory{Links, History};
        GuideImport import = PlanGuidePicks(guide, ByRule(guide), Channels, Entries, nullptr, &memory);
        for (const ShortText& line : import.NewChannelLines) {
            Channels.Add(line);
        }
        for (const ShortText& line : import.Lines) {
            Entries.Add(line);
        }
        Links = import.Links;
        History = import.History;
        return import;
    }
    QStringList Declined() const {
        QStringList titles;
        for (const DeclinedProgramme& declined : DeclinedProgrammes({Links, History}, Entries)) {
            titles << QString::fromStdString(History.At(declined.Taken).Title);
        }
        return titles;
    }
    void Remove(const char* title) {
        for (int i = 0; i < Entries.Count(); ++i) {
            if (Entries.LineView(i).find(title) != std::string_view::npos) {
                Entries.RemoveAt(i);
                return;
            }
        }
        QFAIL(title);
    }
};

} // namespace

class TestDeclined : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }

    void deletedEntriesAreDeclinedUntilRestored() {
        const Guide guide = ReadText(Week());
        Remembered list;
        QCOMPARE(list.Run(guide).Added, 3);
        QCOMPARE(list.Declined(), QStringList());

        list.Remove("Tatort");
        list.Remove("Krimi");
        // A changed mark is still the user's entry.
        std::string polizeiruf(list.Entries.LineView(0));
        polizeiruf[28] = '-';
        list.Entries.RemoveAt(0);
        list.Entries.Add(ShortText(polizeiruf));
        QCOMPARE(list.Declined(), QStringList({u"Tatort"_s, u"Krimi"_s}));

        Remembered again = list;
        const GuideImport rerun = again.Run(guide);
        QCOMPARE(rerun.Declined, 2);
        QCOMPARE(rerun.Added, 0);

        // Restored: the entry rebuilt from the history, its episode and mark with it.
        const ShortText restored = DeclinedProgrammes({list.Links, list.History}, list.Entries).front().Line;
        QCOMPARE(QString::fromStdString(restored.Str()), u"2036-12-21 20:15-21:45 C01  + Tatort S05E12"_s);
        list.Entries.Add(restored);
        QCOMPARE(list.Declined(), QStringList({u"Krimi"_s}));
        const GuideImport afterRestore = list.Run(guide);
        QCOMPARE(afterRestore.Declined, 1);
        QCOMPARE(afterRestore.AlreadyInList, 2);
    }

    void anEntryTheGuideGaveAnotherEndIsNotDeclined() {
        Remembered list;
        list.Run(ReadText(Week()));
        const GuideImport later = list.Run(ReadText(Week("20361223213000 +0000")));
        QCOMPARE(later.Declined, 0);
        QCOMPARE(later.Added, 0);
        QCOMPARE(later.AlreadyInList, 3);
        QCOMPARE(list.Entries.Count(), 3);
    }

    void aGuideChannelWithoutALinkIsNotCounted() {
        Remembered list;
        list.Run(ReadText(Week()));
        list.Remove("Krimi");
        list.Links.Unlink("C01");
        QCOMPARE(list.Declined(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDeclined)
#include "test_declined.moc"
