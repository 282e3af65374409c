// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ZORVechg.h"

#include <QComboBox>
#include <QLineEdit>

#include "model/entryline.h"
#include "platform/maskededit.h"
#include "ui/dialogs/recordmarkgroup.h"

using namespace Qt::Literals::StringLiterals;

TDlgChange::TDlgChange(QWidget* parent) : TEntryDialog(u"Change"_s, parent) {
    connect(TxtTimeFrom, &MaskedEdit::Exited, this, &TEntryDialog::TxtTimeToExit);
}

void TDlgChange::Preset(ShortText line, const ChannelTable& channels) {
    TxtDate->SetMaskedText(EntryFieldText(EntryDateOf(line)));
    TxtTimeFrom->SetMaskedText(EntryFieldText(EntryTimeFromOf(line)));
    TxtTimeTo->SetMaskedText(EntryFieldText(EntryTimeToOf(line)));
    ShowDurationOfTimes();

    SetChannelItems(channels);
    const ShortText ident = EntryChannelOf(line);
    const ShortText channelLine = LookupChannel(ident, channels);
    int chosen = -1;
    for (int i = 0; i < channels.Count(); ++i) {
        if (channels.Line(i) == channelLine) {
            chosen = i;
            break;
        }
    }
    // An identifier the table lacks is offered as it stands, so that OK keeps it; an entry without a
    // channel keeps none chosen.
    if (chosen < 0 && !IsEmptyText(TrimLeft(ident)))
        chosen = AddOwnChannelItem(ident);
    TxtChannel->setCurrentIndex(chosen);

    TxtTitle->setText(EntryFieldText(EntryTitleOf(line)));
    GrpRecord->SetMark(EntryMarkChar(line));
    TxtDate->setFocus();
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_ZORVechg.cpp"
