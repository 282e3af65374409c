// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/itemviewaccessible.h"

#include <QAbstractItemView>

namespace {

// One of Qt's items of a view (a cell, a row of a tree, a header), as Qt says, but focused only while
// the view has the keyboard focus. It holds Qt's item by its id: Qt deletes its items as the model
// changes, and an item of ours outliving its own is no longer valid.
class ItemAccessible final : public QAccessibleInterface {
public:
    ItemAccessible(QAbstractItemView* view, QAccessible::Id ownId) : m_view(view), m_ownId(ownId) {}
    ItemAccessible(const ItemAccessible&) = delete;
    ItemAccessible& operator=(const ItemAccessible&) = delete;

    QAccessibleInterface* Own() const { return QAccessible::accessibleInterface(m_ownId); }

    bool isValid() const override {
        const QAccessibleInterface* own = Own();
        return !m_view.isNull() && own != nullptr && own->isValid();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return isValid() ? Own()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return isValid() ? Own()->relations(match)
                         : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        Q_UNUSED(x)
        Q_UNUSED(y)
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_view.isNull() ? nullptr : QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface* child(int index) const override {
        Q_UNUSED(index)
        return nullptr;
    }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        Q_UNUSED(child)
        return -1;
    }
    QString text(QAccessible::Text type) const override { return isValid() ? Own()->text(type) : QString(); }
    void setText(QAccessible::Text type, const QString& text) override {
        if (isValid())
            Own()->setText(type, text);
    }
    QRect rect() const override { return isValid() ? Own()->rect() : QRect(); }
    QAccessible::Role role() const override { return isValid() ? Own()->role() : QAccessible::NoRole; }
    QAccessible::State state() const override {
        if (!isValid())
            return {};
        QAccessible::State s = Own()->state();
        if (!m_view->hasFocus())
            s.focused = false;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return isValid() ? Own()->interface_cast(type) : nullptr;
    }

private:
    QPointer<QAbstractItemView> m_view;
    QAccessible::Id m_ownId;
};

// Set while the factory asks Qt for its own interface of a view, so that it does not answer itself.
bool AskingQt = false;

QAccessibleInterface* ItemViewFactory(const QString& className, QObject* object) {
    Q_UNUSED(className)
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (AskingQt || view == nullptr)
        return nullptr;
    AskingQt = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(view);
    AskingQt = false;
    return own != nullptr ? new ItemViewAccessible(view, own) : nullptr;
}

} // namespace

void InstallItemViewAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(ItemViewFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// Qt's interface stays registered under its own id (the view's lookup now answers ours); it goes with
// ours, and with it Qt's items.
ItemViewAccessible::ItemViewAccessible(QAbstractItemView* view, QAccessibleInterface* qtOwn)
    : m_view(view), m_ownId(QAccessible::uniqueId(qtOwn)) {}

ItemViewAccessible::~ItemViewAccessible() {
    for (const QAccessible::Id ours : std::as_const(m_items)) {
        if (QAccessible::accessibleInterface(ours) != nullptr)
            QAccessible::deleteAccessibleInterface(ours);
    }
    if (QAccessible::accessibleInterface(m_ownId) != nullptr)
        QAccessible::deleteAccessibleInterface(m_ownId);
}

QAccessibleInterface* ItemViewAccessible::Own() const {
    return m_view.isNull() ? nullptr : QAccessible::accessibleInterface(m_ownId);
}

QAccessibleTableInterface* ItemViewAccessible::OwnTable() const {
    QAccessibleInterface* own = Own();
    return own != nullptr ? own->tableInterface() : nullptr;
}

bool ItemViewAccessible::HasFocus() const {
    return !m_view.isNull() && m_view->hasFocus();
}

QAccessibleInterface* ItemViewAccessible::Ours(QAccessibleInterface* qtItem) const {
    if (qtItem == nullptr || m_view.isNull())
        return nullptr;
    const QAccessible::Id qtId = QAccessible::uniqueId(qtItem);
    if (const auto found = m_items.constFind(qtId); found != m_items.cend()) {
        if (QAccessibleInterface* ours = QAccessible::accessibleInterface(found.value()))
            return ours;
    }
    auto* ours = new ItemAccessible(m_view.data(), qtId);
    m_items.insert(qtId, QAccessible::registerAccessibleInterface(ours));
    return ours;
}

bool ItemViewAccessible::isValid() const {
    const QAccessibleInterface* own = Own();
    return own != nullptr && own->isValid();
}

QObject* ItemViewAccessible::object() const {
    return m_view.data();
}

QWindow* ItemViewAccessible::window() const {
    return isValid() ? Own()->window() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ItemViewAccessible::relations(QAccessible::Relation match) const {
    return isValid() ? Own()->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
}

QAccessibleInterface* ItemViewAccessible::focusChild() const {
    return isValid() && HasFocus() ? Ours(Own()->focusChild()) : nullptr;
}

QAccessibleInterface* ItemViewAccessible::childAt(int x, int y) const {
    return isValid() ? Ours(Own()->childAt(x, y)) : nullptr;
}

QAccessibleInterface* ItemViewAccessible::parent() const {
    return isValid() ? Own()->parent() : nullptr;
}

QAccessibleInterface* ItemViewAccessible::child(int index) const {
    return isValid() ? Ours(Own()->child(index)) : nullptr;
}

int ItemViewAccessible::childCount() const {
    return isValid() ? Own()->childCount() : 0;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!isValid() || child == nullptr)
        return -1;
    if (const auto* ours = dynamic_cast<const ItemAccessible*>(child))
        return ours->Own() != nullptr ? Own()->indexOfChild(ours->Own()) : -1;
    return Own()->indexOfChild(child);
}

QString ItemViewAccessible::text(QAccessible::Text type) const {
    return isValid() ? Own()->text(type) : QString();
}

void ItemViewAccessible::setText(QAccessible::Text type, const QString& text) {
    if (isValid())
        Own()->setText(type, text);
}

QRect ItemViewAccessible::rect() const {
    return isValid() ? Own()->rect() : QRect();
}

QAccessible::Role ItemViewAccessible::role() const {
    return isValid() ? Own()->role() : QAccessible::NoRole;
}

// While an item is current, the item has the focus, not the view around it.
QAccessible::State ItemViewAccessible::state() const {
    if (!isValid())
        return {};
    QAccessible::State s = Own()->state();
    if (s.focused && m_view->currentIndex().isValid())
        s.focused = false;
    return s;
}

void* ItemViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return OwnTable() != nullptr ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    return isValid() ? Own()->interface_cast(type) : nullptr;
}

QAccessibleInterface* ItemViewAccessible::cellAt(int row, int column) const {
    return OwnTable() != nullptr ? Ours(OwnTable()->cellAt(row, column)) : nullptr;
}

QAccessibleInterface* ItemViewAccessible::caption() const {
    return OwnTable() != nullptr ? OwnTable()->caption() : nullptr;
}

QAccessibleInterface* ItemViewAccessible::summary() const {
    return OwnTable() != nullptr ? OwnTable()->summary() : nullptr;
}

QString ItemViewAccessible::columnDescription(int column) const {
    return OwnTable() != nullptr ? OwnTable()->columnDescription(column) : QString();
}

QString ItemViewAccessible::rowDescription(int row) const {
    return OwnTable() != nullptr ? OwnTable()->rowDescription(row) : QString();
}

int ItemViewAccessible::columnCount() const {
    return OwnTable() != nullptr ? OwnTable()->columnCount() : 0;
}

int ItemViewAccessible::rowCount() const {
    return OwnTable() != nullptr ? OwnTable()->rowCount() : 0;
}

int ItemViewAccessible::selectedCellCount() const {
    return OwnTable() != nullptr ? OwnTable()->selectedCellCount() : 0;
}

int ItemViewAccessible::selectedColumnCount() const {
    return OwnTable() != nullptr ? OwnTable()->selectedColumnCount() : 0;
}

int ItemViewAccessible::selectedRowCount() const {
    return OwnTable() != nullptr ? OwnTable()->selectedRowCount() : 0;
}

QList<QAccessibleInterface*> ItemViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (OwnTable() != nullptr) {
        for (QAccessibleInterface* cell : OwnTable()->selectedCells())
            cells.append(Ours(cell));
    }
    return cells;
}

QList<int> ItemViewAccessible::selectedColumns() const {
    return OwnTable() != nullptr ? OwnTable()->selectedColumns() : QList<int>();
}

QList<int> ItemViewAccessible::selectedRows() const {
    return OwnTable() != nullptr ? OwnTable()->selectedRows() : QList<int>();
}

bool ItemViewAccessible::isColumnSelected(int column) const {
    return OwnTable() != nullptr && OwnTable()->isColumnSelected(column);
}

bool ItemViewAccessible::isRowSelected(int row) const {
    return OwnTable() != nullptr && OwnTable()->isRowSelected(row);
}

bool ItemViewAccessible::selectRow(int row) {
    return OwnTable() != nullptr && OwnTable()->selectRow(row);
}

bool ItemViewAccessible::selectColumn(int column) {
    return OwnTable() != nullptr && OwnTable()->selectColumn(column);
}

bool ItemViewAccessible::unselectRow(int row) {
    return OwnTable() != nullptr && OwnTable()->unselectRow(row);
}

bool ItemViewAccessible::unselectColumn(int column) {
    return OwnTable() != nullptr && OwnTable()->unselectColumn(column);
}

// Qt drops the items the change makes stale; ours of them go too.
void ItemViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    if (OwnTable() != nullptr)
        OwnTable()->modelChange(event);
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (QAccessible::accessibleInterface(it.key()) == nullptr) {
            if (QAccessible::accessibleInterface(it.value()) != nullptr)
                QAccessible::deleteAccessibleInterface(it.value());
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
}
