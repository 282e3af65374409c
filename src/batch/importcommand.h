#pragma once
// zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd

#include <QString>
#include <QStringList>

// Adds the guide's programmes whose title contains one of titles and whose channel id is one of
// channels (all when empty) to the data file with the record mark. Returns the exit status.
int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark);
