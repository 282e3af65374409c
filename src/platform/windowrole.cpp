// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowrole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* RoleProperty = "zorvWindowRole";

QAccessibleInterface* WindowRoleFactory(const QString& className, QObject* object) {
    Q_UNUSED(className)
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetWindowRole(QWidget& window, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowRoleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    window.setProperty(RoleProperty, static_cast<int>(role));
}
