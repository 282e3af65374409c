// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs that tell each file's type from its name, never from its contents. Qt's own way reads
// the start of every file in each folder a dialog has listed, on the window's thread, again whenever
// the folder changes, and it goes on watching after the dialog has closed: a busy folder (/tmp, a
// download folder) then keeps the whole program from answering its keys.

class QFileDialog;

// Call once the dialog has its widgets (after DontUseNativeDialog is set).
void TellFileTypesByName(QFileDialog& dialog);
