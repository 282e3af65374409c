// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/programmegridaccessible.h"

#include <QAccessible>

#include "ui/guide/programmegrid.h"

namespace {

// A programme of the grid, as one cell.
class ProgrammeCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ProgrammeCellAccessible(ProgrammeGridAccessible* table, int item) : m_table(table), m_item(item) {}

    bool isValid() const override {
        return m_table->Grid() != nullptr && m_table->Grid()->Source() != nullptr;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table->window(); }
    QAccessibleInterface* parent() const override { return m_table; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? m_table->Grid()->ItemName(m_item) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        ProgrammeGrid* grid = m_table->Grid();
        const QRect box = grid->ItemRect(m_item);
        return box.isEmpty() ? QRect() : QRect(grid->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        ProgrammeGrid* grid = m_table->Grid();
        state.focusable = true;
        state.selectable = true;
        const bool current = grid->CurrentItem() == m_item;
        state.selected = current;
        state.focused = current && grid->hasFocus();
        state.invisible = grid->ItemRect(m_item).isEmpty();
        state.offscreen = state.invisible;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override { return m_table->Grid()->CurrentItem() == m_item; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        const ProgrammeGrid* grid = m_table->Grid();
        const int row = grid->RowOfItem(m_item);
        if (row < 0) {
            return -1;
        }
        const std::span<const int> items =
            grid->Source()->ItemsOf(grid->RowOrder()[static_cast<std::size_t>(row)]);
        return static_cast<int>(std::find(items.begin(), items.end(), m_item) - items.begin());
    }
    int rowIndex() const override { return m_table->Grid()->RowOfItem(m_item); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return m_table; }

private:
    ProgrammeGridAccessible* m_table;
    int m_item;
};

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(ProgrammeGrid::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType()) {
        return new ProgrammeGridAccessible(static_cast<ProgrammeGrid*>(object));
    }
    return nullptr;
}

} // namespace

void InstallProgrammeGridAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

ProgrammeGridAccessible::ProgrammeGridAccessible(ProgrammeGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

ProgrammeGridAccessible::~ProgrammeGridAccessible() {
    ForgetCells();
}

ProgrammeGrid* ProgrammeGridAccessible::Grid() const {
    return static_cast<ProgrammeGrid*>(widget());
}

void* ProgrammeGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
}

void ProgrammeGridAccessible::ForgetCells() {
    for (const auto& [item, id] : m_cells) {
        QAccessible::deleteAccessibleInterface(id);
    }
    m_cells.clear();
}

void ProgrammeGridAccessible::modelChange(QAccessibleTableModelChangeEvent* /*event*/) {
    ForgetCells();
}

QAccessibleInterface* ProgrammeGridAccessible::CellOf(int item) const {
    if (Grid()->RowOfItem(item) < 0) {
        return nullptr;
    }
    if (const auto known = m_cells.find(item); known != m_cells.end()) {
        return QAccessible::accessibleInterface(known->second);
    }
    auto* cell = new ProgrammeCellAccessible(const_cast<ProgrammeGridAccessible*>(this), item);
    m_cells.emplace(item, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int ProgrammeGridAccessible::rowCount() const {
    return static_cast<int>(Grid()->RowOrder().size());
}

int ProgrammeGridAccessible::columnCount() const {
    const ProgrammeGrid* grid = Grid();
    std::size_t most = 0;
    for (const int row : grid->RowOrder()) {
        most = std::max(most, grid->Source()->ItemsOf(row).size());
    }
    return static_cast<int>(most);
}

QString ProgrammeGridAccessible::rowDescription(int row) const {
    return row >= 0 && row < rowCount()
               ? Grid()->Source()->RowName(Grid()->RowOrder()[static_cast<std::size_t>(row)])
               : QString();
}

QString ProgrammeGridAccessible::columnDescription(int /*column*/) const {
    return {};
}

QAccessibleInterface* ProgrammeGridAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) {
        return nullptr;
    }
    const std::span<const int> items =
        Grid()->Source()->ItemsOf(Grid()->RowOrder()[static_cast<std::size_t>(row)]);
    return column < static_cast<int>(items.size()) ? CellOf(items[static_cast<std::size_t>(column)])
                                                   : nullptr;
}

int ProgrammeGridAccessible::selectedCellCount() const {
    return Grid()->CurrentItem() >= 0 ? 1 : 0;
}

QList<QAccessibleInterface*> ProgrammeGridAccessible::selectedCells() const {
    QAccessibleInterface* cell = CellOf(Grid()->CurrentItem());
    return cell != nullptr ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
}

// The children are the programmes, channel by channel in the grid's order, each channel's by start.
int ProgrammeGridAccessible::childCount() const {
    if (Grid()->Source() == nullptr) {
        return 0;
    }
    int count = 0;
    for (const int row : Grid()->RowOrder()) {
        count += static_cast<int>(Grid()->Source()->ItemsOf(row).size());
    }
    return count;
}

QAccessibleInterface* ProgrammeGridAccessible::child(int index) const {
    if (Grid()->Source() == nullptr || index < 0) {
        return nullptr;
    }
    for (const int row : Grid()->RowOrder()) {
        const std::span<const int> items = Grid()->Source()->ItemsOf(row);
        if (index < static_cast<int>(items.size())) {
            return CellOf(items[static_cast<std::size_t>(index)]);
        }
        index -= static_cast<int>(items.size());
    }
    return nullptr;
}

int ProgrammeGridAccessible::ChildIndexOf(int item) const {
    const int row = Grid()->RowOfItem(item);
    if (row < 0) {
        return -1;
    }
    int index = 0;
    for (int before = 0; before < row; ++before) {
        index += static_cast<int>(
            Grid()->Source()->ItemsOf(Grid()->RowOrder()[static_cast<std::size_t>(before)]).size());
    }
    const std::span<const int> items =
        Grid()->Source()->ItemsOf(Grid()->RowOrder()[static_cast<std::size_t>(row)]);
    return index + static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

int ProgrammeGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = child != nullptr ? dynamic_cast<const QAccessibleTableCellInterface*>(child) : nullptr;
    if (cell == nullptr || child->parent() != this) {
        return -1;
    }
    for (const auto& [item, id] : m_cells) {
        if (QAccessible::accessibleInterface(id) == child) {
            return ChildIndexOf(item);
        }
    }
    return -1;
}

QAccessibleInterface* ProgrammeGridAccessible::childAt(int x, int y) const {
    const QPoint point = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    return CellOf(Grid()->ItemAt(point));
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ProgrammeGridAccessible::relations(QAccessible::Relation match) const {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
    // The description panel says more of the focused programme: the grid controls what it shows.
    if (QWidget* panel = Grid()->DescriptionPanel(); panel != nullptr && (match & QAccessible::Controlled)) {
        if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(panel)) {
            found.append({described, QAccessible::Controlled});
        }
    }
    return found;
}
