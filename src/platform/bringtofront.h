// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings a window up for the user: out of the taskbar when iconified, in front and active.

class QWidget;

void BringToFront(QWidget& window);
