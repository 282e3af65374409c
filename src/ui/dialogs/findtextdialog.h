// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Find text dialog: the text that Find text looks for in the titles and channels of the entries.

#include <QDialog>

#include "support/shorttext.h"

class QLineEdit;
class QPushButton;

class TDlgFindText final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgFindText)
public:
    // The longest text the field takes.
    static constexpr int TextLength = 60;

    explicit TDlgFindText(QWidget* parent = nullptr);
    QLineEdit* TxtText = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Shows the dialog with the text of its last use selected; true when it was closed with OK.
    bool Ask();
    // The field's text in Windows-1252.
    ShortText Text() const;
};
