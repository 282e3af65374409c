// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Record" choice of an entry, a rule or a programme to add: Yes ("+"), No ("-") or Neutral
// ("?"), with Tab landing on the one checked.

#include <QGroupBox>
#include <QRadioButton>

class RecordMarkGroup final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordMarkGroup)
public:
    // Neutral is checked.
    explicit RecordMarkGroup(QWidget* parent);

    // '+', '-' or '?'.
    char Mark() const;
    // '+' checks Yes, '-' checks No, anything else (a blank, no mark at all) checks Neutral.
    void SetMark(char mark);
    // A warning that follows from the choice (a clash of a recording): the description of the group
    // and of each button, so that a screen reader tells it as the choice changes and reads it with
    // the button that has the focus. Empty for none.
    void SetWarning(const QString& warning);

    QRadioButton* BtnRecYes = nullptr;
    QRadioButton* BtnRecNo = nullptr;
    QRadioButton* BtnRecNeutral = nullptr;
};
