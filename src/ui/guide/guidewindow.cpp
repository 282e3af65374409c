// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidewindow.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <functional>

#include "exchange/guideimport.h"
#include "exchange/guidestanding.h"
#include "exchange/guidetime.h"
#include "platform/errorreport.h"
#include "platform/messagebox.h"
#include "platform/radiogroupfocus.h"
#include "ui/session/edithistory.h"
#include "ui/guide/guiderules.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"

// What the worker thread reads into; the window takes it over when the thread has ended.
struct TDlgGuide::Reading {
    std::string Path;
    std::string Language;
    std::atomic<bool> Cancel{false};
    std::atomic<int> Permille{0};
    Guide Result;
    std::vector<std::int32_t> Days;
    std::vector<QString> Titles;
    QString Error;
    bool Cancelled = false;
};

namespace {

enum GuideColumn {
    DateColumn,
    TimeColumn,
    ChannelColumn,
    TitleColumn,
    SubTitleColumn,
    RuleColumn,
    ListColumn,
    ColumnCount
};

} // namespace

// The programmes the choices let through, one row each: date, start-end, channel, title, sub-title,
// the watch rule that takes it, and whether the list has it already ("in list") or it would clash with
// a recording ("clash"), which a screen reader reads as the row's description.
class GuideProgrammeModel final : public QAbstractTableModel {
public:
    GuideProgrammeModel(const Guide& guide, const std::vector<QString>& channelNames,
                        const std::vector<QString>& titles, GuideStandings& standings, QObject* parent)
        : QAbstractTableModel(parent), m_guide(guide), m_channelNames(channelNames), m_titles(titles),
          m_standings(standings) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::AccessibleDescriptionRole ||
            (role == Qt::ToolTipRole && index.column() == ListColumn)) {
            return StandingText(Programme(index.row()));
        }
        if (role == Qt::ForegroundRole && index.column() == ListColumn &&
            !m_standings.Of(Programme(index.row())).Clash.isEmpty()) {
            return m_clashColour;
        }
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
            return {};
        }
        // A tooltip reads text that looks like markup as markup: the guide's text goes escaped.
        const QString text = Text(index);
        return role == Qt::ToolTipRole ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
    }

    QString Text(const QModelIndex& index) const {
        const GuideProgramme& programme =
            m_guide.Programmes[static_cast<std::size_t>(Programme(index.row()))];
        switch (index.column()) {
        case DateColumn: {
            QString date;
            QString time;
            return LocalDateAndTime(programme.Start, date, time) ? date : QString();
        }
        case TimeColumn: {
            QString date;
            QString from;
            QString to;
            LocalDateAndTime(programme.Start, date, from);
            if (programme.HasStop) {
                LocalDateAndTime(programme.Stop, date, to);
            }
            return from + QLatin1Char('-') + to;
        }
        case ChannelColumn:
            return programme.Channel >= 0 ? m_channelNames[static_cast<std::size_t>(programme.Channel)]
                                          : QString();
        case TitleColumn:
            return m_titles[static_cast<std::size_t>(Programme(index.row()))];
        case RuleColumn:
            return m_ruleName ? m_ruleName(Programme(index.row())) : QString();
        case SubTitleColumn:
            return CleanGuideText(programme.SubTitle);
        default: {
            const ProgrammeStanding& standing = m_standings.Of(Programme(index.row()));
            return standing.InList             ? QStringLiteral("in list")
                   : !standing.Clash.isEmpty() ? QStringLiteral("clash")
                                               : QString();
        }
        }
    }

    // "Already in the list", or what the programme would clash with as a recording; empty for neither.
    QString StandingText(int programme) const {
        const ProgrammeStanding& standing = m_standings.Of(programme);
        return standing.InList ? QStringLiteral("Already in the list") : standing.Clash;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static const char* const Headers[] = {"Date",      "Time", "Channel", "Title",
                                              "Sub-title", "Rule", "List"};
        return QString::fromLatin1(Headers[section]);
    }

    void SetRows(std::vector<int> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int Programme(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The standings were worked out anew (the list changed).
    void StandingsChanged(const QColor& clashColour) {
        m_clashColour = clashColour;
        if (!m_rows.empty()) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        }
    }
    // The name of the watch rule that takes a programme, shown in its column.
    void SetRuleNames(std::function<QString(int programme)> ruleName) { m_ruleName = std::move(ruleName); }
    void RuleNamesChanged() {
        if (!m_rows.empty()) {
            emit dataChanged(index(0, RuleColumn), index(rowCount() - 1, RuleColumn));
        }
    }

private:
    const Guide& m_guide;
    const std::vector<QString>& m_channelNames;
    const std::vector<QString>& m_titles;
    GuideStandings& m_standings;
    std::vector<int> m_rows;
    QColor m_clashColour;
    std::function<QString(int)> m_ruleName;
};

namespace {

QLabel* BuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TDlgGuide::TDlgGuide(ListSession& host, const OverlapWatch& overlaps, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_overlaps(overlaps),
      m_standings(std::make_unique<GuideStandings>(m_guide)) {
    setObjectName(QStringLiteral("ZORVguid"));
    setWindowTitle(QStringLiteral("Zorv: Guide"));
    resize(900, 600);

    // The guide's name and the reader's messages (which quote the guide) as they stand, never markup.
    LblFile = new QLabel(this);
    LblFile->setTextFormat(Qt::PlainText);
    LblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 1000);
    ProgressBar->setTextVisible(false);
    ProgressBar->setAccessibleName(QStringLiteral("Reading the guide"));
    ProgressBar->hide();
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->hide();

    LstChannels = new QListWidget(this);
    LstDays = new QListWidget(this);
    TxtFilter = new QLineEdit(this);
    TxtFilter->setClearButtonEnabled(true);
    LstProgrammes = new QTableView(this);
    LstProgrammes->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstProgrammes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstProgrammes->setTabKeyNavigation(false);
    LstProgrammes->setWordWrap(false);
    LstProgrammes->verticalHeader()->hide();
    LstProgrammes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LstProgrammes->verticalHeader()->setDefaultSectionSize(LstProgrammes->fontMetrics().height() + 6);
    // The sub-title takes the room left, so that the list column stays in sight at the right.
    LstProgrammes->horizontalHeader()->setStretchLastSection(false);
    TxtDesc = new QPlainTextEdit(this);
    TxtDesc->setReadOnly(true);
    TxtDesc->setTabChangesFocus(true);
    TxtDesc->setMaximumHeight(110);

    auto* grpRecord = new QGroupBox(QStringLiteral("Record"), this);
    BtnRecYes = new QRadioButton(QStringLiteral("Yes"), grpRecord);
    BtnRecNo = new QRadioButton(QStringLiteral("No"), grpRecord);
    BtnRecNeutral = new QRadioButton(QStringLiteral("Neutral"), grpRecord);
    TabToCheckedChoice({BtnRecYes, BtnRecNo, BtnRecNeutral});
    BtnRecNeutral->setChecked(true);
    auto* recordLayout = new QHBoxLayout(grpRecord);
    recordLayout->addWidget(BtnRecYes);
    recordLayout->addWidget(BtnRecNo);
    recordLayout->addWidget(BtnRecNeutral);
    BtnAdd = new QPushButton(QStringLiteral("&Add to list"), this);
    BtnNewRule = new QPushButton(QStringLiteral("Ne&w rule from programme"), this);
    BtnApplyRules = new QPushButton(QStringLiteral("Apply r&ules"), this);
    BtnRules = new QPushButton(QStringLiteral("&Rules..."), this);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    LblStatus = new QLabel(this);
    // It shows names and messages from the guide and the rules file.
    LblStatus->setTextFormat(Qt::PlainText);
    // A long path or message is cut at the window's edge rather than widening the window.
    for (QLabel* label : {LblFile, LblStatus}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    LblStatus->setFrameShape(QFrame::StyledPanel);
    LblStatus->setFrameShadow(QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Guide:"), this));
    top->addWidget(LblFile, 1);
    top->addWidget(ProgressBar, 1);
    top->addWidget(BtnCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(BuddyLabel("&Channels:", LstChannels, this));
    left->addWidget(LstChannels, 2);
    left->addWidget(BuddyLabel("&Days:", LstDays, this));
    left->addWidget(LstDays, 1);
    auto* right = new QVBoxLayout;
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(BuddyLabel("&Title contains:", TxtFilter, this));
    filterRow->addWidget(TxtFilter, 1);
    right->addLayout(filterRow);
    right->addWidget(BuddyLabel("&Programmes:", LstProgrammes, this));
    right->addWidget(LstProgrammes, 1);
    right->addWidget(BuddyLabel("D&escription:", TxtDesc, this));
    right->addWidget(TxtDesc);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(grpRecord);
    bottom->addStretch(1);
    bottom->addWidget(BtnAdd);
    bottom->addWidget(BtnNewRule);
    bottom->addWidget(BtnApplyRules);
    bottom->addWidget(BtnRules);
    bottom->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addWidget(LblStatus);

    setTabOrder(BtnCancel, LstChannels);
    setTabOrder(LstChannels, LstDays);
    setTabOrder(LstDays, TxtFilter);
    setTabOrder(TxtFilter, LstProgrammes);
    setTabOrder(LstProgrammes, TxtDesc);
    setTabOrder(TxtDesc, BtnRecYes);
    setTabOrder(BtnRecYes, BtnRecNo);
    setTabOrder(BtnRecNo, BtnRecNeutral);
    setTabOrder(BtnRecNeutral, BtnAdd);
    setTabOrder(BtnAdd, BtnNewRule);
    setTabOrder(BtnNewRule, BtnApplyRules);
    setTabOrder(BtnApplyRules, BtnRules);
    setTabOrder(BtnRules, BtnClose);

    DlgFileGuide = new QFileDialog(this, QStringLiteral("Import guide"));
    DlgFileGuide->setAcceptMode(QFileDialog::AcceptOpen);
    DlgFileGuide->setFileMode(QFileDialog::ExistingFile);
    DlgFileGuide->setNameFilters(
        {QStringLiteral("XMLTV guide (*.xml *.xmltv *.xml.gz)"), QStringLiteral("All files (*)")});
    DlgFileGuide->setOption(QFileDialog::DontUseNativeDialog);
    // GUIDE.XML from another system shows as well as guide.xml.
    DlgFileGuide->setFilter(DlgFileGuide->filter() & ~QDir::CaseSensitive);

    // Undo and Redo of the main window work here too, so that an addition is taken back where it was made.
    addAction(m_host.History().UndoAction);
    addAction(m_host.History().RedoAction);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &TDlgGuide::ShowProgress);
    connect(BtnCancel, &QPushButton::clicked, this, &TDlgGuide::BtnCancelClick);
    // A failure to add (the list cannot take more lines) goes to the general error report.
    connect(BtnAdd, &QPushButton::clicked, this, &TDlgGuide::AddChosen);
    connect(BtnNewRule, &QPushButton::clicked, this, &TDlgGuide::BtnNewRuleClick);
    connect(BtnApplyRules, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { BtnApplyRulesClick(); }); });
    connect(BtnRules, &QPushButton::clicked, this, &TDlgGuide::BtnRulesClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(LstChannels, &QListWidget::currentRowChanged, this, &TDlgGuide::ChoiceChange);
    connect(LstDays, &QListWidget::currentRowChanged, this, &TDlgGuide::ChoiceChange);
    connect(TxtFilter, &QLineEdit::textChanged, this, &TDlgGuide::ChoiceChange);
    m_model = new GuideProgrammeModel(m_guide, m_channelNames, m_titles, *m_standings, this);
    m_rules = std::make_unique<GuideRules>(m_host, m_guide);
    m_model->SetRuleNames([this](int programme) { return m_rules->RuleNameOf(programme); });
    LstProgrammes->setModel(m_model);
    RulesChanged();
    LstProgrammes->horizontalHeader()->setSectionResizeMode(SubTitleColumn, QHeaderView::Stretch);
    LstProgrammes->horizontalHeader()->setSectionResizeMode(ListColumn, QHeaderView::ResizeToContents);
    // Enter or a double click on a programme adds the chosen ones, as "Add to list".
    LstProgrammes->installEventFilter(this);
    connect(LstProgrammes, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            AddChosen();
        }
    });
    connect(LstProgrammes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgGuide::ShowStatus);

    // The list changes (an edit in the main window, an undo, an addition from here): the programmes'
    // standings once it is done.
    m_listChanged = new QTimer(this);
    m_listChanged->setSingleShot(true);
    m_listChanged->setInterval(0);
    connect(m_listChanged, &QTimer::timeout, this, &TDlgGuide::HoldAgainstList);
    const QAbstractItemModel* list = &m_host.Model();
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(list, changed, m_listChanged, qOverload<>(&QTimer::start));
    }
    connect(list, &QAbstractItemModel::modelReset, m_listChanged, qOverload<>(&QTimer::start));
    connect(list, &QAbstractItemModel::dataChanged, m_listChanged, qOverload<>(&QTimer::start));
    connect(LstProgrammes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgGuide::ProgrammeChange);
    connect(LstProgrammes->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDlgGuide::ProgrammeChange);
    FillChoices();
}

TDlgGuide::~TDlgGuide() {
    StopReading();
}

bool TDlgGuide::IsReading() const {
    return m_thread != nullptr;
}

void TDlgGuide::ChooseAndRead() {
    // An open window comes to the front; a closed one opens only when a guide is chosen.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    if (DlgFileGuide->exec() != QDialog::Accepted || DlgFileGuide->selectedFiles().isEmpty()) {
        return;
    }
    ReadGuide(DlgFileGuide->selectedFiles().first());
    raise();
    activateWindow();
}

void TDlgGuide::ShowCentredOnHost() {
    if (isVisible()) {
        return;
    }
    // Over the main window, as its dialogs are, and on its screen; at the size the window will have.
    layout()->activate();
    const QWidget& host = m_host.Window();
    QRect frame = frameGeometry();
    frame.moveCenter(host.frameGeometry().center());
    if (const QScreen* screen = host.screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(
            std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
        frame.moveTop(
            std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
    move(frame.topLeft());
    show();
}

void TDlgGuide::ClearGuide() {
    m_standings->Forget();
    m_model->SetRows({});
    m_guide = Guide();
    m_days.clear();
    m_titles.clear();
    m_guideSummary.clear();
    LblFile->clear();
    FillChoices();
}

void TDlgGuide::ReadGuide(const QString& path) {
    StopReading();
    ShowCentredOnHost();
    ClearGuide();
    auto reading = std::make_shared<Reading>();
    reading->Path = QFile::encodeName(path).toStdString();
    reading->Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    m_reading = reading;
    m_thread = QThread::create([reading] {
        GuideReadOptions options;
        options.Language = reading->Language;
        options.Progress = [&reading](std::uint64_t done, std::uint64_t total) {
            reading->Permille =
                total > 0 ? static_cast<int>(std::min<std::uint64_t>(done * 1000 / total, 1000)) : 0;
            return !reading->Cancel;
        };
        try {
            if (!ReadGuideFile(reading->Path, options, reading->Result)) {
                reading->Cancelled = true;
                return;
            }
            reading->Days.reserve(reading->Result.Programmes.size());
            reading->Titles.reserve(reading->Result.Programmes.size());
            for (const GuideProgramme& programme : reading->Result.Programmes) {
                reading->Days.push_back(
                    programme.HasStart ? static_cast<std::int32_t>(LocalJulianDay(programme.Start)) : 0);
                reading->Titles.push_back(CleanGuideText(programme.Title));
            }
        } catch (const std::exception& failure) {
            reading->Error = QString::fromUtf8(failure.what());
        }
    });
    connect(m_thread, &QThread::finished, this, &TDlgGuide::ReadingFinished);
    LblStatus->setText(QStringLiteral("Reading ") + path + QStringLiteral("..."));
    ProgressBar->setValue(0);
    ProgressBar->show();
    BtnCancel->show();
    m_progressTimer->start();
    m_thread->start();
    UpdateButtons();
}

void TDlgGuide::ShowProgress() {
    if (m_reading) {
        ProgressBar->setValue(m_reading->Permille);
    }
}

void TDlgGuide::BtnCancelClick() {
    if (m_reading) {
        m_reading->Cancel = true;
    }
}

void TDlgGuide::StopReading() {
    if (m_thread == nullptr) {
        return;
    }
    m_reading->Cancel = true;
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_reading.reset();
    m_progressTimer->stop();
    ProgressBar->hide();
    BtnCancel->hide();
}

void TDlgGuide::ReadingFinished() {
    if (m_thread == nullptr || sender() != m_thread) {
        return;
    }
    m_thread->deleteLater();
    m_thread = nullptr;
    m_progressTimer->stop();
    ProgressBar->hide();
    BtnCancel->hide();
    const std::shared_ptr<Reading> reading = std::move(m_reading);
    if (reading->Cancelled) {
        LblStatus->setText(QStringLiteral("Reading cancelled"));
    } else if (!reading->Error.isEmpty()) {
        LblStatus->setText(reading->Error);
        ShowErrorBox(this, reading->Error);
    } else {
        m_model->SetRows({});
        m_guide = std::move(reading->Result);
        m_days = std::move(reading->Days);
        m_titles = std::move(reading->Titles);
        LblFile->setText(QFile::decodeName(QByteArray::fromStdString(reading->Path)));
        RulesChanged();
        const std::size_t count = m_guide.Programmes.size();
        m_guideSummary =
            QString::number(count) +
            (count == 1 ? QStringLiteral(" programme, ") : QStringLiteral(" programmes, ")) +
            QString::number(m_guide.Channels.size()) +
            (m_guide.Channels.size() == 1 ? QStringLiteral(" channel") : QStringLiteral(" channels"));
        HoldAgainstList();
        FillChoices();
        ShowStatus();
    }
    UpdateButtons();
    emit ReadingDone();
}

void TDlgGuide::FillChoices() {
    m_channelNames.clear();
    for (const GuideChannel& channel : m_guide.Channels) {
        m_channelNames.push_back(GuideChannelName(channel));
    }
    m_dayList.clear();
    for (std::size_t i = 0; i < m_guide.Programmes.size(); ++i) {
        if (m_guide.Programmes[i].HasStart) {
            m_dayList.push_back(m_days[i]);
        }
    }
    std::sort(m_dayList.begin(), m_dayList.end());
    m_dayList.erase(std::unique(m_dayList.begin(), m_dayList.end()), m_dayList.end());

    const QSignalBlocker blockChannels(LstChannels);
    const QSignalBlocker blockDays(LstDays);
    LstChannels->clear();
    LstChannels->addItem(QStringLiteral("All channels"));
    for (const QString& name : m_channelNames) {
        LstChannels->addItem(name);
    }
    LstDays->clear();
    LstDays->addItem(QStringLiteral("All days"));
    const QLocale locale;
    int firstDay = 0;
    const std::int64_t today = QDate::currentDate().toJulianDay();
    for (std::size_t i = 0; i < m_dayList.size(); ++i) {
        const QDate date = QDate::fromJulianDay(m_dayList[i]);
        LstDays->addItem(date.toString(QStringLiteral("yyyy-MM-dd ")) +
                         locale.dayName(date.dayOfWeek(), QLocale::ShortFormat));
        if (firstDay == 0 && m_dayList[i] >= today) {
            firstDay = static_cast<int>(i) + 1;
        }
    }
    LstChannels->setCurrentRow(0);
    // The first day from today on; the first day of the guide when it lies all in the past.
    LstDays->setCurrentRow(m_dayList.empty() ? 0 : std::max(firstDay, 1));
    // These are the choices a filter in use sets aside now.
    m_filtering = false;
    LstChannels->setEnabled(true);
    LstDays->setEnabled(true);
    ChoiceChange();
}

void TDlgGuide::ChoiceChange() {
    if (m_model == nullptr) {
        return;
    }
    const QString filter = TxtFilter->text().trimmed();
    FollowFilter(!filter.isEmpty());
    const int channel = LstChannels->currentRow() - 1; // -1: all channels
    const int dayRow = LstDays->currentRow() - 1;      // -1: all days
    const std::int32_t day = dayRow >= 0 && dayRow < static_cast<int>(m_dayList.size())
                                 ? m_dayList[static_cast<std::size_t>(dayRow)]
                                 : 0;
    std::vector<int> rows;
    for (std::size_t i = 0; i < m_guide.Programmes.size(); ++i) {
        const GuideProgramme& programme = m_guide.Programmes[i];
        if (!programme.HasStart) {
            continue;
        }
        if (!filter.isEmpty()) {
            // The filter looks across all channels and days.
            if (!m_titles[i].contains(filter, Qt::CaseInsensitive)) {
                continue;
            }
        } else if ((channel >= 0 && programme.Channel != channel) || (dayRow >= 0 && m_days[i] != day)) {
            continue;
        }
        rows.push_back(static_cast<int>(i));
    }
    const auto& programmes = m_guide.Programmes;
    std::stable_sort(rows.begin(), rows.end(), [&programmes](int a, int b) {
        const GuideProgramme& pa = programmes[static_cast<std::size_t>(a)];
        const GuideProgramme& pb = programmes[static_cast<std::size_t>(b)];
        return pa.Start != pb.Start ? pa.Start < pb.Start : pa.Channel < pb.Channel;
    });
    m_model->SetRows(std::move(rows));
    // The first programme is chosen, so that Add to list works at once for a single one.
    if (m_model->rowCount() > 0) {
        LstProgrammes->selectionModel()->setCurrentIndex(
            m_model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    for (const int column : {DateColumn, TimeColumn, ChannelColumn}) {
        LstProgrammes->resizeColumnToContents(column);
    }
    LstProgrammes->setColumnWidth(TitleColumn, std::max(LstProgrammes->columnWidth(TitleColumn),
                                                        LstProgrammes->viewport()->width() / 3));
    ProgrammeChange();
    ShowStatus();
}

void TDlgGuide::FollowFilter(bool filtering) {
    if (filtering == m_filtering) {
        return;
    }
    m_filtering = filtering;
    const QSignalBlocker blockChannels(LstChannels);
    const QSignalBlocker blockDays(LstDays);
    if (filtering) {
        m_channelBeforeFilter = LstChannels->currentRow();
        m_dayBeforeFilter = LstDays->currentRow();
        LstChannels->setCurrentRow(0);
        LstDays->setCurrentRow(0);
    } else {
        LstChannels->setCurrentRow(m_channelBeforeFilter);
        LstDays->setCurrentRow(m_dayBeforeFilter);
    }
    LstChannels->setEnabled(!filtering);
    LstDays->setEnabled(!filtering);
}

void TDlgGuide::ShowStatus() {
    if (m_thread != nullptr) {
        return; // "Reading ..." stays
    }
    if (!m_filtering) {
        LblStatus->setText(m_guideSummary);
        return;
    }
    const int matching = m_model->rowCount();
    const auto chosen = LstProgrammes->selectionModel()->selectedRows().size();
    LblStatus->setText(
        QString::number(matching) +
        (matching == 1 ? QStringLiteral(" programme matches, ") : QStringLiteral(" programmes match, ")) +
        QString::number(chosen) + QStringLiteral(" chosen"));
}

void TDlgGuide::HoldAgainstList() {
    m_standings->Against(m_host.Channels(), m_host.Entries(),
                         [this](ShortText line) { return m_overlaps.DialogText(line, -1); });
    m_model->StandingsChanged(OverlapColor(LstProgrammes->palette()));
}

void TDlgGuide::ProgrammeChange() {
    const QModelIndex current = LstProgrammes->currentIndex();
    if (m_model == nullptr || !current.isValid()) {
        TxtDesc->clear();
    } else {
        const GuideProgramme& programme =
            m_guide.Programmes[static_cast<std::size_t>(m_model->Programme(current.row()))];
        TxtDesc->setPlainText(
            QString::fromUtf8(programme.Desc.data(), static_cast<qsizetype>(programme.Desc.size()))
                .trimmed());
    }
    UpdateButtons();
}

void TDlgGuide::UpdateButtons() {
    BtnAdd->setEnabled(m_thread == nullptr && m_model != nullptr &&
                       LstProgrammes->selectionModel() != nullptr &&
                       LstProgrammes->selectionModel()->hasSelection());
    // The rules dialog's preview searches the guide, which a reading replaces.
    BtnNewRule->setEnabled(m_thread == nullptr && LstProgrammes->currentIndex().isValid());
    BtnApplyRules->setEnabled(m_thread == nullptr && !m_guide.Programmes.empty());
    BtnRules->setEnabled(m_thread == nullptr);
}

void TDlgGuide::RulesChanged() {
    if (m_rules != nullptr) {
        m_rules->Reload();
        ShowRuleNames();
    }
}

void TDlgGuide::ShowRuleNames() {
    // The column of the rules' names is there only while the list has rules to apply.
    LstProgrammes->setColumnHidden(RuleColumn, !m_rules->HasEnabledRules());
    m_model->RuleNamesChanged();
}

void TDlgGuide::BtnRulesClick() {
    m_rules->Edit(this);
    RulesChanged();
}

void TDlgGuide::BtnNewRuleClick() {
    const QModelIndex current = LstProgrammes->currentIndex();
    if (!current.isValid() || !BtnNewRule->isEnabled()) {
        return;
    }
    const char mark = BtnRecYes->isChecked() ? '+' : BtnRecNo->isChecked() ? '-' : '?';
    m_rules->NewRuleFrom(this, m_model->Programme(current.row()), mark);
    RulesChanged();
}

void TDlgGuide::BtnApplyRulesClick() {
    if (!BtnApplyRules->isEnabled()) {
        return;
    }
    LblStatus->setText(m_rules->Apply());
    ShowRuleNames();
}

void TDlgGuide::changeEvent(QEvent* event) {
    // Back from another window, which may have changed the rules or opened another list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RulesChanged();
    }
    QWidget::changeEvent(event);
}

void TDlgGuide::AddChosen() {
    // A failure to add (the list cannot take more lines) goes to the general error report.
    RunGuarded(this, [this] { BtnAddClick(); });
}

void TDlgGuide::BtnAddClick() {
    if (m_model == nullptr || !BtnAdd->isEnabled()) {
        return;
    }
    std::vector<int> chosen;
    for (const QModelIndex& row : LstProgrammes->selectionModel()->selectedRows()) {
        chosen.push_back(m_model->Programme(row.row()));
    }
    std::sort(chosen.begin(), chosen.end());
    const char mark = BtnRecYes->isChecked() ? '+' : BtnRecNo->isChecked() ? '-' : '?';
    const GuideImport import = PlanGuideImport(m_guide, chosen, m_host.Channels(), m_host.Entries(), mark);
    m_host.AddImportedEntries(import.Lines, import.NewChannelLines, QStringLiteral("Import from guide"));
    QString status =
        QString::number(import.Added) +
        (import.Added == 1 ? QStringLiteral(" entry added, ") : QStringLiteral(" entries added, ")) +
        QString::number(import.AlreadyInList) + QStringLiteral(" already in the list");
    if (import.Skipped > 0) {
        status += QStringLiteral(", ") + QString::number(import.Skipped) + QStringLiteral(" skipped");
    }
    LblStatus->setText(status);
}

bool TDlgGuide::event(QEvent* event) {
    // Coming back from the main window, where the list may have been edited.
    if (event->type() == QEvent::WindowActivate && !m_guide.Programmes.empty()) {
        m_listChanged->start();
    }
    return QWidget::event(event);
}

bool TDlgGuide::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstProgrammes && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            AddChosen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDlgGuide::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
