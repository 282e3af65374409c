// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbaraccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolBar>

#include "platform/buttonnames.h"

namespace {

// Qt's own class of the line QToolBar::addSeparator puts in, which it leaves a plain client.
QAccessibleInterface* SeparatorFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QToolBarSeparator") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}

} // namespace

void MakeAccessibleToolBar(QToolBar& toolBar, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(SeparatorFactory);
        return true;
    }();
    Q_UNUSED(installed)
    // Qt names a toolbar to screen readers by its title.
    toolBar.setWindowTitle(name);
    NameToolBarExtension(toolBar);
}
