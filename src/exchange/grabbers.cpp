// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/grabbers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "core/guidesource.h"
#include "exchange/guidefetch.h"

using namespace Qt::StringLiterals;

namespace {

// A grabber that does not say what it is within this time is left without a description.
constexpr int AnswerTimeLimitMs = 15000;

bool IsUsableGrabberName(const QString& name) {
    const std::string text = name.toStdString();
    return KindOfGuideSource(text) == GuideSourceKind::Grabber && GuideSourceProblem(text).empty();
}

// Runs the program with its answer to done, once: its standard output, empty when it could not be run
// or took too long. The process is the owner's child; slot holds it while it runs.
void AskProgram(QObject* owner, QProcess*& slot, const QString& program, const QStringList& arguments,
                std::function<void(const QByteArray&)> done) {
    auto* process = new QProcess(owner);
    slot = process;
    process->setStandardInputFile(QProcess::nullDevice());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, process, &QProcess::kill);
    auto finish = [process, &slot, done](const QByteArray& output) {
        if (slot != process) {
            return;
        }
        slot = nullptr;
        process->deleteLater();
        done(output);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish](int code, QProcess::ExitStatus status) {
                         finish(status == QProcess::NormalExit && code == 0 ? process->readAllStandardOutput()
                                                                            : QByteArray());
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            finish({});
        }
    });
    limit->start(AnswerTimeLimitMs);
    process->start(program, arguments);
}

} // namespace

std::vector<FoundGrabber> ParseFoundGrabbers(const QByteArray& output) {
    std::vector<FoundGrabber> found;
    std::set<QString> names;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype bar = line.indexOf('|');
        const QString path = QString::fromUtf8(bar < 0 ? line : line.left(bar)).trimmed();
        const QString name = QFileInfo(path).fileName();
        if (!IsUsableGrabberName(name) || !names.insert(name).second) {
            continue;
        }
        found.push_back({name, bar < 0 ? QString() : QString::fromUtf8(line.mid(bar + 1)).trimmed()});
    }
    return found;
}

QStringList GrabbersOnPath() {
    std::set<QString> names;
    for (const QString& folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        for (const QFileInfo& file : dir.entryInfoList({u"tv_grab_*"_s}, QDir::Files | QDir::Executable)) {
            if (IsUsableGrabberName(file.fileName())) {
                names.insert(file.fileName());
            }
        }
    }
    return QStringList(names.begin(), names.end());
}

bool DeclaresApiConfig(const QByteArray& capabilities) {
    for (const QByteArray& line : capabilities.split('\n')) {
        if (line.trimmed() == "apiconfig") {
            return true;
        }
    }
    return false;
}

GrabberFinder::GrabberFinder(QObject* parent) : QObject(parent) {}

GrabberFinder::~GrabberFinder() {
    if (m_process != nullptr) {
        m_process->disconnect();
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void GrabberFinder::Start() {
    if (m_process != nullptr) {
        return;
    }
    m_grabbers.clear();
    m_describing.clear();
    const QString finder = QStandardPaths::findExecutable(u"tv_find_grabbers"_s);
    if (finder.isEmpty()) {
        Answered({});
        return;
    }
    Ask(finder, {});
}

void GrabberFinder::Ask(const QString& program, const QStringList& arguments) {
    AskProgram(this, m_process, program, arguments, [this](const QByteArray& output) { Answered(output); });
}

void GrabberFinder::Answered(const QByteArray& output) {
    if (!m_describing.isEmpty()) {
        for (FoundGrabber& grabber : m_grabbers) {
            if (grabber.Name == m_describing) {
                grabber.Description = QString::fromUtf8(output.split('\n').first()).trimmed();
            }
        }
        emit Changed();
        AskNextDescription();
        return;
    }
    // tv_find_grabbers' answer: what it names, then what the PATH holds that it did not.
    m_grabbers = ParseFoundGrabbers(output);
    m_toDescribe.clear();
    for (const QString& name : GrabbersOnPath()) {
        if (std::none_of(m_grabbers.begin(), m_grabbers.end(),
                         [&name](const FoundGrabber& grabber) { return grabber.Name == name; })) {
            m_grabbers.push_back({name, {}});
            m_toDescribe << name;
        }
    }
    Sort();
    emit Changed();
    AskNextDescription();
}

void GrabberFinder::AskNextDescription() {
    if (m_toDescribe.isEmpty()) {
        m_describing.clear();
        emit Finished();
        return;
    }
    m_describing = m_toDescribe.takeFirst();
    // By its name, as a fetch runs it: the first on the PATH.
    Ask(m_describing, {u"--description"_s});
}

void GrabberFinder::Sort() {
    std::sort(m_grabbers.begin(), m_grabbers.end(),
              [](const FoundGrabber& a, const FoundGrabber& b) { return a.Name < b.Name; });
}

GrabberCapabilities::GrabberCapabilities(QObject* parent) : QObject(parent) {}

GrabberCapabilities::~GrabberCapabilities() {
    if (m_process != nullptr) {
        m_process->disconnect();
    }
}

void GrabberCapabilities::Ask(const QString& grabber) {
    if (m_process != nullptr) {
        m_process->disconnect();
        m_process->kill();
        m_process->deleteLater();
        m_process = nullptr;
    }
    AskProgram(this, m_process, grabber, {u"--capabilities"_s},
               [this, grabber](const QByteArray& output) { emit Answered(grabber, output); });
}

QString StartGrabberSetupInTerminal(const QString& grabber) {
    if (!IsUsableGrabberName(grabber)) {
        return u"'"_s + grabber + u"' is not the name of an XMLTV grabber."_s;
    }
    const QString terminal = QStandardPaths::findExecutable(u"x-terminal-emulator"_s);
    if (terminal.isEmpty()) {
        return u"No terminal was found to set up "_s + grabber +
               u" in (x-terminal-emulator is not on the PATH). Run in a terminal: "_s + grabber +
               u" --configure --config-file "_s + GrabberConfigPath(grabber);
    }
    const QString config = GrabberConfigPath(grabber);
    if (!QDir().mkpath(QFileInfo(config).path())) {
        return u"Cannot create the folder "_s + QFileInfo(config).path();
    }
    if (!QProcess::startDetached(terminal,
                                 {u"-e"_s, grabber, u"--configure"_s, u"--config-file"_s, config})) {
        return u"Cannot start the terminal "_s + terminal + u" to set up "_s + grabber;
    }
    return {};
}
