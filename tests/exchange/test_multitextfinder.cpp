// SPDX-License-Identifier: GPL-3.0-or-later
// Many texts found in one pass: every place of every text, overlapping ones too, letter case folded as
// Find text folds it, compared with one text sought at a time.
#include <QTest>
#include <random>

#include "exchange/multitextfinder.h"
#include "model/textsearch.h"

using namespace Qt::StringLiterals;

namespace {

using Places = std::vector<std::pair<std::size_t, std::size_t>>; // text, place

// The texts' Windows-1252 bytes, written in UTF-8 in the table for legibility.
std::string Bytes(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1().toStdString();
}

Places FoundPlaces(const MultiTextFinder& finder, std::string_view haystack) {
    Places places;
    finder.FindAll(haystack, [&places](std::size_t text, std::size_t at) { places.emplace_back(text, at); });
    std::sort(places.begin(), places.end());
    return places;
}

// Every place of each text by TextFinder, one text at a time.
Places PlacesOneByOne(const std::vector<std::string>& texts, std::string_view haystack) {
    Places places;
    for (std::size_t text = 0; text < texts.size(); ++text) {
        const TextFinder finder(texts[text]);
        for (std::size_t at = finder.FindIn(haystack, 0); at != TextFinder::NotFound;
             at = finder.FindIn(haystack, at + 1)) {
            places.emplace_back(text, at);
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

Q_DECLARE_METATYPE(Places)

class TestMultiTextFinder final : public QObject {
    Q_OBJECT

private slots:
    void places_data();
    void places();
    void asManyPlacesAsOneTextAtATime();
};

void TestMultiTextFinder::places_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<Places>("expected");

    QTest::newRow("none") << QStringList{u"river"_s} << u"a sea voyage"_s << Places{};
    QTest::newRow("no texts") << QStringList{} << u"anything"_s << Places{};
    QTest::newRow("one text, twice") << QStringList{u"ha"_s} << u"ha ha"_s << Places{{0, 0}, {0, 3}};
    QTest::newRow("overlapping places of one text")
        << QStringList{u"aa"_s} << u"aaaa"_s << Places{{0, 0}, {0, 1}, {0, 2}};
    QTest::newRow("a phrase inside a word and after it")
        << QStringList{u"ha ha"_s} << u"Aha ha ha"_s << Places{{0, 1}, {0, 4}};
    QTest::newRow("texts inside others") << QStringList{u"she"_s, u"he"_s, u"hers"_s, u"e"_s} << u"ushers"_s
                                         << Places{{0, 1}, {1, 2}, {2, 2}, {3, 3}};
    QTest::newRow("a fall-back that is itself a text")
        << QStringList{u"abcd"_s, u"bc"_s, u"bcx"_s} << u"abcx"_s << Places{{1, 1}, {2, 1}};
    QTest::newRow("the same text twice")
        << QStringList{u"Opera"_s, u"opera"_s} << u"OPERA"_s << Places{{0, 0}, {1, 0}};
    QTest::newRow("one byte") << QStringList{u"x"_s, u"Y"_s} << u"xyXY"_s
                              << Places{{0, 0}, {0, 2}, {1, 1}, {1, 3}};
    QTest::newRow("an empty text stands everywhere")
        << QStringList{u""_s, u"b"_s} << u"ab"_s << Places{{0, 0}, {0, 1}, {0, 2}, {1, 1}};
    QTest::newRow("an empty haystack") << QStringList{u""_s, u"a"_s} << u""_s << Places{{0, 0}};
    QTest::newRow("accented capitals fold")
        << QStringList{u"café"_s, u"ÄRGER"_s} << u"CAFÉ ärger"_s << Places{{0, 0}, {1, 5}};
    QTest::newRow("accents are kept") << QStringList{u"cafe"_s} << u"Café"_s << Places{};
    QTest::newRow("a text longer than the haystack")
        << QStringList{u"concert hall"_s} << u"concert"_s << Places{};
    QTest::newRow("at the very end") << QStringList{u"end"_s, u"the end"_s} << u"the end"_s
                                     << Places{{0, 4}, {1, 0}};
}

void TestMultiTextFinder::places() {
    QFETCH(QStringList, texts);
    QFETCH(QString, haystack);
    QFETCH(Places, expected);
    std::vector<std::string> bytes;
    for (const QString& text : texts) {
        bytes.push_back(Bytes(text.toUtf8().constData()));
    }
    const MultiTextFinder finder(bytes);
    QCOMPARE(finder.TextCount(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        QCOMPARE(finder.Length(i), bytes[i].size());
    }
    QCOMPARE(FoundPlaces(finder, Bytes(haystack.toUtf8().constData())), expected);
}

void TestMultiTextFinder::asManyPlacesAsOneTextAtATime() {
    // Texts and haystacks of few letters, so that texts share beginnings and ends and stand often,
    // capitals and accented letters among them.
    const std::string letters = Bytes("abAB éÉ-");
    std::mt19937 random(7);
    const auto word = [&](std::size_t longest) {
        std::string text(random() % (longest + 1), ' ');
        for (char& c : text) {
            c = letters[random() % letters.size()];
        }
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> texts(1 + random() % 12);
        for (std::string& text : texts) {
            text = word(6);
        }
        const MultiTextFinder finder(texts);
        for (int i = 0; i < 5; ++i) {
            const std::string haystack = word(60);
            QCOMPARE(FoundPlaces(finder, haystack), PlacesOneByOne(texts, haystack));
        }
    }
}

QTEST_GUILESS_MAIN(TestMultiTextFinder)
#include "test_multitextfinder.moc"
