// SPDX-License-Identifier: GPL-3.0-or-later
// A grabber's set-up through its API: the stage forms read (and the ones refused), the answers as its
// configuration file, and the steps run on the test grabber and on real grabbers of xmltv-util.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "exchange/grabbersetup.h"
#include "exchange/guidefetch.h"
#include "support/failure.h"

#include "../support/guidesourceparts.h"
#include "../support/wholefile.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(GrabberQuestion::Kind)

namespace {

QByteArray Form(const QByteArray& questions, const QByteArray& next = "select-channels") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xmltvconfiguration grabber=\"tv_grab_zz\">" +
           questions + "<nextstage stage=\"" + next + "\"/></xmltvconfiguration>";
}

// What a step answered: the form, the channels, or why it failed.
struct StepOutcome {
    std::optional<GrabberForm> Form;
    std::vector<GuideChannel> Channels;
    QString Failure;
};

StepOutcome Wait(GrabberSetup& setup) {
    StepOutcome outcome;
    bool done = false;
    QObject context;
    QObject::connect(&setup, &GrabberSetup::StageAnswered, &context, [&](const GrabberForm& form) {
        outcome.Form = form;
        done = true;
    });
    QObject::connect(&setup, &GrabberSetup::ChannelsAnswered, &context,
                     [&](const std::vector<GuideChannel>& channels) {
                         outcome.Channels = channels;
                         done = true;
                     });
    QObject::connect(&setup, &GrabberSetup::Failed, &context, [&](const QString& message) {
        outcome.Failure = message;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 120000)) {
        outcome.Failure = u"no answer"_s;
    }
    return outcome;
}

} // namespace

class TestGrabberSetup final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(u"config"_s).toLocal8Bit());
        qputenv("TV_GRAB_ZZ_FAKE_API", "1");
        PutFakeGrabberOnPath();
    }

    void readsEachKindOfQuestion() {
        const GrabberForm form = ParseGrabberForm(
            Form("<string id=\"zip\" default=\"00100\"><title lang=\"fi\">Postinumero</title>"
                 "<title lang=\"en\">Zip  code</title><description lang=\"en\">Where\n you are.</description>"
                 "</string>"
                 "<string id=\"v\" constant=\"2\"/>"
                 "<secretstring id=\"pw\"><title lang=\"de\">Kennwort</title></secretstring>"
                 "<selectone id=\"tz\"><title lang=\"en\">Zone</title>"
                 "<option value=\"Europe/Helsinki\"><text lang=\"fi\">Helsinki</text></option>"
                 "<option value=\"UTC\"/></selectone>"
                 "<selectmany id=\"extra\"><title>Extras</title></selectmany>",
                 "two"),
            u"tv_grab_zz"_s);
        QCOMPARE(form.NextStage, u"two"_s);
        QCOMPARE(form.Questions.size(), std::size_t(5));
        const struct {
            GrabberQuestion::Kind Type;
            const char* Id;
            const char* Title;
        } expected[] = {{GrabberQuestion::Kind::Text, "zip", "Zip code"},
                        {GrabberQuestion::Kind::Text, "v", "v"},
                        {GrabberQuestion::Kind::Secret, "pw", "Kennwort"},
                        {GrabberQuestion::Kind::One, "tz", "Zone"},
                        {GrabberQuestion::Kind::Many, "extra", "Extras"}};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            QCOMPARE(form.Questions[i].Type, expected[i].Type);
            QCOMPARE(form.Questions[i].Id, QString::fromUtf8(expected[i].Id));
            QCOMPARE(form.Questions[i].Title, QString::fromUtf8(expected[i].Title));
        }
        QCOMPARE(form.Questions[0].Default, u"00100"_s);
        QCOMPARE(form.Questions[0].Description, u"Where you are."_s);
        QCOMPARE(form.Questions[1].Constant, u"2"_s);
        // An option's text in another language than English is taken; one without text is its value.
        QCOMPARE(form.Questions[3].Options.size(), std::size_t(2));
        QCOMPARE(form.Questions[3].Options[0].Text, u"Helsinki"_s);
        QCOMPARE(form.Questions[3].Options[1].Text, u"UTC"_s);
    }

    void refusesWhatIsNoForm_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("reason");
        QTest::newRow("html") << QByteArray("<html><body>Service unavailable</body></html>")
                              << u"it is not an xmltvconfiguration"_s;
        QTest::newRow("empty") << QByteArray() << u"it is not an xmltvconfiguration"_s;
        QTest::newRow("cut") << Form("<string id=\"zip\">").left(80) << u"line"_s;
        QTest::newRow("unknown question")
            << Form("<colour id=\"c\"/>") << u"unknown kind of question <colour>"_s;
        QTest::newRow("no id") << Form("<string><title>Zip</title></string>") << u"no usable id"_s;
        QTest::newRow("id with =") << Form("<string id=\"a=b\"/>") << u"no usable id ('a=b')"_s;
        QTest::newRow("choice of nothing") << Form("<selectone id=\"tz\"><title>Zone</title></selectone>")
                                           << u"'Zone' has nothing to choose"_s;
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]>"
                                                "<xmltvconfiguration>&a;</xmltvconfiguration>")
                                  << u"declares a document type"_s;
    }
    void refusesWhatIsNoForm() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, reason);
        try {
            ParseGrabberForm(xml, u"tv_grab_zz"_s);
            QFAIL("read as a form");
        } catch (const Failure& failure) {
            const QString message = QString::fromUtf8(failure.what());
            QVERIFY2(message.startsWith(u"tv_grab_zz gave no set-up questions: "_s) &&
                         message.contains(reason),
                     qPrintable(message));
        }
    }

    void answersStandInTheFileOrAreRefused_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain") << u"Helsinki"_s << QString();
        QTest::newRow("inner blanks and signs") << u"a b=c!d"_s << QString();
        QTest::newRow("not ASCII") << u"Åland"_s << QString();
        QTest::newRow("line break") << u"a\nchannel=evil"_s << u"Zip: the answer must be one line."_s;
        QTest::newRow("return") << u"a\r"_s << u"Zip: the answer must be one line."_s;
        QTest::newRow("comment sign") << u"key#1"_s << u"cannot hold a \"#\""_s;
        QTest::newRow("blank at the end") << u"key "_s << u"cannot begin or end with a blank"_s;
    }
    void answersStandInTheFileOrAreRefused() {
        QFETCH(QString, value);
        QFETCH(QString, problem);
        const QString found = GrabberAnswerProblem(u"Zip"_s, value);
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));
        if (problem.isEmpty()) {
            // What the file holds is read back as it was given.
            const std::vector<GrabberAnswer> back =
                ParseGrabberConfig(GrabberConfigText({{u"zip"_s, value}}));
            QCOMPARE(back.size(), std::size_t(1));
            QCOMPARE(back[0].Value, value);
        }
    }

    void theConfigurationFileIsTheGrabbersOwnFormat() {
        const std::vector<GrabberAnswer> answers = {{u"region"_s, u"Nord"_s},
                                                    {u"channel"_s, u"ch01.zz"_s, true},
                                                    {u"channel"_s, u"ch02.zz"_s, false}};
        QCOMPARE(GrabberConfigText(answers), QByteArray("region=Nord\nchannel=ch01.zz\nchannel!ch02.zz\n"));
        // A file written by the grabber's own set-up in a terminal: comments, blanks and a comment after
        // a value, as XMLTV reads them.
        const std::vector<GrabberAnswer> read =
            ParseGrabberConfig("# config\n\nregion=Nord  # here\nchannel!ch02.zz\nnot a line\n");
        QCOMPARE(read.size(), std::size_t(2));
        QCOMPARE(read[0].Value, u"Nord"_s);
        QVERIFY(!read[1].Chosen);
    }

    void theStepsOfTheTestGrabberLeadToItsChannels() {
        GrabberSetup setup(u"tv_grab_zz_fake"_s);
        setup.AskStage(u"start"_s, {});
        StepOutcome start = Wait(setup);
        QVERIFY2(start.Form.has_value(), qPrintable(start.Failure));
        QCOMPARE(start.Form->NextStage, u"region"_s);
        QCOMPARE(start.Form->Questions.size(), std::size_t(4));
        // The next stage reads the answers before it: its question names the region answered.
        setup.AskStage(u"region"_s, {{u"region"_s, u"Süd"_s}});
        StepOutcome region = Wait(setup);
        QVERIFY2(region.Form.has_value(), qPrintable(region.Failure));
        QCOMPARE(region.Form->Questions.at(0).Title, u"City in Süd"_s);
        QCOMPARE(region.Form->NextStage, QLatin1String(GrabberChannelStage));
        setup.AskChannels({{u"region"_s, u"Süd"_s}, {u"city"_s, u"Süd-2"_s}});
        StepOutcome channels = Wait(setup);
        QVERIFY2(channels.Failure.isEmpty(), qPrintable(channels.Failure));
        QCOMPARE(channels.Channels.size(), std::size_t(3));
        QCOMPARE(channels.Channels[1].Id, std::string("ch02.Süd-2.zz"));
        QCOMPARE(channels.Channels[1].DisplayNames.at(0), std::string("Channel 2"));
        // Nothing of the set-up lands in Zorv's folder before it is saved.
        QVERIFY(!QFile::exists(GrabberConfigPath(u"tv_grab_zz_fake"_s)));
    }

    void aStepThatFailsSaysWhyAndWritesNothing_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("grabber");
        QTest::addColumn<QString>("message");
        QTest::newRow("fails") << QByteArray("fail") << u"tv_grab_zz_fake"_s
                               << u"tv_grab_zz_fake ended with status 1: the listings site did not answer"_s;
        QTest::newRow("hangs") << QByteArray("hang") << u"tv_grab_zz_fake"_s
                               << u"tv_grab_zz_fake did not answer within 2 seconds."_s;
        QTest::newRow("not a form")
            << QByteArray("garbage") << u"tv_grab_zz_fake"_s
            << u"tv_grab_zz_fake gave no set-up questions: it is not an xmltvconfiguration"_s;
        QTest::newRow("not installed")
            << QByteArray("1") << u"tv_grab_zz_absent"_s
            << u"tv_grab_zz_absent was not found (the grabbers come with the package "
               "xmltv-util)."_s;
    }
    void aStepThatFailsSaysWhyAndWritesNothing() {
        QFETCH(QByteArray, mode);
        QFETCH(QString, grabber);
        QFETCH(QString, message);
        const QString config = GrabberConfigPath(grabber);
        QVERIFY(QDir().mkpath(QFileInfo(config).path()));
        QVERIFY(WriteContents(config, "region=Old\ncity=Old-1\nchannel=ch01.Old-1.zz\n"));
        qputenv("TV_GRAB_ZZ_FAKE_API", mode);
        GrabberSetup setup(grabber);
        setup.TimeLimitSeconds = 2;
        setup.AskStage(u"region"_s, {{u"region"_s, u"Nord"_s}});
        const StepOutcome outcome = Wait(setup);
        qputenv("TV_GRAB_ZZ_FAKE_API", "1");
        QCOMPARE(outcome.Failure, message);
        QVERIFY(!setup.IsRunning());
        QCOMPARE(Contents(config), QByteArray("region=Old\ncity=Old-1\nchannel=ch01.Old-1.zz\n"));
        QVERIFY(QFile::remove(config));
    }

    void savingWritesTheGrabbersConfiguration() {
        GrabberSetup setup(u"tv_grab_zz_fake"_s);
        const QString config = GrabberConfigPath(u"tv_grab_zz_fake"_s);
        QCOMPARE(setup.Save({{u"region"_s, u"Nord"_s}, {u"channel"_s, u"ch01.zz"_s}}), QString());
        QCOMPARE(Contents(config), QByteArray("region=Nord\nchannel=ch01.zz\n"));
        QCOMPARE(QFile::permissions(config) & 0x0077, QFile::Permissions());
        // A configuration file made read-only is left as it is, with the reason (also for root).
        QVERIFY(QFile::setPermissions(config, QFile::ReadOwner));
        const QString problem = setup.Save({{u"region"_s, u"Süd"_s}});
        QVERIFY2(problem.contains(u"Permission denied"_s), qPrintable(problem));
        QCOMPARE(Contents(config), QByteArray("region=Nord\nchannel=ch01.zz\n"));
        QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::remove(config));
    }

    // The real grabbers of xmltv-util answer their first stage without the network.
    void realGrabbersAskTheirFirstStage_data() {
        QTest::addColumn<QString>("grabber");
        QTest::addColumn<int>("questions");
        QTest::newRow("tv_grab_fi_sv: the channels at once") << u"tv_grab_fi_sv"_s << 0;
        QTest::newRow("tv_grab_na_dtv: zip code and time zone") << u"tv_grab_na_dtv"_s << 2;
    }
    void realGrabbersAskTheirFirstStage() {
        QFETCH(QString, grabber);
        QFETCH(int, questions);
        if (QStandardPaths::findExecutable(grabber).isEmpty()) {
            QSKIP("xmltv-util is not installed");
        }
        GrabberSetup setup(grabber);
        setup.AskStage(u"start"_s, {});
        const StepOutcome outcome = Wait(setup);
        QVERIFY2(outcome.Form.has_value(), qPrintable(outcome.Failure));
        QCOMPARE(static_cast<int>(outcome.Form->Questions.size()), questions);
        QCOMPARE(outcome.Form->NextStage, QLatin1String(GrabberChannelStage));
    }
};

QTEST_GUILESS_MAIN(TestGrabberSetup)
#include "test_grabbersetup.moc"
