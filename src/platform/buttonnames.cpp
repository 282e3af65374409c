// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/buttonnames.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

void NameClearButton(QLineEdit& field, const QString& name) {
    // The field's only tool button is the one Qt puts in for clearing it.
    for (QToolButton* button : field.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        button->setAccessibleName(name);
}

void NameToolBarExtension(QToolBar& toolBar) {
    // Qt's own object name for the button that shows the tools a narrow window leaves out.
    if (auto* more = toolBar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More tools"));
}
