// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/guidetimer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <utility>

#include "core/settingsfile.h"
#include "model/safefile.h"
#include "support/failure.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int SystemctlTimeLimitMs = 60000;

// What `systemctl --user is-system-running` says of a user manager that runs (it exits non-zero for
// some of them, "degraded" among them, which still runs timers).
bool IsRunningState(const QString& state) {
    static const QStringList running{u"initializing"_s, u"starting"_s, u"running"_s, u"degraded"_s,
                                     u"maintenance"_s};
    return running.contains(state);
}

QString WriteText(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return u"Cannot create the folder "_s + QFileInfo(path).path();
    }
    try {
        const QByteArray bytes = text.toUtf8();
        WriteFileSafely(QFile::encodeName(path).toStdString(),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const Failure& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
    return {};
}

} // namespace

GuideTimerPaths GuideTimerFiles() {
    const QString folder = UserConfigFolder() + u"/systemd/user/"_s;
    return {folder + u"zorv-guides.timer"_s, folder + u"zorv-guides.service"_s};
}

QString SystemdQuoted(const QString& argument) {
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c.category() == QChar::Other_Control) {
            return {};
        }
        if (c == u'\\' || c == u'"') {
            quoted += u'\\';
        } else if (c == u'%' || c == u'$') {
            quoted += c;
        }
        quoted += c;
    }
    return quoted + u'"';
}

QString GuideTimerText(QTime at) {
    return u"[Unit]\n"
           "Description=Update the TV guides for Zorv every day\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=*-*-* "_s +
           at.toString(u"HH:mm"_s) +
           u":00\n"
           // A day the machine was off at that time is made up for when it is next on.
           "Persistent=true\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n"_s;
}

QString GuideServiceText(const QString& programPath, const QString& dataFile) {
    const QString program = SystemdQuoted(programPath);
    const QString data = SystemdQuoted(dataFile);
    if (program.isEmpty() || data.isEmpty() || !QDir::isAbsolutePath(programPath) ||
        !QDir::isAbsolutePath(dataFile)) {
        return {};
    }
    return u"[Unit]\n"
           "Description=Update the TV guides and apply Zorv's watch rules\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart="_s +
           program + u" --update-guides "_s + data + u"\n"_s;
}

std::optional<QTime> InstalledGuideTimer() {
    QFile file(GuideTimerFiles().Timer);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    static const QRegularExpression calendar(u"^OnCalendar=\\*-\\*-\\* (\\d\\d):(\\d\\d)"_s,
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = calendar.match(QString::fromUtf8(file.read(1 << 16)));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QTime at(match.captured(1).toInt(), match.captured(2).toInt());
    return at.isValid() ? std::optional<QTime>(at) : std::nullopt;
}

GuideTimer::GuideTimer(QString systemctl) : m_systemctl(std::move(systemctl)) {}

QString GuideTimer::Run(const QStringList& arguments, QString* output) const {
    QProcess process;
    process.start(m_systemctl, QStringList{u"--user"_s} + arguments);
    if (!process.waitForStarted(SystemctlTimeLimitMs)) {
        return u"Cannot run "_s + m_systemctl + u": "_s + process.errorString();
    }
    if (!process.waitForFinished(SystemctlTimeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return m_systemctl + u" --user "_s + arguments.join(u' ') + u" did not answer"_s;
    }
    if (output != nullptr) {
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return m_systemctl + u" --user "_s + arguments.join(u' ') + u" failed"_s +
               (said.isEmpty() ? QString() : u": "_s + said);
    }
    return {};
}

bool GuideTimer::RunsUserSession() const {
    QString state;
    Run({u"is-system-running"_s}, &state);
    return IsRunningState(state);
}

QString GuideTimer::SwitchOn(const QString& programPath, const QString& dataFile, QTime at) const {
    const QString service = GuideServiceText(programPath, dataFile);
    if (service.isEmpty()) {
        return u"The daily update cannot run this program on this data file: a path holds a line break or "
               "is not absolute."_s;
    }
    if (!RunsUserSession()) {
        return u"The daily update needs systemd's user session (systemctl --user), which does not run "
               "here. Run zorv --update-guides from cron instead."_s;
    }
    const GuideTimerPaths files = GuideTimerFiles();
    for (const auto& [path, text] :
         {std::pair{files.Service, service}, std::pair{files.Timer, GuideTimerText(at)}}) {
        if (const QString problem = WriteText(path, text); !problem.isEmpty()) {
            return problem;
        }
    }
    if (QString problem = Run({u"daemon-reload"_s}); !problem.isEmpty()) {
        return problem;
    }
    return Run({u"enable"_s, u"--now"_s, u"zorv-guides.timer"_s});
}

QString GuideTimer::SwitchOff() const {
    const GuideTimerPaths files = GuideTimerFiles();
    if (!QFileInfo::exists(files.Timer) && !QFileInfo::exists(files.Service)) {
        return {};
    }
    // Where systemd does not run, there is nothing to stop; the files go all the same.
    const bool running = RunsUserSession();
    QString problem = running ? Run({u"disable"_s, u"--now"_s, u"zorv-guides.timer"_s}) : QString();
    for (const QString& path : {files.Timer, files.Service}) {
        if (QFileInfo::exists(path) && !QFile::remove(path) && problem.isEmpty()) {
            problem = u"Cannot remove "_s + path;
        }
    }
    if (problem.isEmpty() && running) {
        problem = Run({u"daemon-reload"_s});
    }
    return problem;
}
