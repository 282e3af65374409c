// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock a program holds on a data file from before it reads the list until its save is renamed,
// so that two writers at once (two imports from cron, an import and the window) take turns.

#include <string>

// The lock file of a data file: beside the file its links lead to, named "." + its name + ".lock"
// (week.zvd: .week.zvd.lock). It is hidden, ends in no list's extension, stays empty, and is there
// only while a writer holds it (or after a writer was killed, until the next one is done).
std::string DataFileLockPath(const std::string& dataPath);

// How long a writer waits for the lock: ZORV_LOCK_WAIT_SECONDS when it holds a whole number from 0 to
// 3600, else fallback.
int DataFileLockWait(int fallback);

// An flock (exclusive) on the lock file, held while the object lives; the kernel drops it when the
// holder dies, so a killed writer leaves nothing that stops the next one. Where no lock can be had
// (a folder that cannot take the lock file, a file system without locks) the object holds none and
// the work goes on: what can only read works as before, and a save fails there with its own reason.
class DataFileLock {
public:
    // The commands without a window wait long enough for a save of another's; the window briefly.
    static constexpr int CommandWaitSeconds = 30;
    static constexpr int WindowWaitSeconds = 3;

    // Takes the lock of dataPath, trying again until waitSeconds have passed. Throws Failure
    // "<dataPath> is being changed by another program (zorv --import-xmltv, pid 1234); try again
    // later" (the holder as far as the system tells it) when another holds it all that time.
    explicit DataFileLock(const std::string& dataPath,
                          int waitSeconds = DataFileLockWait(CommandWaitSeconds));
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;
    ~DataFileLock();

    // False when no lock could be had here (see above).
    bool Held() const noexcept { return m_fd >= 0; }

private:
    std::string m_path;
    int m_fd = -1;
};
