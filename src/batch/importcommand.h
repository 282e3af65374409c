#pragma once
// zorv --import-xmltv GUIDE [--title TEXT]... [--channel ID]... [--mark +|-|?] FILE.zvd

#include <QStringList>

// arguments: what follows "--import-xmltv". Returns the exit status.
int RunImportXmltv(const QStringList& arguments);
