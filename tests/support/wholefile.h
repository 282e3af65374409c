// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files for the Qt tests: what a file holds, and a file written with exactly the bytes given.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// What the file holds; "<missing>" when it cannot be read, so that a missing file never passes for an
// empty one.
inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the file with exactly these bytes, replacing what it held; false when that failed.
[[nodiscard]] inline bool WriteContents(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A folder's names and the bytes of each file, to see that a command left it as it was.
inline QStringList FolderState(const QString& folder) {
    QStringList state;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        state << info.fileName() + QLatin1Char('=') + QString::fromLatin1(Contents(info.filePath()).toHex());
    }
    return state;
}
