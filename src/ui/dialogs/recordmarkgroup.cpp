// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/recordmarkgroup.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "model/entryline.h"
#include "platform/radiogroupfocus.h"

using namespace Qt::Literals::StringLiterals;

RecordMarkGroup::RecordMarkGroup(QWidget* parent) : QGroupBox(u"Record"_s, parent) {
    BtnRecYes = new QRadioButton(u"Yes"_s, this);
    BtnRecNo = new QRadioButton(u"No"_s, this);
    BtnRecNeutral = new QRadioButton(u"Neutral"_s, this);
    TabToCheckedChoice({BtnRecYes, BtnRecNo, BtnRecNeutral});
    BtnRecNeutral->setChecked(true);
    auto* row = new QHBoxLayout(this);
    for (QRadioButton* button : {BtnRecYes, BtnRecNo, BtnRecNeutral}) {
        row->addWidget(button);
    }
}

char RecordMarkGroup::Mark() const {
    return static_cast<char>(
        MakeRecordMark(BtnRecYes->isChecked(), BtnRecNo->isChecked(), BtnRecNeutral->isChecked()).At(1));
}

void RecordMarkGroup::SetMark(char mark) {
    (mark == '+' ? BtnRecYes : mark == '-' ? BtnRecNo : BtnRecNeutral)->setChecked(true);
}

void RecordMarkGroup::SetWarning(const QString& warning) {
    setAccessibleDescription(warning);
    for (QRadioButton* button : {BtnRecYes, BtnRecNo, BtnRecNeutral})
        button->setAccessibleDescription(warning);
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_recordmarkgroup.cpp"
