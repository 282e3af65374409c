// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a file that does not look like a list of entries (a guide, a note opened by mistake) from
// being shown as garbled entries and then replaced by them: Open asks first, and a save over such a
// file, once it was opened anyway, asks once more.

#include <QString>

#include "support/shorttext.h"

class QWidget;

class DataFileGuard {
public:
    // Before a file is opened: true when it looks like a list, or when the user answers Yes to
    // "<path> does not look like a Zorv data file." / "Open it anyway?" (No is the default).
    bool MayOpen(QWidget* parent, const QString& path) const;
    // After the document read dataFile: remembers whether it looked like a list.
    void Read(ShortText dataFile);
    // Before a save to dataFile: true unless it is the file read that did not look like a list and
    // the user does not answer Yes to "<path> does not look like a Zorv data file." / "Replace it with
    // this list?" (No is the default). After a Yes it is taken for a list.
    bool MaySave(QWidget* parent, ShortText dataFile);
    // File New: no file.
    void Clear() { m_notAList = ShortText(); }

private:
    ShortText m_notAList; // the file read that did not look like a list; empty when none
};
