// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XMLTV grabbers of this machine: found (tv_find_grabbers, and tv_grab_* on the PATH) and asked
// what they are in the background, asked how they are set up, and set up in the desktop's terminal.

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QProcess;

struct FoundGrabber {
    QString Name;        // "tv_grab_fi"
    QString Description; // its --description, empty until known
};

// The grabbers of tv_find_grabbers' output ("/usr/bin/tv_grab_fi|Finland" a line), each name once.
std::vector<FoundGrabber> ParseFoundGrabbers(const QByteArray& output);
// The programs tv_grab_* on the PATH that a guide source can name, each name once, in name order.
QStringList GrabbersOnPath();
// True when a grabber's --capabilities answer declares that it is set up through its API
// (--configure-api) rather than through questions in a terminal.
bool DeclaresApiConfig(const QByteArray& capabilities);

// Finds the grabbers and their descriptions without blocking: tv_find_grabbers first, then the
// --description of each grabber on the PATH it did not name.
class GrabberFinder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrabberFinder)
public:
    explicit GrabberFinder(QObject* parent = nullptr);
    ~GrabberFinder() override;

    void Start();
    bool IsRunning() const { return m_process != nullptr; }
    // In name order; the descriptions known so far.
    const std::vector<FoundGrabber>& Grabbers() const { return m_grabbers; }

signals:
    // A grabber was found or its description became known.
    void Changed();
    void Finished();

private:
    void Ask(const QString& program, const QStringList& arguments);
    void Answered(const QByteArray& output);
    void AskNextDescription();
    void Sort();

    std::vector<FoundGrabber> m_grabbers;
    QStringList m_toDescribe;
    QString m_describing;
    QProcess* m_process = nullptr;
};

// Asks a grabber for its --capabilities without blocking; Answered follows once, with the answer empty
// when the grabber could not say.
class GrabberCapabilities final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrabberCapabilities)
public:
    explicit GrabberCapabilities(QObject* parent = nullptr);
    // A question still running is stopped without its answer reaching the going object.
    ~GrabberCapabilities() override;
    void Ask(const QString& grabber);

signals:
    void Answered(const QString& grabber, const QByteArray& capabilities);

private:
    QProcess* m_process = nullptr;
};

// Starts `x-terminal-emulator -e GRABBER --configure --config-file CONF` (an argument list, never a
// shell), CONF being GrabberConfigPath's, its folder made first. Empty when it started, else why not.
QString StartGrabberSetupInTerminal(const QString& grabber);
