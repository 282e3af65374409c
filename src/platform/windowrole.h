// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The role a window of our own plays for screen readers: a frame for a viewer window, an alert for a
// window that tells of something due. Qt takes a plain widget window for a nameless filler.

#include <QAccessible>

class QWidget;

// To be called before the window is first shown, so that the first screen reader to ask gets it.
void SetWindowRole(QWidget& window, QAccessible::Role role);
