// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form shared by the Add channel and Change channel dialogs: the identifier and the description
// of one channel line.

#include <QDialog>

class MaskedEdit;
class QLineEdit;
class QPushButton;

class TChnEditDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TChnEditDialog)
public:
    MaskedEdit* TxtIdent = nullptr;
    QLineEdit* TxtDescr = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Refuses the confirmation while the identifier the user typed is incomplete.
    void accept() override;

protected:
    // fontScale enlarges the dialog's type (the Change dialog is drawn larger).
    TChnEditDialog(const QString& caption, qreal fontScale, QWidget* parent);
};
