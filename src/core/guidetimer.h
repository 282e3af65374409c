// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily guide update as a systemd user timer: zorv-guides.timer and zorv-guides.service in
// $XDG_CONFIG_HOME/systemd/user/, the service running zorv --update-guides on the data file, switched
// on and off through systemctl --user.

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

struct GuideTimerPaths {
    QString Timer;
    QString Service;
};
GuideTimerPaths GuideTimerFiles();

// An argument of a unit's ExecStart: in double quotes, with \ and " escaped, % and $ doubled (systemd's
// specifiers and variables), so that it stays one argument as written. Empty when it cannot stand
// there (a control character, which would end the line).
QString SystemdQuoted(const QString& argument);
// The files' texts; the service's is empty when a path cannot stand in it.
QString GuideTimerText(QTime at);
QString GuideServiceText(const QString& programPath, const QString& dataFile);
// The time the installed timer runs at; none when it is not installed (or not ours to read).
std::optional<QTime> InstalledGuideTimer();

class GuideTimer {
public:
    // systemctl: the program run for systemctl (a test gives one that records its arguments).
    explicit GuideTimer(QString systemctl = QStringLiteral("systemctl"));

    // Writes both files, reloads systemd's user units and enables and starts the timer. Empty when done,
    // else why not as a sentence; nothing is written where systemd does not run the user's session.
    QString SwitchOn(const QString& programPath, const QString& dataFile, QTime at) const;
    // Disables and stops the timer and removes its files. Empty when done, else why not.
    QString SwitchOff() const;

private:
    // systemctl --user with the arguments; empty when it exited 0, else what it said.
    QString Run(const QStringList& arguments, QString* output = nullptr) const;
    bool RunsUserSession() const;

    QString m_systemctl;
};
