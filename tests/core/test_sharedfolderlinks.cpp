// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file and the log-in start entry written through links: another user's link in a sticky
// folder that every user may write to is refused with nothing written, as for the data files. Making
// a link of another user takes root (lchown).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "core/autostart.h"
#include "core/profilefile.h"

#include "../support/wholefile.h"

namespace {

constexpr uid_t OtherUser = 4242;

} // namespace

class TestSharedFolderLinks final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_target;

    // A shared folder (sticky, writable by all) and in it a link of another user to a root-only file.
    QString ForeignLink(const QString& folder, const QString& name) {
        const QString shared = m_folder.filePath(folder);
        const QByteArray sharedName = QFile::encodeName(shared);
        if (!QDir().mkpath(shared) || ::chmod(sharedName.constData(), 01777) != 0) {
            return {};
        }
        const QByteArray link = QFile::encodeName(shared + QLatin1Char('/') + name);
        if (::symlink(QFile::encodeName(m_target).constData(), link.constData()) != 0 ||
            ::lchown(link.constData(), OtherUser, static_cast<gid_t>(-1)) != 0) {
            return {};
        }
        return QFile::decodeName(link);
    }

private slots:
    void init() {
        if (::geteuid() != 0) {
            QSKIP("making another user's link takes root");
        }
        QVERIFY(m_folder.isValid());
        m_target = m_folder.filePath(QStringLiteral("root-only.conf"));
        QFile file(m_target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("secret\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    void theSettingsFileIsNotWrittenThroughIt() {
        const QString link = ForeignLink(QStringLiteral("shared-settings"), QStringLiteral("zorv.INI"));
        QVERIFY(!link.isEmpty());
        QVERIFY(!WriteProfileString(QFile::encodeName(link).toStdString(), "ZORV", "ShowDuration", "1"));
        QCOMPARE(Contents(m_target), QByteArray("secret\n"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void theAutostartEntryIsNotWrittenThroughIt() {
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toUtf8());
        const QString link = ForeignLink(QStringLiteral("config/autostart"), QStringLiteral("zorv.desktop"));
        QVERIFY(!link.isEmpty());
        QString error;
        QVERIFY(!SetAutostart(true, QStringLiteral("/usr/bin/zorv"), error));
        QCOMPARE(error, QStringLiteral("Cannot write file ") + link +
                            QStringLiteral(": a link another user made in the shared folder ") +
                            m_folder.filePath(QStringLiteral("config/autostart")));
        QCOMPARE(Contents(m_target), QByteArray("secret\n"));
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestSharedFolderLinks)
#include "test_sharedfolderlinks.moc"
