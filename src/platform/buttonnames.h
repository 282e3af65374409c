// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for the buttons Qt makes without one, so that a screen reader says what they do: a field's
// clear button and a toolbar's button for the tools that do not fit.

#include <QString>

class QLineEdit;
class QToolBar;

// After QLineEdit::setClearButtonEnabled(true).
void NameClearButton(QLineEdit& field, const QString& name);
void NameToolBarExtension(QToolBar& toolBar);
