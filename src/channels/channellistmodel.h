// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel list dialog's working lines as a list model: one channel line a row, kept in the fold
// order with equal lines allowed, shown as Unicode text.

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "model/entrylist.h"

class ChannelListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChannelListModel)
public:
    explicit ChannelListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const EntryList& Lines() const { return m_lines; }
    // Replaces every row by these lines, sorted.
    void Assign(std::vector<std::string> lines);
    // Inserts the line at its sorted place, after equal lines, and returns its row.
    int Add(ShortText line);
    void RemoveAt(int row);
    void Clear();

private:
    EntryList m_lines;
};
