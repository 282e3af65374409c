// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fields that hold a text of known length (a date, a time, an identifier) are made just wide enough for
// it under the style that draws them: its frame, the text margins some styles add (Adwaita) and the
// caret. A field too narrow scrolls its text so that the caret shows and cuts off the first character.

class QLineEdit;

// The width in which `chars` characters of the field's font show whole, from the first one.
int WidthForChars(const QLineEdit& field, int chars);
// Fixes the field's width to WidthForChars, now and again whenever its style or font changes.
void FitWidthToChars(QLineEdit& field, int chars);
