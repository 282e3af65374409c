// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab into a group of choices lands on the checked one, as in every radio group: only that button
// takes the focus by Tab (Qt would keep it on whichever button last had the focus, the first one at the
// start); the arrow keys move within the group.

#include <initializer_list>

class QRadioButton;

void TabToCheckedChoice(std::initializer_list<QRadioButton*> buttons);
