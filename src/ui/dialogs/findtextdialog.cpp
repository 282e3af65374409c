// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/findtextdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "platform/fieldwidth.h"
#include "platform/windows1252validator.h"
#include "ui/dialogs/entrydialog.h"

using namespace Qt::Literals::StringLiterals;

TDlgFindText::TDlgFindText(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Find text"_s, QSize(440, 113));
    TxtText = new QLineEdit(this);
    TxtText->setMaxLength(TextLength);
    // Any text a data file can hold; what Windows-1252 lacks becomes "?".
    TxtText->setValidator(new Windows1252Validator(TxtText));
    UseFieldFont(*TxtText);
    FitWidthToChars(*TxtText, 40);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    QFrame* panel = AddFramedPanel(*this, *outer);
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(u"Text:"_s, panel);
    label->setBuddy(TxtText);
    row->addWidget(label);
    row->addWidget(TxtText, 1);

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(TxtText, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

bool TDlgFindText::Ask() {
    TxtText->selectAll();
    TxtText->setFocus();
    return exec() == QDialog::Accepted;
}

ShortText TDlgFindText::Text() const {
    return ToWindows1252(TxtText->text());
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_findtextdialog.cpp"
