// SPDX-License-Identifier: GPL-3.0-or-later
// The programmes the guide window's choices let through: a channel, a day and a text in the titles
// (or the descriptions too), together; programmes without a start never; in the order they start,
// then by channel; and what the status line says of them.

#include <QTest>

#include "exchange/programmefilter.h"

using namespace Qt::StringLiterals;

namespace {

constexpr std::int32_t Monday = 2461000;
constexpr std::int32_t Tuesday = Monday + 1;

GuideProgramme At(std::int64_t start, int channel, bool hasStart = true) {
    GuideProgramme programme;
    programme.Start = start;
    programme.Channel = channel;
    programme.HasStart = hasStart;
    return programme;
}

// Three channels over two days, in file order not in time order, and one programme with no start.
struct Sample {
    Guide Programmes;
    std::vector<std::int32_t> Days;
    std::vector<QString> Titles;
};

Sample MakeSample() {
    Sample sample;
    sample.Programmes.Channels.resize(3);
    const struct {
        GuideProgramme Programme;
        std::int32_t Day;
        const char16_t* Title;
    } rows[] = {
        {At(200, 1), Monday, u"News"},                 // 0
        {At(100, 0), Monday, u"Morning news"},         // 1
        {At(200, 0), Monday, u"Film"},                 // 2: starts with 0, earlier channel
        {At(900, 2), Tuesday, u"NEWS at night"},       // 3
        {At(0, 1, false), 0, u"News without a start"}, // 4
        {At(800, 1), Tuesday, u"Quiz"},                // 5
    };
    for (const auto& row : rows) {
        sample.Programmes.Programmes.push_back(row.Programme);
        sample.Programmes.Programmes.back().Desc =
            row.Title == std::u16string_view(u"Quiz") ? "Late  NEWS, then questions" : "";
        sample.Days.push_back(row.Day);
        sample.Titles.push_back(QString::fromUtf16(row.Title));
    }
    return sample;
}

} // namespace

class TestProgrammeFilter : public QObject {
    Q_OBJECT

private slots:
    void chosen_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("day"); // 0: every day
        QTest::addColumn<bool>("inDescriptions");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("everything, by start then channel")
            << QString() << -1 << 0 << false << std::vector{1, 2, 0, 5, 3};
        QTest::newRow("one channel") << QString() << 1 << 0 << false << std::vector{0, 5};
        QTest::newRow("one day") << QString() << -1 << int(Tuesday) << false << std::vector{5, 3};
        QTest::newRow("a channel on a day") << QString() << 0 << int(Monday) << false << std::vector{1, 2};
        QTest::newRow("a channel on a day it has nothing")
            << QString() << 0 << int(Tuesday) << false << std::vector<int>{};
        QTest::newRow("a day the guide does not cover")
            << QString() << -1 << 1 << false << std::vector<int>{};
        QTest::newRow("the filter, case ignored") << u"news"_s << -1 << 0 << false << std::vector{1, 0, 3};
        QTest::newRow("the filter on a day") << u"news"_s << -1 << int(Monday) << false << std::vector{1, 0};
        QTest::newRow("the filter on a channel") << u"NEWS"_s << 2 << 0 << false << std::vector{3};
        QTest::newRow("the filter on a channel and a day")
            << u"news"_s << 1 << int(Tuesday) << false << std::vector<int>{};
        QTest::newRow("the filter in descriptions, blanks collapsed")
            << u"late news"_s << 1 << int(Tuesday) << true << std::vector{5};
        QTest::newRow("the filter in titles and descriptions")
            << u"news"_s << -1 << int(Tuesday) << true << std::vector{5, 3};
        QTest::newRow("descriptions only when asked")
            << u"questions"_s << -1 << 0 << false << std::vector<int>{};
        QTest::newRow("the filter matching nothing") << u"Opera"_s << -1 << 0 << true << std::vector<int>{};
    }
    void chosen() {
        QFETCH(QString, filter);
        QFETCH(int, channel);
        QFETCH(int, day);
        QFETCH(bool, inDescriptions);
        QFETCH(std::vector<int>, expected);
        const Sample sample = MakeSample();
        ProgrammeChoice choice;
        choice.TitleFilter = filter;
        choice.Channel = channel;
        choice.InDescriptions = inDescriptions;
        if (day != 0) {
            choice.Day = day;
        }
        QCOMPARE(ChosenProgrammes(sample.Programmes, sample.Days, sample.Titles, choice), expected);
    }

    void summaryCountsProgrammesAndChannels() {
        const Sample sample = MakeSample();
        QCOMPARE(MatchSummary(sample.Programmes, {1, 0, 3}, u"Sat"_s),
                 u"3 programmes match on 3 channels, Sat"_s);
        QCOMPARE(MatchSummary(sample.Programmes, {1, 2}, QString()),
                 u"2 programmes match on 1 channel, all days"_s);
        QCOMPARE(MatchSummary(sample.Programmes, {5}, u"Tue"_s), u"1 programme matches on 1 channel, Tue"_s);
        QCOMPARE(MatchSummary(sample.Programmes, {}, u"Tue"_s), u"0 programmes match on 0 channels, Tue"_s);
    }

    void daysCoveredOnceInOrderWithoutTheUnstarted() {
        const Sample sample = MakeSample();
        QCOMPARE(GuideDays(sample.Programmes, sample.Days), (std::vector<std::int32_t>{Monday, Tuesday}));
        QCOMPARE(GuideDays(Guide(), {}), std::vector<std::int32_t>{});
    }
};

QTEST_GUILESS_MAIN(TestProgrammeFilter)
#include "test_programmefilter.moc"
