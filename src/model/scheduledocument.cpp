// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/scheduledocument.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

#include "model/linktarget.h"
#include "model/textlistfile.h"
#include "support/failure.h"

namespace {

// Refuses a data file that would be its own channel file: saving would write the entries over the
// channels and loading would read entry lines as channel lines.
void RefuseSharedFile(ShortText dataFile) {
    if (dataFile.Length() == 0) {
        throw Failure("No data file name");
    }
    const ShortText channelFile = ChannelFileName(dataFile);
    struct stat data;
    struct stat channels;
    const bool sameFile = ::stat(dataFile.Str().c_str(), &data) == 0 &&
                          ::stat(channelFile.Str().c_str(), &channels) == 0 &&
                          data.st_dev == channels.st_dev && data.st_ino == channels.st_ino;
    if (channelFile == dataFile || sameFile) {
        throw Failure("The data file " + dataFile.Str() +
                      " cannot be its own channel file; use another extension than .ZVC");
    }
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string ChannelFileOnDisk(ShortText dataFile) {
    const std::string exact = ChannelFileName(dataFile).Str();
    struct stat info;
    if (::lstat(exact.c_str(), &info) == 0 || errno != ENOENT) {
        return exact;
    }
    const std::size_t slash = exact.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : exact.substr(0, slash + 1);
    const std::string_view wanted = std::string_view(exact).substr(folder.size());
    const std::string_view dataName = dataFile.View().substr(folder.size());
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return exact;
    }
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name == dataName || !EqualIgnoringAsciiCase(name, wanted)) {
            continue;
        }
        const std::string candidate = folder + std::string(name);
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            found = candidate;
            ++matches;
        }
    }
    ::closedir(listing);
    return matches == 1 ? found : exact;
}

void ScheduleDocument::Load(ShortText dataFile) {
    UnreadFile = ShortText();
    RefuseSharedFile(dataFile);
    RemoveSaveLeftovers(FolderOfFile(dataFile.Str()));
    const std::string channelFile = ChannelFileOnDisk(dataFile);
    OnDisk = {dataFile, IdentifyFile(dataFile.Str()), IdentifyFile(channelFile)};
    if (!ReadChannelFileAt(channelFile, Channels)) {
        Channels.Clear();
    }
    Links = ReadChannelLinks(ChannelLinksPath(dataFile.Str()));
    History = ReadImportHistory(ImportHistoryPath(dataFile.Str()));
    try {
        Entries.LoadFromFile(dataFile.Str());
    } catch (const Failure&) {
        // A file that does not exist is created by the next save; one that exists keeps what was not read.
        struct stat info;
        if (::stat(dataFile.Str().c_str(), &info) == 0) {
            UnreadFile = dataFile;
        }
        throw;
    }
    Modified = false;
}

void ScheduleDocument::Save(ShortText dataFile) {
    RefuseSharedFile(dataFile);
    if (UnreadFile.Length() > 0 && dataFile == UnreadFile) {
        throw Failure("Not replacing " + dataFile.Str() + ": it was not read completely");
    }
    if (!(OnDisk.DataFile == dataFile)) {
        OnDisk = {dataFile, std::nullopt, std::nullopt};
    }
    // A data file that may not be written is refused before its channel file is written.
    ResolveLinks(dataFile.Str());
    FileIdentity written;
    WriteChannelFileAt(ChannelFileOnDisk(dataFile), Channels, &written);
    OnDisk.Channels = written;
    Entries.SaveToFile(dataFile.Str(), &written);
    OnDisk.Data = written;
    // A list that never took anything from a guide gets no side files.
    const std::string linksFile = ChannelLinksPath(dataFile.Str());
    if (!Links.Empty() || FileExists(linksFile)) {
        WriteChannelLinks(linksFile, Links);
    }
    const std::string historyFile = ImportHistoryPath(dataFile.Str());
    if (!History.Empty() || FileExists(historyFile)) {
        WriteImportHistory(historyFile, History, static_cast<std::int64_t>(std::time(nullptr)));
    }
    Modified = false;
}

ShortText ScheduleDocument::ChangedOnDisk(ShortText dataFile) const {
    if (dataFile.Length() == 0 || !(OnDisk.DataFile == dataFile)) {
        return ShortText();
    }
    const auto changed = [](const std::optional<FileIdentity>& known, ShortText path) {
        if (!known) {
            return false;
        }
        const FileIdentity now = IdentifyFile(path.Str());
        return now.Exists && now != *known;
    };
    if (changed(OnDisk.Data, dataFile)) {
        return dataFile;
    }
    const ShortText channelFile(ChannelFileOnDisk(dataFile));
    return changed(OnDisk.Channels, channelFile) ? channelFile : ShortText();
}

ScheduleDocument::Versions ScheduleDocument::VersionsOnDisk(ShortText dataFile) {
    return {IdentifyFile(dataFile.Str()), IdentifyFile(ChannelFileOnDisk(dataFile))};
}

void ScheduleDocument::Clear() {
    UnreadFile = ShortText();
    OnDisk = {};
    Entries.Clear();
    Channels.Clear();
    Links = {};
    History = {};
    Modified = false;
}
