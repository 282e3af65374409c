// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field's label with the field as its buddy: its mnemonic moves the focus there, and the field's
// accessible name is the label's text.

#include <QString>

class QLabel;
class QWidget;

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
