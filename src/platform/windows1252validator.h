// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a text field to what one line of a data or channel file can hold: a character Windows-1252 lacks
// becomes "?", a control character (a pasted line break or end-of-file code would split the line) a blank.

#include <QValidator>

class Windows1252Validator final : public QValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Windows1252Validator)
public:
    explicit Windows1252Validator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};
