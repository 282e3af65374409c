// SPDX-License-Identifier: GPL-3.0-or-later
// The programmes the guide window's choices let through: a channel, a day, both, or a title filter
// that looks past them; programmes without a start never; in the order they start, then by channel.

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
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("everything, by start then channel")
            << QString() << -1 << 0 << std::vector{1, 2, 0, 5, 3};
        QTest::newRow("one channel") << QString() << 1 << 0 << std::vector{0, 5};
        QTest::newRow("one day") << QString() << -1 << int(Tuesday) << std::vector{5, 3};
        QTest::newRow("a channel on a day") << QString() << 0 << int(Monday) << std::vector{1, 2};
        QTest::newRow("a channel on a day it has nothing")
            << QString() << 0 << int(Tuesday) << std::vector<int>{};
        QTest::newRow("a day the guide does not cover") << QString() << -1 << 1 << std::vector<int>{};
        QTest::newRow("the filter, case ignored") << u"news"_s << -1 << 0 << std::vector{1, 0, 3};
        QTest::newRow("the filter looks past channel and day")
            << u"NEWS"_s << 2 << int(Tuesday) << std::vector{1, 0, 3};
        QTest::newRow("the filter matching nothing") << u"Opera"_s << -1 << 0 << std::vector<int>{};
    }
    void chosen() {
        QFETCH(QString, filter);
        QFETCH(int, channel);
        QFETCH(int, day);
        QFETCH(std::vector<int>, expected);
        const Sample sample = MakeSample();
        ProgrammeChoice choice;
        choice.TitleFilter = filter;
        choice.Channel = channel;
        if (day != 0) {
            choice.Day = day;
        }
        QCOMPARE(ChosenProgrammes(sample.Programmes, sample.Days, sample.Titles, choice), expected);
    }

    void daysCoveredOnceInOrderWithoutTheUnstarted() {
        const Sample sample = MakeSample();
        QCOMPARE(GuideDays(sample.Programmes, sample.Days), (std::vector<std::int32_t>{Monday, Tuesday}));
        QCOMPARE(GuideDays(Guide(), {}), std::vector<std::int32_t>{});
    }
};

QTEST_GUILESS_MAIN(TestProgrammeFilter)
#include "test_programmefilter.moc"
