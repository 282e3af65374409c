// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list as a folder of event files, one per entry (a vdir, as vdirsyncer and khal read it), kept in
// step as a calendar server is: new, changed and deleted files, and never a file of another program.

#include <string>
#include <vector>

#include "exchange/publishsync.h"

// A folder as the target of a publish; a file's tag is its modification time and size, as vdirsyncer
// takes it.
class VdirFolder final : public SyncTarget {
public:
    // Throws Failure when the folder cannot be made.
    explicit VdirFolder(std::string folder);
    // The event files there (names ending in ".ics"). Throws Failure when the folder cannot be read.
    std::vector<SyncPresent> List() const;
    SyncStepResult Put(const std::string& name, const std::string& text, const std::string& etag) override;
    SyncStepResult Remove(const std::string& name, const std::string& etag) override;

private:
    std::string FilePath(const std::string& name) const { return m_folder + '/' + name; }
    std::string m_folder;
};

// The file's tag, empty when there is none.
std::string VdirFileTag(const std::string& path);
// Writes the events into folder and keeps the state of it in $XDG_STATE_HOME/zorv/.
SyncRunResult ExportToVdir(const std::string& folder, const std::vector<PublishedEvent>& events);
