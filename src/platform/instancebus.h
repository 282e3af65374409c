// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program in charge of each data file: every copy with a data file open holds, or
// queues for, a name of that file on the session bus. The holder reminds of the file's entries and
// shows its window when the program is started again on the file; when it ends (or opens another file),
// the bus hands the name to the next copy in the queue. Without a session bus every copy is in charge of
// its own file, as when each copy ran alone.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusVirtualObject;

// "org.zorv.Zorv.File_" followed by the SHA-256 of the file's canonical path in hex: a valid bus name
// whatever bytes the path holds, the same for every spelling of one file (links, "..", a relative path).
QString FileBusName(const QString& path);

// Who holds a bus name, in a user's words: its program, process and connection ("python3 (pid 1234,
// :1.42)"); empty when nobody does. The program's name is the process's own choice: control
// characters in it become "?".
QString BusNameHolder(const QString& name, const QDBusConnection& bus);
// "Another program holds week.zvd's reminders: <holder>"
QString RemindersHeldText(const QString& path, const QString& holder);

enum class RunningCopy {
    None,    // no copy has the file open (or there is no session bus)
    Running, // a copy has the file open and answers
    Shown,   // a copy has the file open and was asked to show its window
    Silent,  // a program holds the file's name and gives no answer as a copy of Zorv does: another
             // program, or a copy stopped or hung; it reminds of nothing
};

// Looks for the copy in charge of a data file and, when show is true, asks it to show its window (else
// only whether it answers). Waits at most a few seconds for its answer. holder, when given, gets
// BusNameHolder of a Silent one.
RunningCopy AskRunningCopy(const QString& path, bool show,
                           const QDBusConnection& bus = QDBusConnection::sessionBus(),
                           QString* holder = nullptr);

class InstanceBus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceBus)
public:
    explicit InstanceBus(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                         QObject* parent = nullptr);
    ~InstanceBus() override;

    // The data file this copy now has open (empty for none); the name of the one before is given up.
    void SetFile(const QString& path);
    // True while this copy is in charge of its data file: it holds the file's name, has no file open, or
    // has no session bus.
    bool InCharge() const { return m_inCharge; }
    // True while this copy waits behind a copy that answered: that one reminds meanwhile.
    bool RemindedElsewhere() const { return !m_inCharge && m_holderAnswers; }
    // While this copy waits behind a program that gave no answer as a copy does: who it is
    // (BusNameHolder); empty otherwise. Nobody reminds of the file then.
    const QString& SilentHolder() const { return m_silentHolder; }

signals:
    // This copy became, or stopped being, in charge of its data file.
    void InChargeChanged(bool inCharge);
    // The program was started again on this copy's file and asks to see its window.
    void ShowRequested();
    // SilentHolder changed.
    void SilentHolderChanged(const QString& holder);
    // RemindedElsewhere changed: the holder's answer came, or the holder changed.
    void RemindedElsewhereChanged(bool remindedElsewhere);

private slots:
    // Signals of the bus itself (connected by name, as Qt D-Bus requires).
    void BusNameAcquired(const QString& name);
    void BusNameLost(const QString& name);

private:
    void SetInCharge(bool inCharge);
    // Asks the holder of the name, without waiting, whether it answers as a copy does.
    void CheckHolder();
    void SetSilentHolder(const QString& holder);
    // Sets what RemindedElsewhere answers by, and says so when its answer changes.
    void SetHolderAnswers(bool answers);

    QDBusConnection m_bus;
    QDBusVirtualObject* m_object = nullptr;
    QString m_name; // the bus name of the open file; empty for none
    bool m_inCharge = true;
    bool m_holderAnswers = false; // the holder the copy waits behind answered as a copy does
    int m_checks = 0;             // the checks of the holder begun, the last of which counts
    QString m_silentHolder;
};
