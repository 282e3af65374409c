// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/declineddialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "ui/session/listsession.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<DeclinedProgramme> DeclinedOf(const ListSession& list) {
    const ScheduleDocument& document = list.Document();
    return DeclinedProgrammes({document.Links, document.History}, document.Entries);
}

} // namespace

int DeclinedCount(const ListSession& list) {
    return static_cast<int>(DeclinedOf(list).size());
}

TDlgDeclined::TDlgDeclined(ListSession& list, QWidget* parent) : QDialog(parent), m_list(list) {
    setWindowTitle(u"Declined programmes"_s);
    resize(620, 320);
    LstDeclined = new QListWidget(this);
    LstDeclined->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstDeclined->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* label = new QLabel(u"&Programmes whose entries you deleted; watch rules leave them out:"_s, this);
    label->setBuddy(LstDeclined);
    BtnRestore = new QPushButton(u"&Restore"_s, this);
    BtnRestore->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(BtnRestore, QDialogButtonBox::ActionRole);
    BtnClose = buttons->button(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(LstDeclined, 1);
    layout->addWidget(buttons);
    setTabOrder(LstDeclined, BtnRestore);
    setTabOrder(BtnRestore, BtnClose);

    connect(BtnRestore, &QPushButton::clicked, this, &TDlgDeclined::BtnRestoreClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LstDeclined, &QListWidget::itemSelectionChanged, this, &TDlgDeclined::UpdateButtons);
    FillList();
}

void TDlgDeclined::FillList() {
    m_declined = DeclinedOf(m_list);
    LstDeclined->clear();
    for (const DeclinedProgramme& declined : m_declined) {
        LstDeclined->addItem(FromWindows1252(declined.Line));
    }
    if (LstDeclined->count() > 0) {
        LstDeclined->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    UpdateButtons();
}

void TDlgDeclined::UpdateButtons() {
    BtnRestore->setEnabled(!LstDeclined->selectedItems().isEmpty());
}

void TDlgDeclined::BtnRestoreClick() {
    std::vector<ShortText> lines;
    for (int row = 0; row < LstDeclined->count(); ++row) {
        if (LstDeclined->item(row)->isSelected()) {
            lines.push_back(m_declined[static_cast<std::size_t>(row)].Line);
        }
    }
    if (lines.empty()) {
        return;
    }
    const QString step = lines.size() == 1
                             ? u"Restore entry"_s
                             : EditStepName::OnEntries("Restore", static_cast<int>(lines.size()));
    // The history keeps what the imports took: with its entry back, a programme is not declined.
    m_list.ApplyEdit(step, {}, std::move(lines));
    FillList();
    LstDeclined->setFocus();
}
