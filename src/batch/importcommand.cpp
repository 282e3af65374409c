#include "batch/importcommand.h"

#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "exchange/guideimport.h"
#include "exchange/xmltvreader.h"
#include "model/datafilecheck.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

namespace {

void PrintError(const std::string& message) {
    std::fprintf(stderr, "zorv: %s\n", message.c_str());
}

int RunImport(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
              const QStringList& channels, char mark) {
    const std::string guidePath = QFile::encodeName(guideFileName).toStdString();
    const std::string dataPath = QFile::encodeName(dataFileName).toStdString();
    if (dataPath.size() > ShortText::Capacity) {
        PrintError("The path is too long (more than 255 bytes): " + dataPath);
        return 1;
    }
    if (!FileLooksLikeDataFile(dataPath)) {
        PrintError(NotADataFileMessage(dataPath));
        return 1;
    }

    Guide guide;
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    options.KeepDescriptions = false;
    // Only the programmes asked for are kept while the guide is read, however long it is.
    options.Keep = TitleAndChannelFilter(titles, channels);
    try {
        ReadGuideFile(guidePath, options, guide);
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return 1;
    }

    // A data file that does not exist yet is made, as File Open with a new name and Save make it.
    ScheduleDocument document;
    const ShortText dataFile(dataPath);
    struct stat info;
    const bool exists = ::stat(dataPath.c_str(), &info) == 0;
    try {
        if (exists) {
            document.Load(dataFile);
        } else if (!ReadChannelFile(dataFile, document.Channels)) {
            document.Channels.Clear();
        }
    } catch (const Failure& failure) {
        PrintError(failure.what());
        return 1;
    }

    const GuideImport import =
        PlanGuideImport(guide, AllGuideProgrammes(guide), document.Channels, document.Entries, mark);
    if (import.Added > 0) {
        for (const ShortText& line : import.NewChannelLines) {
            document.Channels.Add(line);
        }
        for (const ShortText& line : import.Lines) {
            document.Entries.Add(line);
        }
        try {
            document.Save(dataFile);
        } catch (const Failure& failure) {
            PrintError(std::string("Unable to save file ") + dataPath + ": " + failure.what());
            return 1;
        }
    }
    std::printf("%d added, %d already in the list, %d skipped\n", import.Added, import.AlreadyInList,
                import.Skipped);
    return 0;
}

} // namespace

int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark) {
    // Whatever fails (memory, a file system gone), the files stay as they were and the run says so.
    try {
        return RunImport(guideFileName, dataFileName, titles, channels, mark);
    } catch (const std::exception& failure) {
        PrintError(failure.what());
        return 1;
    }
}
