// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help viewer: a window of its own showing topics of the help file by context number.

#include <QString>

class QWidget;

void SetHelpFile(const QString& fileName); // a bare name is looked up beside the program
void ShowHelpContext(int context, QWidget* owner);
void ShowHelpIndex(QWidget* owner);
void QuitHelp(); // closes the viewer window, if it is open
