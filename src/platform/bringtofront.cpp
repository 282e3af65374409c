// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bringtofront.h"

#include <QWidget>

// Clears only the minimized flag, so a maximized window comes back maximized, then shows and
// raises it.
void BringToFront(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}
