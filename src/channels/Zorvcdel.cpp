// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/Zorvcdel.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fieldwidth.h"

namespace {

// Read-only, yet focusable, so that a screen reader can reach the text through its label.
QLineEdit* MakeShownField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return field;
}

} // namespace

// Builds the form but leaves both fields empty: the caller sets their texts before running the
// dialog and acts on the result. Nothing is deleted here; OK and Cancel only end the dialog with
// accept or reject.
TDlgChnDel::TDlgChnDel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Delete channel"));

    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setAutoFillBackground(true);
    // The fields are children of the box and inherit this palette. Window colours the panel and
    // Base the inside of the fields, so both get the same grey and the fields look like plain text
    // on it. The text is set to black as well, because a dark desktop theme could otherwise put
    // light text on the light grey.
    QPalette grey = box->palette();
    grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    grey.setColor(QPalette::WindowText, Qt::black);
    grey.setColor(QPalette::Text, Qt::black);
    box->setPalette(grey);

    TxtIdent = MakeShownField(box);
    FitWidthToChars(*TxtIdent, 4);
    TxtDescr = MakeShownField(box);
    // The font has a fixed pitch, so 40 times the width of one letter makes room for 40
    // characters.
    TxtDescr->setMinimumWidth(TxtDescr->fontMetrics().horizontalAdvance(u'W') * 40);
    auto* identLabel = new QLabel(QStringLiteral("Identifier:"), box);
    identLabel->setBuddy(TxtIdent);
    auto* descrLabel = new QLabel(QStringLiteral("Description:"), box);
    descrLabel->setBuddy(TxtDescr);
    auto* fields = new QGridLayout(box);
    fields->addWidget(identLabel, 0, 0);
    fields->addWidget(TxtIdent, 0, 1, Qt::AlignLeft);
    fields->addWidget(descrLabel, 1, 0);
    fields->addWidget(TxtDescr, 1, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TDlgChnDel::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TDlgChnDel::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgChnDel::showEvent(QShowEvent* event) {
    // What a screen reader says with the dialog's title: the channel that OK deletes.
    setAccessibleDescription(TxtIdent->text().trimmed() + u' ' + TxtDescr->text().trimmed());
    QDialog::showEvent(event);
}
