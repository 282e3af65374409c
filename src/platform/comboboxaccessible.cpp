// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/comboboxaccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QItemSelectionModel>

namespace {

// Keeps the selection of the box's list on the chosen line, as the list shows it when it opens; the
// box itself tells each new choice (a value change, which the bridge sends as a new name and a changed
// selection). One for each box, made with its accessible interface: until a screen reader asks for the
// box, nobody reads the list.
class ListSelectionKeeper final : public QObject {
public:
    explicit ListSelectionKeeper(QComboBox& box) : QObject(&box), m_box(box) {
        setObjectName(QStringLiteral("ListSelectionKeeper"));
        connect(&box, &QComboBox::currentIndexChanged, this, &ListSelectionKeeper::SelectChosen);
        SelectChosen();
    }

private:
    void SelectChosen() {
        QItemSelectionModel* selection = m_box.view()->selectionModel();
        if (selection == nullptr)
            return;
        const QModelIndex chosen =
            m_box.model()->index(m_box.currentIndex(), m_box.modelColumn(), m_box.rootModelIndex());
        if (chosen.isValid())
            selection->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
    }

    QComboBox& m_box;
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(QComboBox::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

void InstallComboBoxAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

ComboBoxAccessible::ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
    if (box->findChild<QObject*>(QStringLiteral("ListSelectionKeeper"), Qt::FindDirectChildrenOnly) ==
        nullptr)
        new ListSelectionKeeper(*box);
}

QComboBox* ComboBoxAccessible::Box() const {
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text type) const {
    QComboBox* box = Box();
    if (type == QAccessible::Value)
        return box->currentText();
    if (type == QAccessible::Name && box->accessibleName().isEmpty() && box->currentIndex() >= 0)
        return box->currentText();
    return QAccessibleWidget::text(type);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const bool open = Box()->view()->isVisible();
    s.expandable = true;
    s.expanded = open;
    s.collapsed = !open;
    s.editable = Box()->isEditable();
    s.hasPopup = true;
    return s;
}

int ComboBoxAccessible::childCount() const {
    return 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    if (Box()->view()->isVisible())
        Box()->hidePopup();
    else
        Box()->showPopup();
}
