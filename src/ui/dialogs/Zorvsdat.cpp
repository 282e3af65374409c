// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Zorvsdat.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fieldwidth.h"
#include "platform/maskededit.h"
#include "ui/dialogs/entrydialog.h"

using namespace Qt::Literals::StringLiterals;

TDlgFindDate::TDlgFindDate(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Find date"_s, QSize(314, 113));
    TxtDate = new MaskedEdit(DateMask, this);
    UseFieldFont(*TxtDate);
    FitWidthToChars(*TxtDate, 10);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    QFrame* panel = AddFramedPanel(*this, *outer);
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(u"Date:"_s, panel);
    label->setBuddy(TxtDate);
    row->addWidget(label);
    row->addWidget(TxtDate);
    row->addWidget(new QLabel(u"(yyyy-mm-dd)"_s, panel));
    row->addStretch();

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(TxtDate, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_Zorvsdat.cpp"
