// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of event files kept in step with the list: files made, replaced and deleted as the list
// changes, nothing written when nothing changed, and files of other programs, or ones they changed,
// left as they are.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "exchange/publishsync.h"
#include "exchange/vdirexport.h"
#include "model/channeltable.h"
#include "model/entrylist.h"

using namespace Qt::StringLiterals;

namespace {

std::vector<PublishedEvent> Events(const std::vector<std::string>& lines,
                                   const std::string& alarmMarks = "+") {
    EntryList list;
    for (const std::string& line : lines) {
        list.Add(ShortText(line));
    }
    CalendarExportOptions options;
    options.AlarmMinutesBefore = 10;
    options.AlarmMarks = alarmMarks;
    CalendarExportCounts counts;
    return MakePublishedEvents(list, ChannelTable(), options, QDate(2027, 1, 1),
                               QDateTime::currentDateTimeUtc(), counts);
}

const std::vector<std::string> Week = {
    "2027-03-01 20:15-21:45 ARD  + Evening concert",
    "2027-03-02 10:00-11:00 ZDF  - Morning news",
    "2027-03-03 18:00-18:30 ARD  ? Quiz",
};

} // namespace

class TestVdirExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString Folder() const { return m_dir.filePath(u"calendar"_s); }
    std::string FolderBytes() const { return QFile::encodeName(Folder()).toStdString(); }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
    QString FileOf(const PublishedEvent& event) const {
        return Folder() + u'/' + QString::fromStdString(SyncResourceName(event.Uid));
    }
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString Summary(const SyncRunResult& run) {
        return QString::fromStdString(SyncSummaryText(run.Counts));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_STATE_HOME", m_dir.filePath(u"state"_s).toLocal8Bit());
    }

    void keepsTheFolderInStepWithTheList() {
        const std::vector<PublishedEvent> first = Events(Week);
        SyncRunResult run = ExportToVdir(FolderBytes(), first);
        QCOMPARE(Summary(run), u"3 published: 3 new, 0 changed, 0 deleted, 0 unchanged"_s);
        QCOMPARE(Files().size(), 3);
        // Each file is one whole calendar with the one event, as vdirsyncer writes them.
        const QByteArray text = Contents(FileOf(first[0]));
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(text.endsWith("END:VCALENDAR\r\n"));
        QCOMPARE(text.count("BEGIN:VEVENT"), 1);
        QVERIFY(text.contains("UID:" + QByteArray::fromStdString(first[0].Uid)));

        // A file of another program in the folder.
        QFile other(Folder() + u"/birthday.ics"_s);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        other.close();

        // Nothing changed: nothing written (the files keep their tags).
        const std::string tag = VdirFileTag(FileOf(first[1]).toStdString());
        run = ExportToVdir(FolderBytes(), Events(Week));
        QCOMPARE(Summary(run), u"3 published: 0 new, 0 changed, 0 deleted, 3 unchanged"_s);
        QCOMPARE(run.Writes, 0);
        QCOMPARE(VdirFileTag(FileOf(first[1]).toStdString()), tag);

        // A changed alarm, an entry gone and one added.
        const std::vector<PublishedEvent> next =
            Events({Week[0], Week[1], "2027-03-04 09:00-09:30 ARD  + New"}, "+-");
        run = ExportToVdir(FolderBytes(), next);
        QCOMPARE(Summary(run), u"4 published: 1 new, 1 changed, 1 deleted, 1 unchanged"_s);
        QVERIFY(Contents(FileOf(next[1])).contains("BEGIN:VALARM"));
        QVERIFY(!QFile::exists(FileOf(first[2])));
        QCOMPARE(Files().size(), 4);
        QVERIFY(Files().contains(u"birthday.ics"_s));

        // Everything gone from the list: the other program's file stays.
        run = ExportToVdir(FolderBytes(), {});
        QCOMPARE(Summary(run), u"3 published: 0 new, 0 changed, 3 deleted, 0 unchanged"_s);
        QCOMPARE(Files(), QStringList{u"birthday.ics"_s});
    }

    void aFileAnotherProgramChangedIsLeftAsItIs() {
        const std::string folder = QFile::encodeName(m_dir.filePath(u"edited"_s)).toStdString();
        const std::vector<PublishedEvent> events = Events(Week);
        QVERIFY(ExportToVdir(folder, events).Problems.empty());
        const QString path =
            m_dir.filePath(u"edited/"_s) + QString::fromStdString(SyncResourceName(events[1].Uid));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("X-EDITED:yes\r\n"); // another size, whatever the clock's resolution
        file.close();
        const QByteArray theirs = Contents(path);

        SyncRunResult run = ExportToVdir(folder, Events(Week, "+-"));
        QCOMPARE(run.Problems.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(run.Problems[0]).contains(u"changed by another program"_s));
        QCOMPARE(Contents(path), theirs);
        // Nor deleted when the entry goes.
        run = ExportToVdir(folder, Events({Week[0], Week[2]}));
        QCOMPARE(run.Problems.size(), std::size_t(1));
        QCOMPARE(Contents(path), theirs);
    }
};

QTEST_GUILESS_MAIN(TestVdirExport)
#include "test_vdirexport.moc"
