// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidecolumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <utility>

GuideColumns::GuideColumns(QTableView& table, int shareColumn, int fillColumn)
    : QObject(&table), m_table(table), m_shareColumn(shareColumn), m_fillColumn(fillColumn),
      m_viewport(table.viewport()),
      m_userWidths(static_cast<std::size_t>(std::max(table.model()->columnCount(), 0)), 0) {
    QHeaderView& header = *m_table.horizontalHeader();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    m_table.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_viewport->installEventFilter(this);
    connect(&header, &QHeaderView::sectionResized, this, &GuideColumns::SectionResized);
    // The header may set its sections anew when the rows are replaced: that is no width the user gave.
    connect(m_table.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_fitting = true; });
    connect(m_table.model(), &QAbstractItemModel::modelReset, this, [this] {
        m_fitting = false;
        Fit();
    });
    // A programme's standing or rule changed: "in list" or a rule's name may need more room.
    connect(m_table.model(), &QAbstractItemModel::dataChanged, this, &GuideColumns::Fit);
}

void GuideColumns::SetHidden(int column, bool hidden) {
    if (m_table.isColumnHidden(column) == hidden) {
        return;
    }
    const bool fitting = std::exchange(m_fitting, true);
    m_table.setColumnHidden(column, hidden);
    m_fitting = fitting;
    Fit();
}

int GuideColumns::HeaderWidth(int column) const {
    return m_table.horizontalHeader()->sectionSizeHint(column);
}

void GuideColumns::Fit() {
    const bool fitting = std::exchange(m_fitting, true);
    const int room = m_table.viewport()->width();
    int used = 0;
    for (int column = 0; column < static_cast<int>(m_userWidths.size()); ++column) {
        if (m_table.isColumnHidden(column) || column == m_fillColumn) {
            continue;
        }
        int width = m_userWidths[static_cast<std::size_t>(column)];
        if (width == 0 && column == m_shareColumn) {
            width = room / 3;
        } else if (width == 0) {
            m_table.resizeColumnToContents(column);
            width = m_table.columnWidth(column);
        }
        width = std::max(width, HeaderWidth(column));
        m_table.setColumnWidth(column, width);
        used += width;
    }
    if (m_fillColumn >= 0 && m_fillColumn < static_cast<int>(m_userWidths.size()) &&
        !m_table.isColumnHidden(m_fillColumn)) {
        const int chosen = m_userWidths[static_cast<std::size_t>(m_fillColumn)];
        m_table.setColumnWidth(m_fillColumn,
                               std::max(chosen > 0 ? chosen : room - used, HeaderWidth(m_fillColumn)));
    }
    m_fitting = fitting;
}

void GuideColumns::SetUserWidths(const std::vector<int>& widths) {
    if (widths.size() == m_userWidths.size()) {
        m_userWidths = widths;
        Fit();
    }
}

void GuideColumns::SectionResized(int column, int /*oldWidth*/, int newWidth) {
    if (m_fitting || column < 0 || column >= static_cast<int>(m_userWidths.size()) ||
        m_table.isColumnHidden(column)) {
        return;
    }
    m_userWidths[static_cast<std::size_t>(column)] = newWidth;
    // Dragged narrower than its header, the column stops at the header's width.
    Fit();
}

bool GuideColumns::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is compared with the one kept: while the table is being destroyed its own parts are
    // gone, and its children still get events.
    if (event->type() == QEvent::Resize && watched == m_viewport) {
        Fit();
    }
    return QObject::eventFilter(watched, event);
}
