// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

// Pushes a wait cursor that the destructor pops; Qt stacks overrides, so nested scopes work.
BusyCursor::BusyCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}
