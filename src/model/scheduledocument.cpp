#include "model/scheduledocument.h"

#include <sys/stat.h>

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

} // namespace

void ScheduleDocument::Load(ShortText dataFile) {
    UnreadFile = ShortText();
    RefuseSharedFile(dataFile);
    if (!ReadChannelFile(dataFile, Channels)) {
        Channels.Clear();
    }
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
    WriteChannelFile(dataFile, Channels);
    Entries.SaveToFile(dataFile.Str());
    Modified = false;
}

void ScheduleDocument::Clear() {
    UnreadFile = ShortText();
    Entries.Clear();
    Channels.Clear();
    Modified = false;
}
