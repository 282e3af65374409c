// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Find date dialog.

#include <QDialog>

#include "support/shorttext.h"

class MaskedEdit;
class QPushButton;

class TDlgFindDate final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgFindDate)
public:
    explicit TDlgFindDate(QWidget* parent = nullptr);
    MaskedEdit* TxtDate = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
