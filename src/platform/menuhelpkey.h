// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 on an open menu closes it and shows the help topic of that menu.

class QMenu;
class QWidget;

// From now on F1 on menu shows the help topic context, owned by owner.
void SetMenuHelpContext(QMenu& menu, int context, QWidget* owner);
