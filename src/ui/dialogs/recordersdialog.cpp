// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/recordersdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/overlaps.h"
#include "ui/dialogs/entrydialog.h"

using namespace Qt::Literals::StringLiterals;

TDlgRecorders::TDlgRecorders(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Recorders"_s, QSize(314, 113));
    TxtRecorders = new QSpinBox(this);
    TxtRecorders->setRange(MinRecorders, MaxRecorders);
    UseFieldFont(*TxtRecorders);
    // As wide as its own size hint under the style drawing it: the digits of the range and the arrows.
    TxtRecorders->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    QFrame* panel = AddFramedPanel(*this, *outer);
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(u"Recordings at the same time:"_s, panel);
    label->setBuddy(TxtRecorders);
    row->addWidget(label);
    row->addWidget(TxtRecorders);
    row->addStretch();

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(TxtRecorders, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

bool TDlgRecorders::EditRecorders(int& recorders) {
    TxtRecorders->setValue(recorders);
    TxtRecorders->selectAll();
    TxtRecorders->setFocus();
    if (exec() != QDialog::Accepted) {
        return false;
    }
    recorders = TxtRecorders->value();
    return true;
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_recordersdialog.cpp"
