// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of a drop-down list: the chosen line as its name and value, its list with
// the chosen line selected, expanded while the list is open.

#include <QAccessibleWidget>

class QComboBox;

class ComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box);

    // The name is the chosen line (a screen reader says the label from the label relation before it);
    // with nothing chosen, the label's text, so that the box is never nameless.
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* Box() const;
};

// Makes QAccessible::queryAccessibleInterface answer ComboBoxAccessible for every QComboBox. Called at
// the program's start; doing it again does nothing.
void InstallComboBoxAccessible();
