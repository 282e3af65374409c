// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channeleditdialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fieldwidth.h"
#include "platform/maskededit.h"
#include "platform/windows1252validator.h"

namespace {

// Builds the form used for adding and changing a channel, and holds back its confirmation while a
// typed identifier is incomplete. Callers fill the two fields before running the dialog and read
// them afterwards; the channel list is not touched here. Scaled enlarges the dialog font and the
// field font by the same factor, working on the pixel size when a font was set in pixels, since Qt
// then reports a point size of -1.
QFont Scaled(QFont font, qreal scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qRound(font.pixelSize() * scale));
    return font;
}

} // namespace

TChnEditDialog::TChnEditDialog(const QString& caption, qreal fontScale, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setFont(Scaled(font(), fontScale));
    // The fields have a fixed-pitch font of their own and do not follow the dialog's font, so it
    // is scaled separately.
    const QFont fieldFont = Scaled(QFontDatabase::systemFont(QFontDatabase::FixedFont), fontScale);

    TxtIdent = new MaskedEdit(ChannelIdentMask, this);
    TxtIdent->setFont(fieldFont);
    FitWidthToChars(*TxtIdent, 4);
    TxtIdent->SetFormHint(ChannelIdentForm);
    TxtDescr = new QLineEdit(this);
    TxtDescr->setFont(fieldFont);
    TxtDescr->setValidator(new Windows1252Validator(TxtDescr));
    // Measured after setFont, so the 40 characters are counted in the enlarged type.
    TxtDescr->setMinimumWidth(TxtDescr->fontMetrics().horizontalAdvance(u'W') * 40);

    auto* identLabel = new QLabel(QStringLiteral("Identifier:"), this);
    identLabel->setBuddy(TxtIdent);
    auto* descrLabel = new QLabel(QStringLiteral("Description:"), this);
    descrLabel->setBuddy(TxtDescr);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    MaskedEdit::MarkAsCancelButton(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TChnEditDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TChnEditDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(identLabel, 0, 0);
    fields->addWidget(TxtIdent, 0, 1, Qt::AlignLeft);
    fields->addWidget(descrLabel, 1, 0);
    fields->addWidget(TxtDescr, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TChnEditDialog::accept() {
    // Enter confirms without leaving the identifier field, so the field's check has not run yet. Moving
    // the focus on runs it: the field refuses with its own message and takes the focus back.
    if (TxtIdent->IsEdited() && !TxtIdent->IsComplete()) {
        OKBtn->setFocus(Qt::TabFocusReason);
        return;
    }
    // An identifier that was not edited also gets here, even a blank one; TDlgChnList tests for
    // that after the dialog closes.
    QDialog::accept();
}
