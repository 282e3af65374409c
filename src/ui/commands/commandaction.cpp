// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/commandaction.h"

#include <QAction>
#include <QWidget>
#include <utility>

#include "platform/errorreport.h"

QAction* MakeCommandAction(QObject& owner, QWidget& window, const char* caption,
                           const QList<QKeySequence>& keys, std::function<void()> handler) {
    auto* action = new QAction(QString::fromLatin1(caption), &owner);
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, &owner,
                     [&window, handler = std::move(handler)] { RunGuarded(&window, handler); });
    return action;
}
