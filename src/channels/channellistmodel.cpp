// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channellistmodel.h"

#include "core/cp1252.h"
#include "model/foldorder.h"

ChannelListModel::ChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lines.Count();
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return FromWindows1252(m_lines.LineView(index.row()));
    return {};
}

void ChannelListModel::Assign(std::vector<std::string> lines) {
    beginResetModel();
    m_lines.Assign(std::move(lines));
    endResetModel();
}

int ChannelListModel::Add(ShortText line) {
    // The view must hear of the new row before it exists, so its place is found first: the list puts
    // a line after the lines that sort equal to it.
    int low = 0;
    int high = m_lines.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareFolded(m_lines.LineView(middle), line.View()) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    beginInsertRows(QModelIndex(), low, low);
    [[maybe_unused]] const int row = m_lines.Add(line);
    Q_ASSERT(row == low);
    endInsertRows();
    return low;
}

void ChannelListModel::RemoveAt(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.RemoveAt(row);
    endRemoveRows();
}

void ChannelListModel::Clear() {
    beginResetModel();
    m_lines.Clear();
    endResetModel();
}
