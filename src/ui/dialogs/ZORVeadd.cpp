// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ZORVeadd.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/cp1252.h"
#include "platform/maskededit.h"
#include "ui/dialogs/recordmarkgroup.h"

using namespace Qt::Literals::StringLiterals;

TDlgAdd::TDlgAdd(QWidget* parent) : TEntryDialog(u"Add"_s, parent) {}

void TDlgAdd::Preset(ShortText todayText, const ChannelTable& channels) {
    const QString year = FromWindows1252(LeftChars(todayText, 5));
    TxtDate->SetMaskedText(year);
    // Month and day selected, so that what the user types goes after the year (a field entered with
    // nothing selected would select all of it).
    const int yearEnd = static_cast<int>(year.size());
    TxtDate->setSelection(yearEnd, static_cast<int>(TxtDate->text().size()) - yearEnd);
    TxtTimeFrom->SetMaskedText(QString());
    TxtTimeTo->SetMaskedText(QString());
    SetChannelItems(channels);
    TxtTitle->clear();
    GrpRecord->SetMark('?');
    TxtDate->setFocus();
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_ZORVeadd.cpp"
