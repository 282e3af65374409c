// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programme grid as screen readers see it: a table with a row a channel (named by it) and a cell a
// programme ("20:15-21:45 Tatort, in the list, clashes"), the focused one told, its description panel tied.

#include <QAccessibleWidget>
#include <unordered_map>

class ProgrammeGrid;

class ProgrammeGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ProgrammeGridAccessible(ProgrammeGrid* grid);
    ~ProgrammeGridAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    // The table: a row a channel, a column the nth programme of each.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    ProgrammeGrid* Grid() const;
    // The cell of a programme, made when first asked for and kept until the grid's programmes change.
    QAccessibleInterface* CellOf(int item) const;
    // The child index of a programme's cell, -1 for none.
    int ChildIndexOf(int item) const;

private:
    void ForgetCells();
    mutable std::unordered_map<int, QAccessible::Id> m_cells;
};

// Makes QAccessible::queryAccessibleInterface answer ProgrammeGridAccessible for every ProgrammeGrid.
// Called by the grid itself; doing it again does nothing.
void InstallProgrammeGridAccessible();
