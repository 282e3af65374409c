// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists, tables and trees as screen readers see them: Qt's own accessible of the view, with the focus
// where the keyboard is. Qt 6.4 reports the current item of every view as focused, also while the
// focus is in another field, so a screen reader reads a list the keys do not go to.

#include <QAccessible>
#include <QHash>
#include <QPointer>

class QAbstractItemView;

// The view: everything as Qt's own says, but its items are ItemAccessible, and the view itself is not
// focused while one of its items is (the item is what has the focus).
class ItemViewAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    ItemViewAccessible(QAbstractItemView* view, QAccessibleInterface* qtOwn);
    ~ItemViewAccessible() override;
    ItemViewAccessible(const ItemViewAccessible&) = delete;
    ItemViewAccessible& operator=(const ItemViewAccessible&) = delete;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // True while the view has the keyboard focus: only then is its current item focused.
    bool HasFocus() const;
    // Qt's interface, null once gone.
    QAccessibleInterface* Own() const;
    QAccessibleTableInterface* OwnTable() const;
    // Ours for one of Qt's items, the same each time it is asked for.
    QAccessibleInterface* Ours(QAccessibleInterface* qtItem) const;

    QPointer<QAbstractItemView> m_view;
    QAccessible::Id m_ownId;
    mutable QHash<QAccessible::Id, QAccessible::Id> m_items; // Qt's item's id, ours
};

// Makes QAccessible::queryAccessibleInterface answer ItemViewAccessible for every item view. Called
// at the program's start, before any view is read; doing it again does nothing.
void InstallItemViewAccessible();
