// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file dialog's name completion ends with the dialog. The folder's contents come in after the typing,
// and a completion list shown for them once the dialog has closed would stand alone on the screen: it
// takes the keys meant for the window below, and keeps the program from ending with its last window.

class QFileDialog;

// Once the dialog is done (accepted or not), its completion lists are hidden, and one that comes up
// while the dialog is hidden is hidden again at once; none keeps the program running. Call once the
// dialog has its widgets (after DontUseNativeDialog is set).
void EndCompletionWithDialog(QFileDialog& dialog);
