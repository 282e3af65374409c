// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/deletepastdialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "model/entrytime.h"
#include "model/pastentries.h"
#include "platform/fieldwidth.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "platform/statusaccessible.h"
#include "ui/dialogs/entrydialog.h"

using namespace Qt::Literals::StringLiterals;

TDlgDeletePast::TDlgDeletePast(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Delete past entries"_s, QSize(380, 150));
    TxtDate = new MaskedEdit(DateMask, this);
    UseFieldFont(*TxtDate);
    FitWidthToChars(*TxtDate, 10);
    ChkKeepMarked = new QCheckBox(u"&Keep recordings marked +"_s, this);
    LblCount = new QLabel(this);
    LblCount->setTextFormat(Qt::PlainText);
    MakeAccessibleStatus(*LblCount, u"Count"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    QFrame* panel = AddFramedPanel(*this, *outer);
    auto* grid = new QGridLayout(panel);
    auto* label = new QLabel(u"&Entries that end before:"_s, panel);
    label->setBuddy(TxtDate);
    grid->addWidget(label, 0, 0);
    grid->addWidget(TxtDate, 0, 1);
    grid->addWidget(new QLabel(u"(yyyy-mm-dd)"_s, panel), 0, 2);
    grid->addWidget(ChkKeepMarked, 1, 0, 1, 3);
    grid->addWidget(LblCount, 2, 0, 1, 3);
    grid->setColumnStretch(3, 1);

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(TxtDate, ChkKeepMarked);
    setTabOrder(ChkKeepMarked, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    connect(TxtDate, &QLineEdit::textChanged, this, &TDlgDeletePast::Count);
    connect(ChkKeepMarked, &QCheckBox::toggled, this, &TDlgDeletePast::Count);
}

std::optional<std::int64_t> TDlgDeletePast::ChosenDay() const {
    return EntryDayOf(ToWindows1252(TxtDate->MaskedText()).View());
}

void TDlgDeletePast::Count() {
    const std::optional<std::int64_t> day = ChosenDay();
    if (m_entries == nullptr || !day) {
        LblCount->setText(u"No date"_s);
        return;
    }
    const int count = RowsIn(PastEntryRuns(*m_entries, *day, ChkKeepMarked->isChecked()));
    LblCount->setText(count == 1 ? u"1 entry ends before that date"_s
                                 : u"%1 entries end before that date"_s.arg(count));
}

std::optional<std::vector<RowRun>> TDlgDeletePast::Execute(const EntryList& entries, ShortText today) {
    m_entries = &entries;
    TxtDate->SetMaskedText(FromWindows1252(today));
    Count();
    TxtDate->setFocus();
    std::optional<std::vector<RowRun>> runs;
    while (exec() == QDialog::Accepted) {
        if (const std::optional<std::int64_t> day = ChosenDay()) {
            runs = PastEntryRuns(entries, *day, ChkKeepMarked->isChecked());
            break;
        }
        ShowErrorBox(this, u"The date is not a day of the calendar: yyyy-mm-dd"_s);
    }
    m_entries = nullptr;
    return runs;
}

// Here rather than in the folder's shared meta-object file, so that the dialog links on its own.
#include "moc_deletepastdialog.cpp"
