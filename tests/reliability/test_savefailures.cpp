// SPDX-License-Identifier: GPL-3.0-or-later
// Saving when the disk is full or failing, the folder is read-only or missing, or the data file is
// read-only or a link: the old files stay as they were, the user is told, nothing is left behind.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "platform/messagebox.h"
#include "testfiles.h"
#include "ui/commands/entrycommands.h"
#include "ui/commands/filecommands.h"
#include "ui/session/listsession.h"
#include "ui/window/ZORVmain.h"

namespace {

// ExpectOldFilesOnly compares the files with these two byte for byte, so even a rewrite with the
// same entries in other bytes counts as a change.
const QByteArray OldData = "2001-05-01 20:15-21:45 K12  + First\r\n2001-05-02 10:00-11:00 K2   - Second\r\n";
const QByteArray OldChannels = "K12  Concert\r\nK2   News\r\n";
constexpr int ENOSPC_ = 28, EIO_ = 5, EROFS_ = 30;

// Makes one kind of file operation inside a folder fail while it lives.
class InjectedFailure {
public:
    // The details go into the environment first and ZORV_FAIL last, so the other four values are
    // in place once the operation is named.
    InjectedFailure(const QString& folder, const char* operation, int error, int skip) {
        // Counts up for the whole process, so two failures in a row differ in ZORV_FAIL_RUN even
        // with the same operation, error and skip.
        static int run = 0;
        qputenv("ZORV_FAIL_RUN", QByteArray::number(++run));
        qputenv("ZORV_FAIL_DIR", QFile::encodeName(folder));
        qputenv("ZORV_FAIL_ERRNO", QByteArray::number(error));
        qputenv("ZORV_FAIL_SKIP", QByteArray::number(skip));
        qputenv("ZORV_FAIL", operation);
    }
    // Only ZORV_FAIL is cleared; the other values stay until the next constructor overwrites them.
    // Two objects alive at once would share these variables, and the first to go would end the
    // failure for both.
    ~InjectedFailure() { qunsetenv("ZORV_FAIL"); }
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;
};

} // namespace

class TestSaveFailures : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString DataPath() const { return m_dir.filePath(QStringLiteral("week.zvd")); }
    QString ChannelPath() const { return m_dir.filePath(QStringLiteral("week.ZVC")); }

    // A window with the two files loaded and one entry added, so that the document has changed.
    std::unique_ptr<TMainWnd> OpenChangedDocument(const QString& dataPath) {
        const QString ini = m_dir.filePath(QStringLiteral("zorv.INI"));
        if (!WriteContents(ini, SettingsSection() + "DataFile=" + QFile::encodeName(dataPath) + "\n")) {
            QTest::qFail("the settings file cannot be written", __FILE__, __LINE__);
            return nullptr;
        }
        auto window = std::make_unique<TMainWnd>(QFile::encodeName(ini).toStdString());
        TakeShownMessages();
        window->EntryEdits().InsertEntry(ShortText("2001-05-03 08:00-08:30 K2   ? Third"));
        return window;
    }

    // The box says where and, on its third line, the system's reason.
    void ExpectRefusedSave(TMainWnd& window, const QString& dataPath, int error) {
        QueueMessageAnswer(MsgAnswer::Ok);
        QVERIFY(!window.Files().SaveDocument());
        const QList<ShownMessage> shown = TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().Title, QStringLiteral("Error"));
        QCOMPARE(shown.front().Text, QStringLiteral("Unable to save file\r") + dataPath + QLatin1Char('\r') +
                                         QString::fromLocal8Bit(std::strerror(error)));
        QVERIFY(window.Session().Modified());
    }

    void ExpectOldFilesOnly() {
        QCOMPARE(Contents(DataPath()), OldData);
        QCOMPARE(Contents(ChannelPath()), OldChannels);
        // Hidden files are listed too, so a temporary file left under a dot name also fails the
        // comparison. zorv.INI is there because OpenChangedDocument wrote it.
        const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QCOMPARE(left, (QStringList{QStringLiteral("week.ZVC"), QStringLiteral("week.zvd"),
                                    QStringLiteral("zorv.INI")}));
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        QVERIFY(WriteContents(DataPath(), OldData));
        QVERIFY(WriteContents(ChannelPath(), OldChannels));
    }

    void cleanup() {
        ClearMessageAnswers();
        QFile::setPermissions(DataPath(), QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(m_dir.filePath(name));
    }

    void failingDiskKeepsTheOldFiles_data() {
        QTest::addColumn<QByteArray>("operation");
        QTest::addColumn<int>("error");
        // How many operations of that kind succeed before one fails: for write, 0 hits the channel
        // file and 1 lets that through and hits the data file.
        QTest::addColumn<int>("skip");
        QTest::newRow("disk full while writing the channel file") << QByteArray("write") << ENOSPC_ << 0;
        QTest::newRow("disk full while writing the data file") << QByteArray("write") << ENOSPC_ << 1;
        QTest::newRow("flush fails") << QByteArray("fsync") << EIO_ << 0;
        // The first rename succeeds and the second fails, yet both old files are expected
        // afterwards, so the save has to undo its first step.
        QTest::newRow("replacing the data file fails") << QByteArray("rename") << EIO_ << 1;
        QTest::newRow("read-only folder") << QByteArray("open") << EROFS_ << 0;
    }

    void failingDiskKeepsTheOldFiles() {
        QFETCH(QByteArray, operation);
        QFETCH(int, error);
        QFETCH(int, skip);
        auto window = OpenChangedDocument(DataPath());
        {
            const InjectedFailure failure(m_dir.path(), operation.constData(), error, skip);
            ExpectRefusedSave(*window, DataPath(), error);
        }
        ExpectOldFilesOnly();
        // Once the disk is well again, the same document saves.
        QVERIFY(window->Files().SaveDocument());
        QVERIFY(!window->Session().Modified());
        QVERIFY(Contents(DataPath()).contains("Third"));
    }

    void readOnlyDataFileIsNotReplaced() {
        // A rename needs write permission on the folder, not on the file it replaces, so the save
        // has to look at the file's own mode to refuse here.
        QVERIFY(QFile::setPermissions(DataPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        auto window = OpenChangedDocument(DataPath());
        ExpectRefusedSave(*window, DataPath(), EACCES);
        ExpectOldFilesOnly();
    }

    void missingFolderIsReported() {
        const QString elsewhere = m_dir.filePath(QStringLiteral("gone/week.zvd"));
        auto window = OpenChangedDocument(elsewhere);
        TakeShownMessages();
        ExpectRefusedSave(*window, elsewhere, ENOENT);
        // The save must not create the missing folder on its own.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("gone"))));
    }

    void linkedDataFileKeepsItsLink() {
        const QString link = m_dir.filePath(QStringLiteral("link.zvd"));
        QVERIFY(QFile::link(DataPath(), link));
        auto window = OpenChangedDocument(link);
        QVERIFY(window->Files().SaveDocument());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(Contents(DataPath()).contains("Third"));
        QFile::remove(link);
        QFile::remove(m_dir.filePath(QStringLiteral("link.ZVC")));
    }
};

QTEST_MAIN(TestSaveFailures)
#include "test_savefailures.moc"
