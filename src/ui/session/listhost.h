// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the units working beside the list (the watchers, the guide window) need of the window that
// holds it: its entries and channels, the selected row, a notice, reading the files again, adding lines.

#include <QString>
#include <vector>

#include "support/shorttext.h"

class ChannelTable;
class EntryList;
class QAbstractItemModel;
class QWidget;
class TEditHistory;

class ListHost {
public:
    // The window: the parent of questions, raised to show an entry, watched for its activation.
    virtual QWidget& HostWindow() = 0;
    virtual const EntryList& Entries() const = 0;
    virtual const ChannelTable& Channels() const = 0;
    // The list's model: its signals tell of every change of the entries.
    virtual const QAbstractItemModel& ListModel() const = 0;
    // The data file the list was read from, empty for a new list.
    virtual ShortText DataFile() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void SelectRow(int row) = 0;
    // The commands' availability follows the selection and the list.
    virtual void UpdateCommands() = 0;
    // Reads the data file and its channel file again; the edit history starts anew.
    virtual void ReadAgain() = 0;
    // A notice in the status line for a moment.
    virtual void ShowNotice(const QString& text, int milliseconds) = 0;
    // Lines (in list order) and the channel lines made for them, added as one step of the history
    // named step ("Import from guide").
    virtual void AddImportedEntries(const std::vector<ShortText>& lines,
                                    const std::vector<ShortText>& newChannelLines, const QString& step) = 0;
    // True when the entry at row is a recording that clashes (as the clash search counts it).
    virtual bool IsClashing(int row) const = 0;
    // The edit history, whose Undo and Redo work from the units' windows too.
    virtual TEditHistory* History() const = 0;

protected:
    ListHost() = default;
    ~ListHost() = default;
    ListHost(const ListHost&) = default;
    ListHost& operator=(const ListHost&) = default;
};
