// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/buddylabel.h"

#include <QAbstractItemView>
#include <QLabel>

QString LabelName(const QString& labelText) {
    QString name;
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        // "&&" stands for one "&"; a lone "&" marks the mnemonic.
        if (labelText.at(i) == u'&' && i + 1 < labelText.size())
            ++i;
        name += labelText.at(i);
    }
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // Lists and tables do not read their buddy label for their accessible name, as fields do.
    if (qobject_cast<QAbstractItemView*>(buddy) != nullptr && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(LabelName(text));
    return label;
}
