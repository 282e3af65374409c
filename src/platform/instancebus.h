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

enum class RunningCopy {
    None,    // no copy has the file open (or there is no session bus, or the copy gave no answer)
    Running, // a copy has the file open
    Shown,   // a copy has the file open and was asked to show its window
};

// Looks for the copy in charge of a data file and, when show is true, asks it to show its window. Waits
// at most a few seconds for its answer.
RunningCopy AskRunningCopy(const QString& path, bool show,
                           const QDBusConnection& bus = QDBusConnection::sessionBus());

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

signals:
    // This copy became, or stopped being, in charge of its data file.
    void InChargeChanged(bool inCharge);
    // The program was started again on this copy's file and asks to see its window.
    void ShowRequested();

private slots:
    // Signals of the bus itself (connected by name, as Qt D-Bus requires).
    void BusNameAcquired(const QString& name);
    void BusNameLost(const QString& name);

private:
    void SetInCharge(bool inCharge);

    QDBusConnection m_bus;
    QDBusVirtualObject* m_object = nullptr;
    QString m_name; // the bus name of the open file; empty for none
    bool m_inCharge = true;
};
