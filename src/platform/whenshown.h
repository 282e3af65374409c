// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work that waits until a window is on screen: shown, mapped and exposed, so that the window manager has
// placed it and a message box it opens is centred on it rather than where the window was not yet.

#include <functional>

class QWidget;

// Runs action once window is on screen, on a later turn of the event loop; actions run in the order
// given. A window that is on screen already runs it on the next turn; so does a window shown minimized.
void RunWhenShown(QWidget& window, std::function<void()> action);
