// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Delete channel dialog: shows the channel about to be deleted and asks for OK.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TDlgChnDel final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgChnDel)
public:
    explicit TDlgChnDel(QWidget* parent = nullptr);
    QLineEdit* TxtIdent = nullptr; // read-only
    QLineEdit* TxtDescr = nullptr; // read-only
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
