// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader sees of a toolbar: a tool bar with a name, whose separators are separators
// rather than the unnamed fillers Qt reports them as.

#include <QString>

class QToolBar;

// Also names the button for the tools a narrow window leaves out. The separators of every toolbar
// are separators from then on.
void MakeAccessibleToolBar(QToolBar& toolBar, const QString& name);
