// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ZORVedel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/cp1252.h"
#include "model/clocktime.h"
#include "model/entryline.h"
#include "ui/dialogs/entrydialog.h"
#include "ui/dialogs/recordmarkgroup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry as one line, "2026-12-31 20:15-21:45 D01 Silvester show", from the fields as shown.
QString EntrySummaryText(const TDlgDelete& dialog) {
    return dialog.TxtDate->text() + u' ' + dialog.TxtTimeFrom->text() + u'-' + dialog.TxtTimeTo->text() +
           u' ' + dialog.TxtChannel->text().trimmed() + u' ' + dialog.TxtTitle->text();
}

} // namespace

TDlgDelete::TDlgDelete(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Delete"_s, EntryDialogClientSize);
    const auto shownField = [this] {
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        // Read-only, yet reached by Tab: a screen reader reads the entry field by field.
        field->setFocusPolicy(Qt::TabFocus);
        QPalette palette = field->palette();
        palette.setBrush(QPalette::Base, palette.window()); // the button face: nothing here is edited
        field->setPalette(palette);
        return field;
    };
    TxtDate = shownField();
    TxtTimeFrom = shownField();
    TxtTimeTo = shownField();
    TxtDuration = shownField();
    TxtChannel = shownField();
    TxtTitle = shownField();

    const EntryFormParts parts =
        LayOutEntryForm(*this, {TxtDate, TxtTimeFrom, TxtTimeTo, TxtDuration, TxtChannel, TxtTitle});
    GrpRecord = parts.Record;
    for (QRadioButton* button : {GrpRecord->BtnRecYes, GrpRecord->BtnRecNo, GrpRecord->BtnRecNeutral})
        button->setEnabled(false);
    OKBtn = parts.Buttons.OK;
    CancelBtn = parts.Buttons.Cancel;
}

void TDlgDelete::Preset(ShortText line, const ChannelTable& channels) {
    const ShortText timeFrom = TrimRight(EntryTimeFromOf(line));
    const ShortText timeTo = TrimRight(EntryTimeToOf(line));
    TxtDate->setText(EntryFieldText(EntryDateOf(line)));
    TxtTimeFrom->setText(FromWindows1252(timeFrom));
    TxtTimeTo->setText(FromWindows1252(timeTo));
    TxtDuration->setText(FromWindows1252(DurationText(timeFrom, timeTo)));
    // The bare identifier when the channel table does not know it.
    TxtChannel->setText(FromWindows1252(LookupChannel(EntryChannelOf(line), channels)));
    TxtTitle->setText(EntryFieldText(EntryTitleOf(line)));
    // A long title shows from its beginning.
    for (QLineEdit* field : {TxtDate, TxtTimeFrom, TxtTimeTo, TxtDuration, TxtChannel, TxtTitle})
        field->setCursorPosition(0);
    GrpRecord->SetMark(EntryMarkChar(line));
    // What a screen reader says with the dialog's title: the entry that OK deletes.
    setAccessibleDescription(EntrySummaryText(*this));
    OKBtn->setFocus();
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_ZORVedel.cpp"
