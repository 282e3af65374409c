// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Print Setup and the printing of the list: each display line, in the list's font, while the status
// line tells what goes on.

#include "ui/session/settings.h"

class EntryListModel;
class QWidget;
class StatusLine;

// Print setup; true when it was confirmed.
bool RunPrintSetup(QWidget& window, StatusLine& status);
// Prints every row of the list as it is shown. With no printer to print on, Print Setup comes first:
// it offers printing to a PDF file.
void PrintList(QWidget& window, StatusLine& status, const EntryListModel& model, const TListFont& font);
