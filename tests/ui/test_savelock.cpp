// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Save holds the data file's lock, as the commands without a window do: it waits for a
// command that holds it, asks about what that command saved meanwhile, and when the lock stays taken
// says who has it and keeps the list unsaved.

#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "model/datafilelock.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"

#include "../support/opendescriptors.h"

namespace {

// Sets an environment variable of this process while it lives.
struct EnvironmentVariable {
    EnvironmentVariable(const char* name, const QByteArray& value) : Name(name) { qputenv(name, value); }
    ~EnvironmentVariable() { qunsetenv(Name); }
    const char* Name;
};

QStringList Texts(const QList<ShownMessage>& shown) {
    QStringList texts;
    for (const ShownMessage& message : shown) {
        texts.append(message.Title + QLatin1Char(':') + message.Text);
    }
    return texts;
}

} // namespace

class TestSaveLock : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

    std::string DataPath() const { return m_f.PathBytes(QStringLiteral("week.zvd")); }
    void OpenAndEdit() {
        m_f.OpenWith(LineA + "\r\n");
        m_f.Wnd->Session().SelectRow(0);
        m_f.Wnd->EntryEdits().RepeatEntry();
        QVERIFY(m_f.Wnd->Session().Modified());
    }
    void Save() { QTest::keyClick(m_f.Wnd->ListView(), Qt::Key_F2); }

    // Another program holds the lock until the window has come to it and tries to take it; then it
    // does what it came for and lets go. (Also when the window never comes: then as it goes.)
    class Holder {
    public:
        Holder(const std::string& dataPath, std::function<void()> work) : m_lock(std::in_place, dataPath, 0) {
            const std::string lockFile = DataFileLockPath(dataPath);
            m_thread = std::thread([this, lockFile, work = std::move(work)] {
                while (DescriptorsOpenOn(lockFile) < 2 && !m_going) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                work();
                m_lock.reset();
            });
        }
        ~Holder() {
            m_going = true;
            m_thread.join();
        }

    private:
        std::optional<DataFileLock> m_lock;
        std::atomic<bool> m_going = false;
        std::thread m_thread;
    };

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorv")); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void aLockHeldTooLongKeepsTheListUnsaved() {
        OpenAndEdit();
        std::optional<DataFileLock> held(std::in_place, DataPath(), 0);
        const EnvironmentVariable wait("ZORV_LOCK_WAIT_SECONDS", "0");
        QueueMessageAnswer(MsgAnswer::Ok);
        Save();
        const QString path = m_f.Path(QStringLiteral("week.zvd"));
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Error:Unable to save file\r%1\r%1 is being changed by another "
                                            "program (%2, pid %3); try again later")
                                 .arg(path, QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                 .arg(QCoreApplication::applicationPid())});
        QVERIFY(m_f.Wnd->Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n");

        // Once the other program is done, Save goes through.
        held.reset();
        Save();
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(!m_f.Wnd->Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
    }

    void theSaveWaitsForTheHolder() {
        OpenAndEdit();
        const EnvironmentVariable wait("ZORV_LOCK_WAIT_SECONDS", "600");
        // A box would say that the save gave up: closed, so that the test goes on to report it.
        QTimer* unexpected = OnNextModal([](QWidget* box) { CloseModal(box); });
        {
            Holder holder(DataPath(), [] {});
            Save();
        }
        QVERIFY(unexpected->isActive());
        delete unexpected;
        QVERIFY(TakeShownMessages().isEmpty());
        QVERIFY(!m_f.Wnd->Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), LineA + "\r\n" + LineA + "\r\n");
    }

    // An import saves while the window waits for the lock: the window's save does not replace it
    // unasked. No keeps both: the import's file and the window's changes.
    void whatTheHolderSavedIsAskedAbout() {
        OpenAndEdit();
        const EnvironmentVariable wait("ZORV_LOCK_WAIT_SECONDS", "600");
        const QString path = m_f.Path(QStringLiteral("week.zvd"));
        const QByteArray imported = LineA + "\r\n" + LineB + "\r\n";
        QueueMessageAnswer(MsgAnswer::No);
        {
            Holder holder(DataPath(), [this, imported] {
                // As a save does: a new file renamed over the old one.
                const std::string fresh = m_f.PathBytes(QStringLiteral("week.zvd.new"));
                std::FILE* file = std::fopen(fresh.c_str(), "wb");
                std::fwrite(imported.constData(), 1, static_cast<std::size_t>(imported.size()), file);
                std::fclose(file);
                std::rename(fresh.c_str(), DataPath().c_str());
            });
            Save();
        }
        QCOMPARE(Texts(TakeShownMessages()),
                 QStringList{QStringLiteral("Confirm:\"%1\"\rwas changed by another program since Zorv read "
                                            "it.\rReplace it with this list?")
                                 .arg(path)});
        QVERIFY(m_f.Wnd->Session().Modified());
        QCOMPARE(m_f.ReadFile(QStringLiteral("week.zvd")), imported);
    }
};

QTEST_MAIN(TestSaveLock)
#include "test_savelock.moc"
