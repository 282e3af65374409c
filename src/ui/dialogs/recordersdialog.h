// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Recorders dialog: how many recordings can run at the same time before they clash.

#include <QDialog>

class QPushButton;
class QSpinBox;

class TDlgRecorders final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgRecorders)
public:
    explicit TDlgRecorders(QWidget* parent = nullptr);
    QSpinBox* TxtRecorders = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Shows the dialog preset with recorders; true and the chosen number in recorders on OK.
    bool EditRecorders(int& recorders);
};
