// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd
// zorv --import-xmltv GUIDE --rules FILE.zvd

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Adds the guide's programmes whose title contains one of titles and whose channel id is one of
// channels (all when empty) to the data file with the record mark. Returns the exit status.
int RunImportXmltv(const QString& guideFileName, const QString& dataFileName, const QStringList& titles,
                   const QStringList& channels, char mark);
// Adds what the enabled watch rules of the data file's rules file take, each programme with the mark of
// the first rule taking it, and prints a line for each rule that took something. A rule that cannot be
// used is named and nothing is written. Returns the exit status.
int RunImportByRules(const QString& guideFileName, const QString& dataFileName);
// The same over several guides read as one (a channel named by two taken from the first), printing
// the guide's coverage line before the rules' lines.
int RunImportByRules(const std::vector<std::string>& guidePaths, const QString& dataFileName);
