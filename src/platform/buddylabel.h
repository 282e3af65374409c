// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field's label with the field as its buddy: its mnemonic moves the focus there, and the field's
// accessible name is the label's text (for a list or table, set here: "&Channels:" names it "Channels").

#include <QString>

class QLabel;
class QWidget;

// A label's text as a name: without the mnemonic mark and the closing colon.
QString LabelName(const QString& labelText);
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
