// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/rulesdialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/buddylabel.h"
#include "platform/messagebox.h"
#include "ui/guide/declineddialog.h"
#include "ui/guide/ruleeditdialog.h"
#include "ui/session/listsession.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QStringList NamesBut(const std::vector<WatchRule>& rules, int self) {
    QStringList names;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (static_cast<int>(i) != self) {
            names.append(rules[i].Name);
        }
    }
    return names;
}

} // namespace

QString UnusedRuleName(const QString& text, const std::vector<WatchRule>& rules) {
    const QString base =
        text.simplified().remove(u']').isEmpty() ? u"Rule"_s : text.simplified().remove(u']');
    const QStringList names = NamesBut(rules, -1);
    QString name = base;
    for (int number = 2; names.contains(name, Qt::CaseInsensitive); ++number) {
        name = base + u" ("_s + QString::number(number) + u')';
    }
    return name;
}

TDlgRules::TDlgRules(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"Watch rules"_s);
    resize(560, 360);
    LstRules = new QTreeWidget(this);
    LstRules->setRootIsDecorated(false);
    LstRules->setHeaderLabels({u"Name"_s, u"Text"_s, u"Mark"_s});
    LstRules->header()->setSectionResizeMode(QHeaderView::Interactive);
    LstRules->setColumnWidth(0, 200);
    LstRules->setColumnWidth(1, 220);
    BtnNew = new QPushButton(u"&New..."_s, this);
    BtnChange = new QPushButton(u"&Change..."_s, this);
    BtnDelete = new QPushButton(u"&Delete"_s, this);
    BtnUp = new QPushButton(u"Move &up"_s, this);
    BtnDown = new QPushButton(u"Move do&wn"_s, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    BtnCancel = buttons->button(QDialogButtonBox::Cancel);

    auto* label = BuddyLabel(u"&Rules, in the order they apply:"_s, LstRules, this);
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {BtnNew, BtnChange, BtnDelete, BtnUp, BtnDown}) {
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(LstRules, 1);
    middle->addLayout(side);
    LblDeclined = new QLabel(this);
    BtnDeclined = new QPushButton(u"Res&tore declined..."_s, this);
    BtnDeclined->setAutoDefault(false);
    auto* declined = new QHBoxLayout;
    declined->addWidget(LblDeclined);
    declined->addWidget(BtnDeclined);
    declined->addStretch(1);
    LblDeclined->hide();
    BtnDeclined->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(middle, 1);
    layout->addLayout(declined);
    layout->addWidget(buttons);
    QWidget* order[] = {LstRules, BtnNew,      BtnChange, BtnDelete, BtnUp,
                        BtnDown,  BtnDeclined, BtnOK,     BtnCancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }

    connect(BtnNew, &QPushButton::clicked, this, &TDlgRules::BtnNewClick);
    connect(BtnChange, &QPushButton::clicked, this, &TDlgRules::BtnChangeClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TDlgRules::BtnDeleteClick);
    connect(BtnUp, &QPushButton::clicked, this, &TDlgRules::BtnUpClick);
    connect(BtnDown, &QPushButton::clicked, this, &TDlgRules::BtnDownClick);
    connect(BtnDeclined, &QPushButton::clicked, this, &TDlgRules::BtnDeclinedClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDlgRules::BtnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LstRules, &QTreeWidget::itemActivated, this, &TDlgRules::BtnChangeClick);
    connect(LstRules, &QTreeWidget::currentItemChanged, this, &TDlgRules::UpdateButtons);
}

bool TDlgRules::EditRules(const std::string& path, const Guide* guide, std::optional<WatchRule> newRule) {
    m_path = path;
    m_guide = guide;
    m_read = IdentifyFile(path);
    try {
        m_rules = ReadWatchRules(path);
    } catch (const Failure& failure) {
        ShowErrorBox(parentWidget(), QString::fromUtf8(failure.what()));
        return false;
    }
    FillList(m_rules.empty() ? -1 : 0);
    if (newRule) {
        // Shown with the dialog, so that the new rule is added to the list the user then sees.
        QMetaObject::invokeMethod(
            this,
            [this, rule = *newRule]() mutable {
                // First, so that it wins over the rules that take the same programme already.
                if (EditRule(rule, -1)) {
                    AddRule(std::move(rule), 0);
                }
            },
            Qt::QueuedConnection);
    }
    return exec() == QDialog::Accepted;
}

bool TDlgRules::EditRule(WatchRule& rule, int self) {
    TDlgRuleEdit editor(m_guide, this);
    editor.setWindowTitle(self < 0 ? u"New watch rule"_s : u"Change watch rule"_s);
    editor.SetRule(rule, NamesBut(m_rules, self));
    if (editor.exec() != QDialog::Accepted) {
        return false;
    }
    rule = editor.Rule();
    return true;
}

void TDlgRules::AddRule(WatchRule rule, int at) {
    m_rules.insert(m_rules.begin() + at, std::move(rule));
    FillList(at);
}

void TDlgRules::BtnNewClick() {
    WatchRule rule;
    if (EditRule(rule, -1)) {
        AddRule(std::move(rule), static_cast<int>(m_rules.size()));
    }
}

void TDlgRules::BtnChangeClick() {
    const int row = CurrentRow();
    if (row < 0) {
        return;
    }
    WatchRule rule = m_rules[static_cast<std::size_t>(row)];
    if (EditRule(rule, row)) {
        m_rules[static_cast<std::size_t>(row)] = std::move(rule);
        FillList(row);
    }
}

void TDlgRules::BtnDeleteClick() {
    const int row = CurrentRow();
    if (row < 0 || AskYesNo(this, u"Delete the rule '"_s + m_rules[static_cast<std::size_t>(row)].Name +
                                      u"'?"_s) != MsgAnswer::Yes) {
        return;
    }
    m_rules.erase(m_rules.begin() + row);
    FillList(std::min(row, static_cast<int>(m_rules.size()) - 1));
}

void TDlgRules::BtnUpClick() {
    MoveCurrent(-1);
}

void TDlgRules::BtnDownClick() {
    MoveCurrent(1);
}

void TDlgRules::MoveCurrent(int by) {
    const int row = CurrentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= static_cast<int>(m_rules.size())) {
        return;
    }
    std::swap(m_rules[static_cast<std::size_t>(row)], m_rules[static_cast<std::size_t>(to)]);
    FillList(to);
}

void TDlgRules::BtnOKClick() {
    if (IdentifyFile(m_path) != m_read &&
        AskYesNo(this, u'"' + PathText(m_path) +
                           u"\"\rwas changed by another program since Zorv read it.\r"
                           u"Replace it with these rules?"_s) != MsgAnswer::Yes) {
        return;
    }
    try {
        WriteWatchRules(m_path, m_rules, &m_read);
    } catch (const Failure& failure) {
        ShowErrorBox(this, QString::fromUtf8(failure.what()));
        return;
    }
    accept();
}

void TDlgRules::ShowDeclinedOf(ListSession& list) {
    m_list = &list;
    LblDeclined->show();
    BtnDeclined->show();
    ShowDeclinedCount();
}

void TDlgRules::ShowDeclinedCount() {
    const int count = DeclinedCount(*m_list);
    LblDeclined->setText(u"Declined: "_s + QString::number(count));
    BtnDeclined->setEnabled(count > 0);
}

void TDlgRules::BtnDeclinedClick() {
    if (m_list == nullptr) {
        return;
    }
    TDlgDeclined declined(*m_list, this);
    declined.exec();
    ShowDeclinedCount();
}

void TDlgRules::FillList(int current) {
    LstRules->clear();
    for (const WatchRule& rule : m_rules) {
        auto* item = new QTreeWidgetItem(LstRules);
        item->setText(0, rule.Enabled ? rule.Name : rule.Name + u" (disabled)"_s);
        item->setText(1, rule.Title);
        item->setText(2, QString(QLatin1Char(rule.Mark)));
    }
    if (current >= 0 && current < LstRules->topLevelItemCount()) {
        LstRules->setCurrentItem(LstRules->topLevelItem(current));
    }
    UpdateButtons();
}

int TDlgRules::CurrentRow() const {
    return LstRules->currentItem() != nullptr ? LstRules->indexOfTopLevelItem(LstRules->currentItem()) : -1;
}

void TDlgRules::UpdateButtons() {
    const int row = CurrentRow();
    BtnChange->setEnabled(row >= 0);
    BtnDelete->setEnabled(row >= 0);
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(row >= 0 && row + 1 < static_cast<int>(m_rules.size()));
}

bool EditWatchRules(QWidget* parent, ListSession& list, const Guide* guide,
                    std::optional<WatchRule> newRule) {
    if (list.DataFile().Length() == 0) {
        ShowInformationBox(parent, QString::fromLatin1(RulesNeedADataFile));
        return false;
    }
    TDlgRules dialog(parent);
    dialog.ShowDeclinedOf(list);
    return dialog.EditRules(WatchRulesPath(list.DataFile().Str()), guide, std::move(newRule));
}
