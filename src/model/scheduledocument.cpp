// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/scheduledocument.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

#include "model/safefile.h"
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
    // Comparing device and inode also finds two different names that lead to one file through a
    // link. The && chain reads the structures only after both stat calls have filled them; if
    // either file is absent, the name comparison below decides alone.
    const bool sameFile = ::stat(dataFile.Str().c_str(), &data) == 0 &&
                          ::stat(channelFile.Str().c_str(), &channels) == 0 &&
                          data.st_dev == channels.st_dev && data.st_ino == channels.st_ino;
    if (channelFile == dataFile || sameFile) {
        throw Failure("The data file " + dataFile.Str() +
                      " cannot be its own channel file; use another extension than .ZVC");
    }
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded, whatever the locale; other bytes, such as accented letters, must be
    // equal.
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

std::string ListTooLargeReason(std::size_t savedBytes) {
    constexpr std::size_t MB = std::size_t(1) << 20;
    return "the list would take " + std::to_string((savedBytes + MB - 1) / MB) + " MB, more than the " +
           std::to_string(TextListFileLimit / MB) + " MB a data file may hold";
}

std::string ChannelFileOnDisk(ShortText dataFile) {
    const std::string exact = ChannelFileName(dataFile).Str();
    struct stat info;
    // lstat does not follow links, so a link whose target is gone still counts as the exact name.
    // Errors other than ENOENT do not prove the name absent, so they keep it too.
    if (::lstat(exact.c_str(), &info) == 0 || errno != ENOENT) {
        return exact;
    }
    const std::size_t slash = exact.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : exact.substr(0, slash + 1);
    const std::string_view wanted = std::string_view(exact).substr(folder.size());
    // Cuts the length of the channel file's folder from the data file's path, which relies on
    // ChannelFileName leaving the folder part unchanged.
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
        // stat follows links here, so a link to a regular file counts as a match, while a folder
        // or a dangling link does not make the choice ambiguous.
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
    DataCuts = {};
    ChannelCuts = {};
    RefuseSharedFile(dataFile);
    RemoveSaveLeftovers(FolderOfFile(dataFile.Str()));
    const std::string channelFile = ChannelFileOnDisk(dataFile);
    OnDisk = {dataFile, IdentifyFile(dataFile.Str()), IdentifyFile(channelFile)};
    if (!ReadChannelFileAt(channelFile, Channels, &ChannelCuts)) {
        Channels.Clear();
    }
    Links = ReadChannelLinks(ChannelLinksPath(dataFile.Str()));
    History = ReadImportHistory(ImportHistoryPath(dataFile.Str()));
    try {
        DataCuts = Entries.LoadFromFile(dataFile.Str());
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
    if (const std::size_t size = Entries.SavedSize(); !ListFits(size)) {
        throw Failure("Not saving " + dataFile.Str() + ": " + ListTooLargeReason(size));
    }
    if (!(OnDisk.DataFile == dataFile)) {
        OnDisk = {dataFile, std::nullopt, std::nullopt};
    }
    // Both files are written before either replaces its old one: a data file that may not be written,
    // or a disk that fills up, leaves the old channel file too.
    SafeFile channelFile(ChannelFileOnDisk(dataFile));
    SafeFile entryFile(dataFile.Str());
    WriteChannelLines(channelFile, Channels);
    Entries.WriteTo(entryFile);
    // A channel file renamed before the data file's rename failed is this document's version too.
    const auto noteChannels = [&] {
        if (channelFile.Written().Exists) {
            OnDisk.Channels = channelFile.Written();
        }
    };
    try {
        CommitTogether({&channelFile, &entryFile});
    } catch (...) {
        noteChannels();
        throw;
    }
    noteChannels();
    OnDisk.Data = entryFile.Written();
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
    // The files now hold what was read: nothing more is lost.
    DataCuts = {};
    ChannelCuts = {};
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
    // Looked up anew, not remembered: if a file with the exact name has appeared since a load used
    // week.zvc in other letter case, the new one is compared, as a load would now read it.
    const ShortText channelFile(ChannelFileOnDisk(dataFile));
    return changed(OnDisk.Channels, channelFile) ? channelFile : ShortText();
}

ScheduleDocument::Versions ScheduleDocument::VersionsOnDisk(ShortText dataFile) {
    return {IdentifyFile(dataFile.Str()), IdentifyFile(ChannelFileOnDisk(dataFile))};
}

std::string ScheduleDocument::CutsWarning() const {
    const std::string data = TextListCutsMessage(OnDisk.DataFile.Str(), DataCuts);
    const std::string channels =
        ChannelCuts.Any() ? TextListCutsMessage(ChannelFileOnDisk(OnDisk.DataFile), ChannelCuts) : "";
    return data + (data.empty() || channels.empty() ? "" : "\n") + channels;
}

void ScheduleDocument::RefuseLosingUnseenLines(bool channelsToo) const {
    const auto refuse = [](const std::string& path, std::size_t lines) {
        if (lines > 0) {
            throw Failure("Not changing " + path + ": " + std::to_string(lines) +
                          (lines == 1 ? " line" : " lines") +
                          " after an end-of-text mark (byte 26) would be lost; remove the mark, or open "
                          "the file in the window and save it");
        }
    };
    refuse(OnDisk.DataFile.Str(), DataCuts.LinesAfterEnd);
    if (channelsToo) {
        refuse(ChannelFileOnDisk(OnDisk.DataFile), ChannelCuts.LinesAfterEnd);
    }
}

void ScheduleDocument::Clear() {
    UnreadFile = ShortText();
    DataCuts = {};
    ChannelCuts = {};
    OnDisk = {};
    Entries.Clear();
    Channels.Clear();
    Links = {};
    History = {};
    Modified = false;
}
