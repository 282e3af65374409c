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
    RefuseSharedFile(dataFile);
    if (!ReadChannelFile(dataFile, Channels)) {
        Channels.Clear();
    }
    Entries.LoadFromFile(dataFile.Str());
    Modified = false;
}

void ScheduleDocument::Save(ShortText dataFile) {
    RefuseSharedFile(dataFile);
    WriteChannelFile(dataFile, Channels);
    Entries.SaveToFile(dataFile.Str());
    Modified = false;
}

void ScheduleDocument::Clear() {
    Entries.Clear();
    Channels.Clear();
    Modified = false;
}
