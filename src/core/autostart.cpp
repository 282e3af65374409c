// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/safefile.h"
#include "support/failure.h"

QString AutostartFilePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) {
            return {};
        }
        config = home + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/autostart/zorv.desktop");
}

bool IsAutostartOn() {
    const QString path = AutostartFilePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

QByteArray AutostartEntry(const QString& programPath) {
    // Exec: the program quoted as one argument (", `, $ and \ escaped within the quotes, % doubled), then
    // the whole value escaped as a desktop entry string, where \ itself is written \\.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        if (c == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
        quoted += c;
    }
    QString exec = QLatin1Char('"') + quoted + QStringLiteral("\" --minimized");
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Zorv\n"
                             "Comment=Reminds of the broadcasts in the list\n"
                             "Exec=") +
           exec.toUtf8() +
           QByteArrayLiteral("\n"
                             "Icon=zorv\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
}

bool SetAutostart(bool on, const QString& programPath, QString& error) {
    const QString path = AutostartFilePath();
    if (path.isEmpty()) {
        error = QStringLiteral("Cannot find the autostart folder: HOME is not set");
        return false;
    }
    if (!on) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            error = QStringLiteral("Cannot remove ") + path;
            return false;
        }
        return true;
    }
    // A line break would end the Exec line and start another key: refused, never written.
    if (!QDir::isAbsolutePath(programPath) || programPath.contains(QLatin1Char('\n')) ||
        programPath.contains(QLatin1Char('\r'))) {
        error = QStringLiteral(
            "Cannot start this program at log-in: its path cannot stand in an autostart entry");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        error = QStringLiteral("Cannot create the folder ") + QFileInfo(path).path();
        return false;
    }
    try {
        const QByteArray entry = AutostartEntry(programPath);
        WriteFileSafely(QFile::encodeName(path).toStdString(),
                        std::string_view(entry.constData(), static_cast<std::size_t>(entry.size())));
    } catch (const Failure& failure) {
        error = QString::fromLocal8Bit(failure.what());
        return false;
    }
    return true;
}
