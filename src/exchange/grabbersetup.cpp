// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/grabbersetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "exchange/guidefetch.h"
#include "model/safefile.h"

using namespace Qt::StringLiterals;

namespace {

// A form or channel list larger than this is no grabber's: it is not read.
constexpr qint64 AnswerSizeLimit = qint64(16) << 20;
// What is kept of a grabber's messages for the one that says why a step failed.
constexpr qint64 MessageSizeLimit = 64 * 1024;

// The last line a grabber wrote to stderr, which says why it stopped.
QString LastMessage(const QByteArray& stderrBytes) {
    const QList<QByteArray> lines = stderrBytes.trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last()).trimmed();
}

} // namespace

GrabberSetup::GrabberSetup(const QString& grabber, QObject* parent)
    : QObject(parent), m_grabber(grabber), m_limit(new QTimer(this)) {
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        Stop();
        emit Failed(m_grabber + u" did not answer within "_s + QString::number(TimeLimitSeconds) +
                    u" seconds."_s);
    });
}

GrabberSetup::~GrabberSetup() {
    Stop();
}

void GrabberSetup::AskStage(const QString& stage, const std::vector<GrabberAnswer>& answers) {
    Start(Step::Stage, {u"--configure-api"_s, u"--stage"_s, stage}, answers);
}

void GrabberSetup::AskChannels(const std::vector<GrabberAnswer>& answers) {
    Start(Step::Channels, {u"--list-channels"_s}, answers);
}

void GrabberSetup::Cancel() {
    Stop();
}

void GrabberSetup::Stop() {
    m_limit->stop();
    if (m_process == nullptr) {
        return;
    }
    QProcess* process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(5000);
    process->deleteLater();
}

void GrabberSetup::FailLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { emit Failed(message); }, Qt::QueuedConnection);
}

void GrabberSetup::Start(Step step, const QStringList& arguments, const std::vector<GrabberAnswer>& answers) {
    Stop();
    m_step = step;
    // Even a step that cannot start answers after the call, as one that runs does.
    const QString program = QStandardPaths::findExecutable(m_grabber);
    if (program.isEmpty()) {
        FailLater(m_grabber + u" was not found (the grabbers come with the package xmltv-util)."_s);
        return;
    }
    if (!m_work.isValid()) {
        FailLater(u"Cannot make a temporary folder for the set-up of "_s + m_grabber + u": "_s +
                  m_work.errorString());
        return;
    }
    // The grabber reads the answers of the stages before from the file it is given.
    const QString config = m_work.filePath(u"answers.conf"_s);
    const QString output = m_work.filePath(u"answer.xml"_s);
    QFile::remove(output);
    try {
        WriteFileSafely(QFile::encodeName(config).toStdString(), GrabberConfigText(answers).toStdString());
    } catch (const Failure& failure) {
        FailLater(QString::fromUtf8(failure.what()));
        return;
    }
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments + QStringList{u"--config-file"_s, config, u"--output"_s, output});
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            Stop();
            emit Failed(m_grabber + u" could not be started."_s);
        }
    });
    m_messages.clear();
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        m_messages = (m_messages + m_process->readAllStandardError()).right(MessageSizeLimit);
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        Finished(code, status == QProcess::NormalExit);
    });
    m_limit->start(TimeLimitSeconds * 1000);
    m_process->start();
}

void GrabberSetup::Finished(int code, bool normal) {
    const QByteArray messages = (m_messages + m_process->readAllStandardError()).right(MessageSizeLimit);
    m_limit->stop();
    m_process->deleteLater();
    m_process = nullptr;
    if (!normal || code != 0) {
        const QString said = LastMessage(messages);
        emit Failed(m_grabber + (normal ? u" ended with status "_s + QString::number(code) : u" stopped"_s) +
                    (said.isEmpty() ? u"."_s : u": "_s + said));
        return;
    }
    Answer();
}

void GrabberSetup::Answer() {
    const QString output = m_work.filePath(u"answer.xml"_s);
    QFile file(output);
    if (QFileInfo(output).size() > AnswerSizeLimit) {
        emit Failed(m_grabber + u" answered with more than 16 MB."_s);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        emit Failed(m_grabber + u" wrote no answer."_s);
        return;
    }
    const QByteArray answer = file.readAll();
    try {
        if (m_step == Step::Stage) {
            emit StageAnswered(ParseGrabberForm(answer, m_grabber));
            return;
        }
        Guide guide;
        ReadGuideText(answer.toStdString(), (m_grabber + u" --list-channels"_s).toStdString(), {}, guide);
        emit ChannelsAnswered(guide.Channels);
    } catch (const Failure& failure) {
        emit Failed(QString::fromUtf8(failure.what()));
    }
}

QString GrabberSetup::Save(const std::vector<GrabberAnswer>& answers) const {
    const QString config = GrabberConfigPath(m_grabber);
    if (!QDir().mkpath(QFileInfo(config).path())) {
        return u"Cannot create the folder "_s + QFileInfo(config).path();
    }
    // Answers can be an account's key: a new file is the user's alone (the writer keeps a file's mode).
    QFile made(config);
    const bool making = !made.exists() && made.open(QIODevice::WriteOnly);
    if (making) {
        made.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        made.close();
    }
    try {
        WriteFileSafely(QFile::encodeName(config).toStdString(), GrabberConfigText(answers).toStdString());
    } catch (const Failure& failure) {
        if (making) {
            made.remove(); // an empty file would pass for a set-up
        }
        return QString::fromUtf8(failure.what());
    }
    return {};
}
