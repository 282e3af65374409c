// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command's action as the commands' units make it: its caption and keys (the first is the one the
// menu shows), run under the general error report of the window it works in.

#include <QKeySequence>
#include <QList>
#include <functional>

class QAction;
class QObject;
class QWidget;

QAction* MakeCommandAction(QObject& owner, QWidget& window, const char* caption,
                           const QList<QKeySequence>& keys, std::function<void()> handler);
