// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/ruleeditdialog.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/guideimport.h"
#include "exchange/guidetime.h"
#include "exchange/watchrulematch.h"
#include "platform/buddylabel.h"
#include "platform/editmask.h"
#include "platform/statusaccessible.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/guide/rulesearch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The editor's messages name a field by its label.
QString FieldLabel(const QString& key) {
    return key == u"Title"_s ? u"Text"_s : key;
}

// A time as the entry dialogs' time fields take it ("2200" is "22:00"); a text they would refuse stays
// as typed, for the check to name.
QString TypedTime(const QLineEdit& field) {
    const QString typed = field.text().trimmed();
    if (typed.isEmpty()) {
        return typed;
    }
    return EditMask(TimeMask).TypedAndLeft(typed).value_or(typed).trimmed();
}

} // namespace

// The programmes the rule takes, a line each: date, time, channel, title.
class RulePreviewModel final : public QAbstractListModel {
public:
    RulePreviewModel(const Guide& guide, QObject* parent) : QAbstractListModel(parent), m_guide(guide) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) {
            return {};
        }
        const GuideProgramme& programme = m_guide.Programmes[static_cast<std::size_t>(m_rows[index.row()])];
        QString date;
        QString time;
        if (programme.HasStart) {
            LocalDateAndTime(programme.Start, date, time);
        }
        const QString channel =
            programme.Channel >= 0
                ? GuideChannelName(m_guide.Channels[static_cast<std::size_t>(programme.Channel)])
                : QString();
        QString title = CleanGuideText(programme.Title);
        if (const QString sub = CleanGuideText(programme.SubTitle); !sub.isEmpty()) {
            title += u" - "_s + sub;
        }
        return date + u' ' + time + u"  "_s + channel + u"  "_s + title;
    }

    void Clear() {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }
    void Append(const std::vector<int>& rows) {
        if (rows.empty()) {
            return;
        }
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
        endInsertRows();
    }
    // In the order they start, as the guide window lists them.
    void SortByStart() {
        const auto& programmes = m_guide.Programmes;
        beginResetModel();
        std::stable_sort(m_rows.begin(), m_rows.end(), [&programmes](int a, int b) {
            return programmes[static_cast<std::size_t>(a)].Start <
                   programmes[static_cast<std::size_t>(b)].Start;
        });
        endResetModel();
    }

private:
    const Guide& m_guide;
    std::vector<int> m_rows;
};

TDlgRuleEdit::TDlgRuleEdit(const Guide* guide, QWidget* parent) : QDialog(parent), m_guide(guide) {
    setWindowTitle(u"Watch rule"_s);
    MakeControls();
    LayOutControls();
    if (m_guide != nullptr) {
        m_preview = new RulePreviewModel(*m_guide, this);
        LstPreview->setModel(m_preview);
        FillChannels();
        resize(640, 720);
    } else {
        // Without a guide there is nothing to show.
        for (QWidget* widget : std::initializer_list<QWidget*>{m_previewLabel, LblCount, LstPreview,
                                                               m_channelsLabel, LstChannels}) {
            widget->hide();
        }
    }
    LblChannelsMissing->hide();
    ConnectControls();
    FieldChange();
}

void TDlgRuleEdit::MakeControls() {
    TxtName = new QLineEdit(this);
    TxtTitle = new QLineEdit(this);
    CmbMatch = new QComboBox(this);
    // In the order of RuleMatch.
    CmbMatch->addItems({u"Contains the text"_s, u"The text as whole words"_s, u"Exactly the text"_s,
                        u"Regular expression"_s});
    CmbWhere = new QComboBox(this);
    CmbWhere->addItems({u"Title"_s, u"Title, sub-title or description"_s});
    LstChannels = new QListWidget(this);
    LstChannels->setUniformItemSizes(true);
    TxtChannels = new QLineEdit(this);
    TxtChannels->setPlaceholderText(u"every channel; guide ids separated by commas or blanks"_s);
    LblChannelsMissing = new QLabel(this);
    LblChannelsMissing->setTextFormat(Qt::PlainText);
    LblChannelsMissing->setWordWrap(true);
    m_days = new QGroupBox(u"Days (none: every day)"_s, this);
    for (int day = 0; day < RuleWeekDays; ++day) {
        ChkDays[day] = new QCheckBox(RuleDayName(day), m_days);
    }
    TxtFrom = new QLineEdit(this);
    TxtTo = new QLineEdit(this);
    for (QLineEdit* time : {TxtFrom, TxtTo}) {
        time->setPlaceholderText(u"hh:mm"_s);
        time->setMaxLength(5);
    }
    ChkNewOnly = new QCheckBox(u"New episodes on&ly (no repeats)"_s, this);
    GrpRecord = new RecordMarkGroup(this);
    ChkEnabled = new QCheckBox(u"&Enabled"_s, this);
    ChkEnabled->setChecked(true);
    LblProblem = new QLabel(this);
    LblProblem->setTextFormat(Qt::PlainText);
    LblProblem->setWordWrap(true);
    MakeAccessibleStatus(*LblProblem, u"Problem"_s);
    LblCount = new QLabel(this);
    LblCount->setTextFormat(Qt::PlainText);
    LstPreview = new QListView(this);
    LstPreview->setUniformItemSizes(true);
    BtnStopPreview = new QPushButton(u"Cancel search"_s, this);
    BtnStopPreview->hide();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = m_buttons->button(QDialogButtonBox::Ok);
    BtnCancel = m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgRuleEdit::LayOutControls() {
    auto* daysLayout = new QHBoxLayout(m_days);
    for (QCheckBox* box : ChkDays) {
        daysLayout->addWidget(box);
    }
    auto* fields = new QGridLayout;
    fields->addWidget(BuddyLabel(u"&Name:"_s, TxtName, this), 0, 0);
    fields->addWidget(TxtName, 0, 1, 1, 3);
    fields->addWidget(BuddyLabel(u"&Text:"_s, TxtTitle, this), 1, 0);
    fields->addWidget(TxtTitle, 1, 1, 1, 3);
    fields->addWidget(BuddyLabel(u"&Match:"_s, CmbMatch, this), 2, 0);
    fields->addWidget(CmbMatch, 2, 1);
    fields->addWidget(BuddyLabel(u"&Where:"_s, CmbWhere, this), 2, 2);
    fields->addWidget(CmbWhere, 2, 3);
    m_channelsLabel = BuddyLabel(u"C&hannels:"_s, LstChannels, this);
    fields->addWidget(m_channelsLabel, 3, 0, Qt::AlignTop);
    fields->addWidget(LstChannels, 3, 1, 1, 3);
    fields->addWidget(BuddyLabel(u"Channel &ids:"_s, TxtChannels, this), 4, 0);
    fields->addWidget(TxtChannels, 4, 1, 1, 3);
    fields->addWidget(LblChannelsMissing, 5, 1, 1, 3);
    fields->addWidget(m_days, 6, 0, 1, 4);
    fields->addWidget(BuddyLabel(u"&From:"_s, TxtFrom, this), 7, 0);
    fields->addWidget(TxtFrom, 7, 1);
    fields->addWidget(BuddyLabel(u"T&o:"_s, TxtTo, this), 7, 2);
    fields->addWidget(TxtTo, 7, 3);
    fields->addWidget(ChkNewOnly, 8, 0, 1, 4);
    fields->addWidget(GrpRecord, 9, 0, 1, 2);
    fields->addWidget(ChkEnabled, 9, 2, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(LblProblem);
    m_previewLabel = BuddyLabel(u"&Programmes the rule takes:"_s, LstPreview, this);
    layout->addWidget(m_previewLabel);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(LblCount, 1);
    countRow->addWidget(BtnStopPreview);
    layout->addLayout(countRow);
    layout->addWidget(LstPreview, 1);
    layout->addWidget(m_buttons);

    QWidget* order[] = {TxtName,
                        TxtTitle,
                        CmbMatch,
                        CmbWhere,
                        LstChannels,
                        TxtChannels,
                        ChkDays[0],
                        ChkDays[1],
                        ChkDays[2],
                        ChkDays[3],
                        ChkDays[4],
                        ChkDays[5],
                        ChkDays[6],
                        TxtFrom,
                        TxtTo,
                        ChkNewOnly,
                        GrpRecord->BtnRecYes,
                        GrpRecord->BtnRecNo,
                        GrpRecord->BtnRecNeutral,
                        ChkEnabled,
                        BtnStopPreview,
                        LstPreview,
                        BtnOK,
                        BtnCancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void TDlgRuleEdit::ConnectControls() {
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(PreviewDelayMs);
    m_search = new RuleSearch(this);
    connect(m_delay, &QTimer::timeout, this, &TDlgRuleEdit::StartPreview);
    connect(m_search, &RuleSearch::Finished, this, &TDlgRuleEdit::PreviewFinished);
    connect(BtnStopPreview, &QPushButton::clicked, m_search, &RuleSearch::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Problem().isEmpty()) {
            accept();
        }
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit* field : {TxtName, TxtTitle, TxtChannels, TxtFrom, TxtTo}) {
        connect(field, &QLineEdit::textChanged, this, &TDlgRuleEdit::FieldChange);
    }
    for (QComboBox* box : {CmbMatch, CmbWhere}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TDlgRuleEdit::FieldChange);
    }
    for (QCheckBox* box : ChkDays) {
        connect(box, &QCheckBox::toggled, this, &TDlgRuleEdit::FieldChange);
    }
    connect(ChkNewOnly, &QCheckBox::toggled, this, &TDlgRuleEdit::FieldChange);
    connect(TxtChannels, &QLineEdit::textChanged, this, &TDlgRuleEdit::ChannelsTyped);
    connect(LstChannels, &QListWidget::itemChanged, this, &TDlgRuleEdit::ChannelChecked);
}

void TDlgRuleEdit::FillChannels() {
    for (const GuideChannel& channel : m_guide->Channels) {
        auto* item = new QListWidgetItem(GuideChannelName(channel), LstChannels);
        const QString id = QString::fromStdString(channel.Id);
        item->setData(Qt::UserRole, id);
        item->setToolTip(id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A few rows high; the list scrolls for a guide of many channels.
    LstChannels->setMaximumHeight(LstChannels->fontMetrics().height() * 7);
}

void TDlgRuleEdit::ChannelsTyped() {
    if (m_guide == nullptr) {
        return;
    }
    const QStringList ids = RuleChannelIds(TxtChannels->text());
    QStringList missing = ids;
    const QSignalBlocker block(LstChannels);
    for (int row = 0; row < LstChannels->count(); ++row) {
        QListWidgetItem* item = LstChannels->item(row);
        const QString id = item->data(Qt::UserRole).toString();
        item->setCheckState(ids.contains(id, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
        missing.removeIf([&id](const QString& typed) { return typed.compare(id, Qt::CaseInsensitive) == 0; });
    }
    // Not a fault: the channel may be in the next guide; but a mistyped id would take nothing unsaid.
    LblChannelsMissing->setText(u"Not in the open guide: "_s + missing.join(u", "_s));
    LblChannelsMissing->setVisible(!missing.isEmpty());
}

void TDlgRuleEdit::ChannelChecked(QListWidgetItem* item) {
    const QString id = item->data(Qt::UserRole).toString();
    QStringList ids = RuleChannelIds(TxtChannels->text());
    ids.removeIf([&id](const QString& typed) { return typed.compare(id, Qt::CaseInsensitive) == 0; });
    if (item->checkState() == Qt::Checked) {
        ids.append(id);
    }
    TxtChannels->setText(ids.join(u", "_s));
}

TDlgRuleEdit::~TDlgRuleEdit() {
    // The search reads the guide and the rule's texts; it ends before they may go.
    m_search->Stop();
}

void TDlgRuleEdit::SetRule(const WatchRule& rule, const QStringList& otherNames) {
    m_rule = rule;
    m_otherNames = otherNames;
    TxtName->setText(rule.Name);
    TxtTitle->setText(rule.Title);
    CmbMatch->setCurrentIndex(static_cast<int>(rule.Match));
    CmbWhere->setCurrentIndex(rule.Where == RuleWhere::All ? 1 : 0);
    TxtChannels->setText(rule.Channels.join(u", "_s));
    for (int day = 0; day < RuleWeekDays; ++day) {
        ChkDays[day]->setChecked((rule.Days & (1u << day)) != 0);
    }
    TxtFrom->setText(rule.From);
    TxtTo->setText(rule.To);
    ChkNewOnly->setChecked(rule.NewOnly);
    GrpRecord->SetMark(rule.Mark);
    ChkEnabled->setChecked(rule.Enabled);
    FieldChange();
    // A value of the file that the fields cannot show is named until the user changes the fields.
    if (const QString problem = WatchRuleProblem(rule, FieldLabel); !rule.UnreadValues.empty()) {
        LblProblem->setText(problem + u"; saving the rule replaces it"_s);
    }
}

WatchRule TDlgRuleEdit::Rule() const {
    WatchRule rule = m_rule;
    rule.UnreadValues.clear();
    rule.Name = TxtName->text().trimmed();
    rule.Match = static_cast<RuleMatch>(CmbMatch->currentIndex());
    rule.Title = TxtTitle->text();
    // Blanks at the end of a text mean nothing but to a regular expression.
    if (rule.Match != RuleMatch::Regex) {
        while (!rule.Title.isEmpty() && rule.Title.back().isSpace()) {
            rule.Title.chop(1);
        }
    }
    rule.Where = CmbWhere->currentIndex() == 1 ? RuleWhere::All : RuleWhere::Title;
    rule.Channels = RuleChannelIds(TxtChannels->text());
    rule.Days = 0;
    for (int day = 0; day < RuleWeekDays; ++day) {
        if (ChkDays[day]->isChecked()) {
            rule.Days = static_cast<std::uint8_t>(rule.Days | (1u << day));
        }
    }
    rule.From = TypedTime(*TxtFrom);
    rule.To = TypedTime(*TxtTo);
    rule.NewOnly = ChkNewOnly->isChecked();
    rule.Mark = GrpRecord->Mark();
    rule.Enabled = ChkEnabled->isChecked();
    return rule;
}

QString TDlgRuleEdit::Problem() const {
    const WatchRule rule = Rule();
    if (const QString problem = RuleNameProblem(rule.Name); !problem.isEmpty()) {
        return problem;
    }
    if (m_otherNames.contains(rule.Name, Qt::CaseInsensitive)) {
        return u"There is a rule named '"_s + rule.Name + u"' already"_s;
    }
    return WatchRuleProblem(rule, FieldLabel);
}

void TDlgRuleEdit::FieldChange() {
    const QString problem = Problem();
    LblProblem->setText(problem);
    // A screen reader reads the problem with the field being edited, which caused it.
    for (QWidget* field :
         std::initializer_list<QWidget*>{TxtName, TxtTitle, CmbMatch, CmbWhere, TxtFrom, TxtTo})
        field->setAccessibleDescription(field->hasFocus() ? problem : QString());
    BtnOK->setEnabled(problem.isEmpty());
    if (m_preview == nullptr) {
        return;
    }
    // The search of the fields as they were is worth nothing now.
    m_search->Stop();
    ShowSearching(false);
    m_previewDone = false;
    m_preview->Clear();
    LblCount->setText(problem.isEmpty() ? u"Searching the guide..."_s : QString());
    if (problem.isEmpty()) {
        m_delay->start();
    } else {
        m_delay->stop();
    }
}

void TDlgRuleEdit::StartPreview() {
    WatchRule rule = Rule();
    rule.Enabled = true; // what it would take when enabled
    m_search->Start(*m_guide, {rule});
    ShowSearching(true);
}

void TDlgRuleEdit::ShowSearching(bool searching) {
    BtnStopPreview->setVisible(searching);
    if (searching) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void TDlgRuleEdit::PreviewFinished() {
    ShowSearching(false);
    const std::shared_ptr<RuleSearchOutcome> found = m_search->TakeOutcome();
    if (found->Cancelled) {
        LblCount->setText(u"Search cancelled"_s);
        return;
    }
    if (!found->Error.isEmpty()) {
        LblCount->clear();
        LblProblem->setText(found->Error);
        return;
    }
    std::vector<int> taken;
    for (std::size_t i = 0; i < found->Found.Takers.size(); ++i) {
        if (found->Found.Takers[i] >= 0) {
            taken.push_back(static_cast<int>(i));
        }
    }
    m_preview->Append(taken);
    m_preview->SortByStart();
    const int count = m_preview->rowCount();
    QString text = QString::number(count) + (count == 1 ? u" programme"_s : u" programmes"_s);
    for (const QString& gaveUp : RuleGiveUpMessages(found->Rules, found->Found.GaveUp)) {
        text += u"; "_s + gaveUp;
    }
    LblCount->setText(text);
    m_previewDone = true;
}

void TDlgRuleEdit::keyPressEvent(QKeyEvent* event) {
    // Esc first cancels the search under way, then closes the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_search->IsRunning()) {
        m_search->Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TDlgRuleEdit::PreviewSearching() const {
    return m_search->IsRunning();
}

bool TDlgRuleEdit::PreviewDone() const {
    return m_previewDone;
}

int TDlgRuleEdit::PreviewCount() const {
    return m_preview != nullptr ? m_preview->rowCount() : 0;
}
