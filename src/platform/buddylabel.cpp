// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/buddylabel.h"

#include <QLabel>

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
