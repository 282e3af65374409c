// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the program on one data file, against a session bus of the test's own: the file's name on
// the bus, one copy in charge and the next taking over when it ends, a later start asking the copy in
// charge to show its window, and a holder of the name that gives no answer named. Another process plays
// the first copy where its end has to be a real end, and the other program that holds the name.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "../support/notificationservice.h"
#include "platform/instancebus.h"

namespace {

// A connection of its own to the test's bus, as another copy of the program would have.
QDBusConnection Copy(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// The first copy in a process of its own: holds FILE, says "ready", and "shown" on each Show.
int HoldFile(const QString& path) {
    InstanceBus instance;
    instance.SetFile(path);
    QObject::connect(&instance, &InstanceBus::ShowRequested, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
    std::fputs(instance.InCharge() ? "ready\n" : "queued\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Another program that took the file's name first: holds it on a connection with no object on it,
// says "ready", and answers nothing a copy of the program would.
int SquatFile(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerService(FileBusName(path))) {
        return 1;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Starts this test program in one of its helper roles, on path; false unless it says "ready".
bool StartHelper(QProcess& helper, const char* role, const QString& path) {
    helper.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(role), path});
    return helper.waitForReadyRead(10000) && helper.readLine() == "ready\n";
}

} // namespace

class TestInstanceBus final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    void Write(const QString& name) {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        Write(QStringLiteral("week.zvd"));
        Write(QStringLiteral("other.zvd"));
        QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(Path(QStringLiteral("week.zvd")), Path(QStringLiteral("link.zvd"))));
    }

    void oneNamePerFile() {
        const QString week = FileBusName(Path(QStringLiteral("week.zvd")));
        QVERIFY2(QRegularExpression(QStringLiteral("^org\\.zorv\\.Zorv\\.File_[0-9a-f]{64}$"))
                     .match(week)
                     .hasMatch(),
                 qPrintable(week));
        // Every spelling of the file is the same file.
        QCOMPARE(FileBusName(Path(QStringLiteral("sub/../week.zvd"))), week);
        QCOMPARE(FileBusName(Path(QStringLiteral("link.zvd"))), week);
        QDir::setCurrent(m_folder.path());
        QCOMPARE(FileBusName(QStringLiteral("week.zvd")), week);
        QVERIFY(FileBusName(Path(QStringLiteral("other.zvd"))) != week);
        // A file that Save as is about to write has its name already.
        const QString later = FileBusName(Path(QStringLiteral("sub/../Wöche (neu).zvd")));
        Write(QStringLiteral("Wöche (neu).zvd"));
        QCOMPARE(FileBusName(Path(QStringLiteral("Wöche (neu).zvd"))), later);
        QFile::remove(Path(QStringLiteral("Wöche (neu).zvd")));
    }

    void theCopyInChargeShowsItsWindow() {
        InstanceBus first(Copy(QStringLiteral("first")));
        InstanceBus second(Copy(QStringLiteral("second")));
        const QDBusConnection starter = Copy(QStringLiteral("starter"));
        QSignalSpy firstShown(&first, &InstanceBus::ShowRequested);
        QSignalSpy secondShown(&second, &InstanceBus::ShowRequested);
        QSignalSpy secondCharge(&second, &InstanceBus::InChargeChanged);
        const QString week = Path(QStringLiteral("week.zvd"));
        const QString other = Path(QStringLiteral("other.zvd"));

        QCOMPARE(AskRunningCopy(week, true, starter), RunningCopy::None);
        first.SetFile(week);
        QVERIFY(first.InCharge());
        // A second copy on the same file (started anyway, or opening it later) waits for its turn.
        second.SetFile(Path(QStringLiteral("link.zvd")));
        QVERIFY(!second.InCharge());
        QCOMPARE(secondCharge.size(), 1);

        QCOMPARE(AskRunningCopy(week, false, starter), RunningCopy::Running);
        QCOMPARE(firstShown.size(), 0);
        QCOMPARE(AskRunningCopy(week, true, starter), RunningCopy::Shown);
        QTRY_COMPARE(firstShown.size(), 1);
        QCOMPARE(secondShown.size(), 0);
        QCOMPARE(AskRunningCopy(other, true, starter), RunningCopy::None);

        // The first copy opens another file: the second is in charge of this one now.
        first.SetFile(other);
        QTRY_VERIFY(second.InCharge());
        QVERIFY(first.InCharge());
        QCOMPARE(AskRunningCopy(week, true, starter), RunningCopy::Shown);
        QTRY_COMPARE(secondShown.size(), 1);
        QCOMPARE(AskRunningCopy(other, true, starter), RunningCopy::Shown);
        QTRY_COMPARE(firstShown.size(), 2);
        // A copy with no file is in charge of its own list and holds no name.
        second.SetFile(QString());
        QVERIFY(second.InCharge());
        QCOMPARE(AskRunningCopy(week, false, starter), RunningCopy::None);
    }

    void theNextCopyTakesOverWhenTheFirstEnds() {
        const QString week = Path(QStringLiteral("week.zvd"));
        QProcess holder;
        QVERIFY(StartHelper(holder, "--hold", week));

        InstanceBus second(Copy(QStringLiteral("successor")));
        QSignalSpy charge(&second, &InstanceBus::InChargeChanged);
        second.SetFile(week);
        QVERIFY(!second.InCharge());
        QCOMPARE(AskRunningCopy(week, true), RunningCopy::Shown);
        // Events ran while the start waited for the answer: the line may be read already.
        QVERIFY(holder.canReadLine() || holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine(), QByteArray("shown\n"));

        // Killed, not ended: the bus lets go of its names all the same.
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QTRY_VERIFY(second.InCharge());
        QCOMPARE(charge.size(), 2);
        QCOMPARE(charge.last().first().toBool(), true);
    }

    // A program holding the file's name that is no copy, or a copy stopped (SIGSTOP), is named to the
    // user: to a start, which goes on, and by a copy waiting behind it; the copy takes over when it ends.
    void aHolderThatDoesNotAnswerIsNamed_data() {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("another program") << QByteArray("--squat") << false;
        QTest::newRow("a copy stopped") << QByteArray("--hold") << true;
    }
    void aHolderThatDoesNotAnswerIsNamed() {
        QFETCH(QByteArray, role);
        QFETCH(bool, stopped);
        const QString week = Path(QStringLiteral("week.zvd"));
        QProcess holder;
        QVERIFY(StartHelper(holder, role.constData(), week));
        const QString pid = QStringLiteral("pid %1, :").arg(holder.processId());
        InstanceBus waiting(Copy(QStringLiteral("waiting-") + QString::fromLatin1(role)));
        QSignalSpy named(&waiting, &InstanceBus::SilentHolderChanged);
        if (stopped) {
            // Running, it answers: what falls due meanwhile is its to remind.
            QCOMPARE(AskRunningCopy(week, false), RunningCopy::Running);
            QSignalSpy answered(&waiting, &InstanceBus::RemindedElsewhereChanged);
            waiting.SetFile(week);
            QTRY_VERIFY_WITH_TIMEOUT(waiting.RemindedElsewhere(), 30000);
            // Said, so that the reminders are planned again by it.
            QCOMPARE(answered.count(), 1);
            QCOMPARE(answered.last().first().toBool(), true);
            waiting.SetFile(QString());
            QVERIFY(::kill(static_cast<pid_t>(holder.processId()), SIGSTOP) == 0);
        }
        for (const bool show : {true, false}) {
            QString who;
            QCOMPARE(AskRunningCopy(week, show, QDBusConnection::sessionBus(), &who), RunningCopy::Silent);
            QVERIFY2(who.contains(pid), qPrintable(who));
            QVERIFY2(who.startsWith(QStringLiteral("platform_test")), qPrintable(who));
        }
        QCOMPARE(RemindersHeldText(week, QStringLiteral("python3 (pid 7, :1.9)")),
                 QStringLiteral("Another program holds week.zvd's reminders: python3 (pid 7, :1.9)"));

        waiting.SetFile(week);
        QVERIFY(!waiting.InCharge());
        QTRY_VERIFY_WITH_TIMEOUT(waiting.SilentHolder().contains(pid), 20000);
        QVERIFY(!waiting.RemindedElsewhere());
        QCOMPARE(named.last().first().toString(), waiting.SilentHolder());

        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(waiting.InCharge(), 30000);
        QVERIFY(waiting.SilentHolder().isEmpty());
        QCOMPARE(named.last().first().toString(), QString());
    }

    void withoutABusEveryCopyIsInCharge() {
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + Path(QStringLiteral("no-bus-here")), QStringLiteral("none"));
        QVERIFY(!none.isConnected());
        InstanceBus first(none);
        InstanceBus second(none);
        first.SetFile(Path(QStringLiteral("week.zvd")));
        second.SetFile(Path(QStringLiteral("week.zvd")));
        QVERIFY(first.InCharge());
        QVERIFY(second.InCharge());
        QCOMPARE(AskRunningCopy(Path(QStringLiteral("week.zvd")), true, none), RunningCopy::None);
    }
};

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--hold") {
        QCoreApplication application(argc, argv);
        return HoldFile(QFile::decodeName(argv[2]));
    }
    if (argc == 3 && QByteArray(argv[1]) == "--squat") {
        QCoreApplication application(argc, argv);
        return SquatFile(QFile::decodeName(argv[2]));
    }
    TestSessionBus bus;
    if (!bus.Start()) {
        std::fputs("cannot start dbus-daemon --session\n", stderr);
        return 1;
    }
    QCoreApplication application(argc, argv);
    TestInstanceBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_instancebus.moc"
