// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidewindow.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/settingsfile.h"
#include "exchange/guideimport.h"
#include "exchange/guidestanding.h"
#include "exchange/programmefilter.h"
#include "platform/buddylabel.h"
#include "platform/buttonnames.h"
#include "platform/errorreport.h"
#include "platform/filedialogcompletion.h"
#include "platform/filetypesbyname.h"
#include "platform/messagebox.h"
#include "platform/statusaccessible.h"
#include "platform/windowrole.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/guide/channellogos.h"
#include "ui/guide/guidecolumns.h"
#include "ui/guide/guidegridsource.h"
#include "ui/guide/guidereading.h"
#include "ui/guide/guiderules.h"
#include "ui/guide/guideupdatepanel.h"
#include "ui/guide/programmegrid.h"
#include "ui/guide/programmemodel.h"
#include "ui/guide/rulesearch.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"
#include "ui/session/settings.h"

TDlgGuide::TDlgGuide(ListSession& host, const OverlapWatch& overlaps, const SettingsFile& settings,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_overlaps(overlaps),
      m_gridOptions(settings.ReadGuideGrid()), m_standings(std::make_unique<GuideStandings>(m_guide)) {
    setObjectName(QStringLiteral("ZORVguid"));
    setWindowTitle(QStringLiteral("Zorv: Guide"));
    SetWindowRole(*this, QAccessible::Window);
    resize(900, 600);
    MakeControls();
    LayOutControls();
    ConnectControls();
    RulesChanged();
    FillChoices();
    ShowGrid(m_gridOptions.Grid);
}

void TDlgGuide::MakeControls() {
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
    NameClearButton(*TxtFilter, QStringLiteral("Clear the filter"));
    ChkInDescriptions = new QCheckBox(QStringLiteral("in titles and de&scriptions"), this);
    LstProgrammes = new QTableView(this);
    LstProgrammes->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstProgrammes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstProgrammes->setTabKeyNavigation(false);
    LstProgrammes->setWordWrap(false);
    LstProgrammes->verticalHeader()->hide();
    LstProgrammes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LstProgrammes->verticalHeader()->setDefaultSectionSize(LstProgrammes->fontMetrics().height() + 6);
    Grid = new ProgrammeGrid(this);
    Grid->setObjectName(QStringLiteral("ProgrammeGrid"));
    Grid->SetPrimeTime(m_gridOptions.PrimeTime);
    BtnGrid = new QPushButton(QStringLiteral("Grid"), this);
    BtnTable = new QPushButton(QStringLiteral("Table"), this);
    // Ctrl+1 and Ctrl+2 are their keys: Tab goes on from the filter into the programmes as before.
    for (QPushButton* button : {BtnGrid, BtnTable}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    BtnGrid->setToolTip(QStringLiteral("Channels against time (Ctrl+1)"));
    BtnTable->setToolTip(QStringLiteral("A row a programme (Ctrl+2)"));
    TxtGridDesc = new QPlainTextEdit(this);
    TxtGridDesc->setReadOnly(true);
    TxtGridDesc->setTabChangesFocus(true);
    TxtGridDesc->setAccessibleName(QStringLiteral("Programme description"));
    TxtGridDesc->hide();
    Grid->SetDescriptionPanel(TxtGridDesc);
    Grid->setAccessibleName(QStringLiteral("Programmes"));
    TxtDesc = new QPlainTextEdit(this);
    TxtDesc->setReadOnly(true);
    TxtDesc->setTabChangesFocus(true);

    GrpRecord = new RecordMarkGroup(this);
    BtnAdd = new QPushButton(QStringLiteral("&Add to list"), this);
    BtnNewRule = new QPushButton(QStringLiteral("Ne&w rule from programme"), this);
    BtnApplyRules = new QPushButton(QStringLiteral("Apply r&ules"), this);
    BtnRules = new QPushButton(QStringLiteral("&Rules..."), this);
    BtnSources = new QPushButton(QStringLiteral("S&ources..."), this);
    BtnUpdate = new QPushButton(QStringLiteral("Update &guides"), this);
    UpdatePanel = new GuideUpdatePanel(this);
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
    MakeAccessibleStatus(*LblStatus, QStringLiteral("Status"));

    MakeFileDialog();
    m_reading = new GuideReading(this);
    m_applying = new RuleSearch(this);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    // The list changes (an edit in the main window, an undo, an addition from here): the programmes'
    // standings once it is done.
    m_listChanged = new QTimer(this);
    m_listChanged->setSingleShot(true);
    m_listChanged->setInterval(0);

    m_model = new GuideProgrammeModel(m_guide, m_channelNames, m_titles, *m_standings, this);
    m_rules = std::make_unique<GuideRules>(m_host, m_guide);
    m_model->SetRuleNames([this](int programme) { return m_rules->RuleNameOf(programme); });
    m_gridSource =
        std::make_unique<GuideGridSource>(m_guide, m_channelNames, m_titles, *m_standings,
                                          [this](int programme) { return m_rules->RuleNameOf(programme); });
    LstProgrammes->setModel(m_model);
    // The sub-title takes the room left, so that the list column stays in sight at the right.
    m_columns = new GuideColumns(*LstProgrammes, TitleColumn, SubTitleColumn);
}

void TDlgGuide::MakeFileDialog() {
    DlgFileGuide = new QFileDialog(this, QStringLiteral("Import guide"));
    DlgFileGuide->setAcceptMode(QFileDialog::AcceptOpen);
    DlgFileGuide->setFileMode(QFileDialog::ExistingFile);
    DlgFileGuide->setNameFilters(
        {QStringLiteral("XMLTV guide (*.xml *.xmltv *.xml.gz)"), QStringLiteral("All files (*)")});
    DlgFileGuide->setOption(QFileDialog::DontUseNativeDialog);
    TellFileTypesByName(*DlgFileGuide);
    EndCompletionWithDialog(*DlgFileGuide);
    // GUIDE.XML from another system shows as well as guide.xml.
    DlgFileGuide->setFilter(DlgFileGuide->filter() & ~QDir::CaseSensitive);
}

void TDlgGuide::LayOutControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Guide:"), this));
    top->addWidget(LblFile, 1);
    top->addWidget(ProgressBar, 1);
    top->addWidget(BtnCancel);
    top->addWidget(BtnSources);
    top->addWidget(BtnUpdate);

    // Each side of a divider is a pane of its own, without margins of its own, so that the fields stand
    // where they stood before the window had dividers.
    const auto pane = [](QWidget* parent) {
        auto* layout = new QVBoxLayout(new QWidget(parent));
        layout->setContentsMargins(0, 0, 0, 0);
        return layout;
    };
    SplChoices = new QSplitter(Qt::Horizontal, this);
    SplChoices->setObjectName(QStringLiteral("SplChoices"));
    SplChoices->setChildrenCollapsible(false);
    QVBoxLayout* const left = pane(SplChoices);
    left->addWidget(BuddyLabel(QStringLiteral("&Channels:"), LstChannels, this));
    left->addWidget(LstChannels, 2);
    left->addWidget(BuddyLabel(QStringLiteral("&Days:"), LstDays, this));
    left->addWidget(LstDays, 1);
    QVBoxLayout* const right = pane(SplChoices);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(BuddyLabel(QStringLiteral("&Title contains:"), TxtFilter, this));
    filterRow->addWidget(TxtFilter, 1);
    filterRow->addWidget(ChkInDescriptions);
    right->addLayout(filterRow);
    auto* viewRow = new QHBoxLayout;
    m_programmesLabel = BuddyLabel(QStringLiteral("&Programmes:"), LstProgrammes, this);
    viewRow->addWidget(m_programmesLabel);
    viewRow->addStretch(1);
    viewRow->addWidget(BtnGrid);
    viewRow->addWidget(BtnTable);
    m_views = new QStackedWidget(this);
    m_views->addWidget(LstProgrammes);
    auto* gridPage = new QWidget(m_views);
    auto* gridRow = new QHBoxLayout(gridPage);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addWidget(Grid, 3);
    gridRow->addWidget(TxtGridDesc, 1);
    m_views->addWidget(gridPage);
    SplDescription = new QSplitter(Qt::Vertical, this);
    SplDescription->setObjectName(QStringLiteral("SplDescription"));
    SplDescription->setChildrenCollapsible(false);
    QVBoxLayout* const programmes = pane(SplDescription);
    programmes->addLayout(viewRow);
    programmes->addWidget(m_views, 1);
    QVBoxLayout* const description = pane(SplDescription);
    description->addWidget(BuddyLabel(QStringLiteral("D&escription:"), TxtDesc, this));
    description->addWidget(TxtDesc, 1);
    right->addWidget(SplDescription, 1);
    // At first, as the window was before it had dividers: a quarter for the choices, a few lines of
    // description; more room goes to the programmes.
    SplChoices->setStretchFactor(0, 1);
    SplChoices->setStretchFactor(1, 3);
    SplChoices->setSizes({225, 675});
    SplDescription->setStretchFactor(0, 1);
    SplDescription->setStretchFactor(1, 0);
    SplDescription->setSizes({400, 130});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GrpRecord);
    bottom->addStretch(1);
    bottom->addWidget(BtnAdd);
    bottom->addWidget(BtnNewRule);
    bottom->addWidget(BtnApplyRules);
    bottom->addWidget(BtnRules);
    bottom->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(UpdatePanel);
    layout->addWidget(SplChoices, 1);
    layout->addLayout(bottom);
    layout->addWidget(LblStatus);

    QWidget* const order[] = {BtnCancel,
                              BtnSources,
                              BtnUpdate,
                              UpdatePanel->BtnCancel,
                              LstChannels,
                              LstDays,
                              TxtFilter,
                              ChkInDescriptions,
                              LstProgrammes,
                              Grid,
                              TxtGridDesc,
                              TxtDesc,
                              GrpRecord->BtnRecYes,
                              GrpRecord->BtnRecNo,
                              GrpRecord->BtnRecNeutral,
                              BtnAdd,
                              BtnNewRule,
                              BtnApplyRules,
                              BtnRules,
                              BtnClose};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void TDlgGuide::ConnectControls() {
    // Undo and Redo of the main window work here too, so that an addition is taken back where it was made.
    addAction(m_host.History().UndoAction);
    addAction(m_host.History().RedoAction);

    connect(m_reading, &GuideReading::Finished, this, &TDlgGuide::ReadingFinished);
    connect(m_progressTimer, &QTimer::timeout, this, &TDlgGuide::ShowProgress);
    connect(BtnCancel, &QPushButton::clicked, this, &TDlgGuide::BtnCancelClick);
    connect(UpdatePanel, &GuideUpdatePanel::Finished, this,
            [this] { RunGuarded(this, [this] { UpdateFinished(); }); });
    // Adding what the rules found may fail as Add to list may.
    connect(m_applying, &RuleSearch::Finished, this,
            [this] { RunGuarded(this, [this] { ApplyingFinished(); }); });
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
    connect(ChkInDescriptions, &QCheckBox::toggled, this, &TDlgGuide::ChoiceChange);
    // Enter or a double click on a programme adds the chosen ones, as "Add to list".
    LstProgrammes->installEventFilter(this);
    connect(LstProgrammes, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            AddChosen();
        }
    });
    connect(LstProgrammes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgGuide::ShowStatus);

    connect(BtnGrid, &QPushButton::clicked, this, [this] { ShowGrid(true); });
    connect(BtnTable, &QPushButton::clicked, this, [this] { ShowGrid(false); });
    for (const auto& [keys, grid] :
         {std::pair{Qt::CTRL | Qt::Key_1, true}, std::pair{Qt::CTRL | Qt::Key_2, false}}) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(keys));
        connect(action, &QAction::triggered, this, [this, showGrid = grid] { ShowGrid(showGrid); });
        addAction(action);
    }
    connect(Grid, &ProgrammeGrid::CurrentChanged, this, &TDlgGuide::GridCurrentChange);
    connect(Grid, &ProgrammeGrid::Activated, this,
            [this](int programme) { RunGuarded(this, [this, programme] { AddProgrammes({programme}); }); });
    connect(Grid, &ProgrammeGrid::DescriptionAsked, this, [this] {
        TxtGridDesc->setVisible(!TxtGridDesc->isVisible());
        GridCurrentChange();
    });
    connect(Grid, &ProgrammeGrid::RowOrderChanged, this, &TDlgGuide::GridRowOrderChange);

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
}

TDlgGuide::~TDlgGuide() {
    StopReading();
    // The search reads the guide, which goes before the window's children do.
    StopApplying();
}

bool TDlgGuide::IsReading() const {
    return m_reading->IsRunning();
}

bool TDlgGuide::IsApplyingRules() const {
    return m_applying->IsRunning();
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
    m_coverage.clear();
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
    m_applyAfterReading = false;
    StartReading(QStringLiteral("Reading ") + path + QStringLiteral("..."));
    m_reading->Start(path);
    UpdateButtons();
}

bool TDlgGuide::IsUpdating() const {
    return UpdatePanel->IsRunning();
}

void TDlgGuide::UpdateGuides(std::vector<GuideSource> sources) {
    ShowCentredOnHost();
    raise();
    activateWindow();
    if (UpdatePanel->IsRunning()) {
        return;
    }
    // The guide shown stays in use while the sources are fetched.
    UpdatePanel->Start(std::move(sources));
    LblStatus->setText(QStringLiteral("Updating the guides..."));
    UpdateButtons();
}

void TDlgGuide::UpdateFinished() {
    UpdateButtons();
    if (UpdatePanel->Guides().empty()) {
        LblStatus->setText(QStringLiteral("No guide source gave a guide"));
        return;
    }
    m_applyAfterReading = true;
    StartReading(QStringLiteral("Reading the fetched guides..."));
    m_reading->Start(UpdatePanel->Guides());
    UpdateButtons();
}

void TDlgGuide::StartReading(const QString& status) {
    StopReading();
    StopApplying();
    ShowCentredOnHost();
    ClearGuide();
    LblStatus->setText(status);
    ProgressBar->setValue(0);
    ProgressBar->show();
    BtnCancel->show();
    m_progressTimer->start();
    UpdateButtons();
}

void TDlgGuide::ShowProgress() {
    if (m_reading->IsRunning()) {
        ProgressBar->setValue(m_reading->Permille());
    }
}

void TDlgGuide::BtnCancelClick() {
    m_reading->Cancel();
    m_applying->Cancel();
}

void TDlgGuide::StopReading() {
    if (!m_reading->IsRunning()) {
        return;
    }
    m_reading->Stop();
    m_progressTimer->stop();
    ProgressBar->hide();
    BtnCancel->hide();
}

void TDlgGuide::ReadingFinished() {
    m_progressTimer->stop();
    ProgressBar->hide();
    BtnCancel->hide();
    const std::shared_ptr<GuideReadOutcome> reading = m_reading->TakeOutcome();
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
        m_coverage = reading->Coverage;
        LblFile->setText(reading->Path.empty() ? QStringLiteral("the cached guides of the guide sources")
                                               : QFile::decodeName(QByteArray::fromStdString(reading->Path)));
        RulesChanged();
        const std::size_t count = m_guide.Programmes.size();
        m_guideSummary =
            QString::number(count) +
            (count == 1 ? QStringLiteral(" programme, ") : QStringLiteral(" programmes, ")) +
            QString::number(m_guide.Channels.size()) +
            (m_guide.Channels.size() == 1 ? QStringLiteral(" channel") : QStringLiteral(" channels"));
        if (!m_coverage.isEmpty()) {
            m_guideSummary = m_coverage;
        }
        HoldAgainstList();
        FillChoices();
        ShowStatus();
        if (std::exchange(m_applyAfterReading, false) && m_rules->HasEnabledRules()) {
            BtnApplyRulesClick();
        }
    }
    m_applyAfterReading = false;
    UpdateButtons();
    emit ReadingDone();
}

void TDlgGuide::FillChoices() {
    m_channelNames.clear();
    for (const GuideChannel& channel : m_guide.Channels) {
        m_channelNames.push_back(GuideChannelName(channel));
    }
    m_dayList = GuideDays(m_guide, m_days);
    // The grid is laid out when it is shown: the table alone costs what it did.
    Grid->SetSource(nullptr);
    m_gridStale = true;
    if (IsGridShown()) {
        BuildGrid();
    }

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
    ShowChannelLogos();
    LstChannels->setCurrentRow(0);
    // The first day from today on; the first day of the guide when it lies all in the past.
    LstDays->setCurrentRow(m_dayList.empty() ? 0 : std::max(firstDay, 1));
    ChoiceChange();
}

void TDlgGuide::ShowChannelLogos() {
    // As high as a line of the list, so that a logo does not make the rows taller.
    const int height = LstChannels->fontMetrics().height();
    const QSize size(2 * height, height);
    std::vector<QPixmap> logos;
    bool any = false;
    for (const GuideChannel& channel : m_guide.Channels) {
        logos.push_back(ChannelLogoPicture(channel.Logo, size));
        any = any || !logos.back().isNull();
    }
    if (!any) {
        return;
    }
    LstChannels->setIconSize(size);
    // Names without a logo start where the others do.
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    LstChannels->item(0)->setIcon(QIcon(blank));
    for (std::size_t i = 0; i < logos.size(); ++i) {
        LstChannels->item(static_cast<int>(i) + 1)->setIcon(QIcon(logos[i].isNull() ? blank : logos[i]));
    }
}

void TDlgGuide::ChoiceChange() {
    if (m_model == nullptr) {
        return;
    }
    ProgrammeChoice choice;
    choice.TitleFilter = TxtFilter->text().trimmed();
    choice.InDescriptions = ChkInDescriptions->isChecked();
    choice.Channel = LstChannels->currentRow() - 1; // -1: all channels
    const int dayRow = LstDays->currentRow() - 1;   // -1: all days
    if (dayRow >= 0) {
        choice.Day =
            dayRow < static_cast<int>(m_dayList.size()) ? m_dayList[static_cast<std::size_t>(dayRow)] : 0;
    }
    // The columns fit the new rows as the model takes them (GuideColumns).
    m_model->SetRows(ChosenProgrammes(m_guide, m_days, m_titles, choice));
    if (!m_gridStale) {
        m_gridSource->SetChosen(m_model->Rows());
        Grid->LooksChanged();
    }
    // The first programme is chosen, so that Add to list works at once for a single one.
    if (m_model->rowCount() > 0) {
        LstProgrammes->selectionModel()->setCurrentIndex(
            m_model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    ProgrammeChange();
    ShowStatus();
}

void TDlgGuide::ShowStatus() {
    if (m_reading->IsRunning() || m_applying->IsRunning()) {
        return; // "Reading ..." or "Applying ..." stays
    }
    if (TxtFilter->text().trimmed().isEmpty()) {
        LblStatus->setText(m_guideSummary);
        return;
    }
    const int dayRow = LstDays->currentRow() - 1;
    const QString day =
        dayRow >= 0 && dayRow < static_cast<int>(m_dayList.size())
            ? QLocale().dayName(QDate::fromJulianDay(m_dayList[static_cast<std::size_t>(dayRow)]).dayOfWeek(),
                                QLocale::ShortFormat)
            : QString();
    LblStatus->setText(MatchSummary(m_guide, m_model->Rows(), day));
}

void TDlgGuide::HoldAgainstList() {
    m_standings->Against(m_host.Channels(), m_host.Entries(),
                         [this](ShortText line) { return m_overlaps.DialogText(line, -1); });
    m_model->StandingsChanged(OverlapColor(LstProgrammes->palette()));
    Grid->LooksChanged();
}

void TDlgGuide::ProgrammeChange() {
    if (IsGridShown()) {
        GridCurrentChange();
        return;
    }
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
    BtnAdd->setEnabled(!m_reading->IsRunning() && m_model != nullptr &&
                       (IsGridShown() ? Grid->CurrentItem() >= 0
                                      : LstProgrammes->selectionModel() != nullptr &&
                                            LstProgrammes->selectionModel()->hasSelection()));
    // The rules dialog's preview searches the guide, which a reading replaces.
    BtnNewRule->setEnabled(!m_reading->IsRunning() && CurrentProgramme() >= 0);
    BtnApplyRules->setEnabled(!m_reading->IsRunning() && !m_applying->IsRunning() &&
                              !m_guide.Programmes.empty());
    BtnRules->setEnabled(!m_reading->IsRunning());
    BtnUpdate->setEnabled(!UpdatePanel->IsRunning());
}

void TDlgGuide::RulesChanged() {
    if (m_rules != nullptr) {
        m_rules->Reload();
        ShowRuleNames();
    }
}

void TDlgGuide::ShowRuleNames() {
    // The column of the rules' names is there only while the list has rules to apply.
    m_columns->SetHidden(RuleColumn, !m_rules->HasEnabledRules());
    m_model->RuleNamesChanged();
    Grid->LooksChanged();
}

void TDlgGuide::BtnRulesClick() {
    m_rules->Edit(this);
    RulesChanged();
}

int TDlgGuide::CurrentProgramme() const {
    if (IsGridShown()) {
        return Grid->CurrentItem();
    }
    const QModelIndex current = LstProgrammes->currentIndex();
    return current.isValid() ? m_model->Programme(current.row()) : -1;
}

void TDlgGuide::BtnNewRuleClick() {
    const int programme = CurrentProgramme();
    if (programme < 0 || !BtnNewRule->isEnabled()) {
        return;
    }
    m_rules->NewRuleFrom(this, programme, GrpRecord->Mark());
    RulesChanged();
}

void TDlgGuide::BtnApplyRulesClick() {
    if (!BtnApplyRules->isEnabled()) {
        return;
    }
    if (const QString problem = m_rules->StartApply(*m_applying); !problem.isEmpty()) {
        LblStatus->setText(problem);
        ShowRuleNames();
        return;
    }
    ShowApplying(true);
}

void TDlgGuide::ShowApplying(bool applying) {
    // The bar shows work under way without a measure of how far it has come.
    ProgressBar->setRange(0, applying ? 0 : 1000);
    ProgressBar->setVisible(applying);
    ProgressBar->setAccessibleName(applying ? QStringLiteral("Applying the rules")
                                            : QStringLiteral("Reading the guide"));
    BtnCancel->setVisible(applying);
    if (applying) {
        LblStatus->setText(QStringLiteral("Applying the rules..."));
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
    UpdateButtons();
}

void TDlgGuide::ApplyingFinished() {
    ShowApplying(false);
    const std::shared_ptr<RuleSearchOutcome> found = m_applying->TakeOutcome();
    const QString applied = m_rules->FinishApply(*found, this);
    // After Update guides the status keeps how far the guide reaches.
    LblStatus->setText(m_coverage.isEmpty() ? applied : m_coverage + QStringLiteral(". ") + applied);
    ShowRuleNames();
}

void TDlgGuide::StopApplying() {
    if (!m_applying->IsRunning()) {
        return;
    }
    m_applying->Stop();
    ShowApplying(false);
    LblStatus->setText(QStringLiteral("Applying the rules cancelled"));
}

bool TDlgGuide::IsGridShown() const {
    return m_views->currentWidget() != LstProgrammes;
}

void TDlgGuide::ShowGrid(bool grid) {
    const bool hadFocus = LstProgrammes->hasFocus() || Grid->hasFocus();
    m_views->setCurrentIndex(grid ? 1 : 0);
    if (grid && m_gridStale) {
        BuildGrid();
    }
    BtnGrid->setChecked(grid);
    BtnTable->setChecked(!grid);
    QWidget* shown = grid ? static_cast<QWidget*>(Grid) : LstProgrammes;
    m_programmesLabel->setBuddy(shown);
    if (hadFocus || isVisible()) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    UpdateButtons();
    if (grid != m_gridOptions.Grid) {
        m_gridOptions.Grid = grid;
        SaveGridOptions();
    }
}

void TDlgGuide::BuildGrid() {
    m_gridStale = false;
    m_gridSource->Rebuild();
    // The order the user dragged the channels to: the ids kept, the guide's channels not among them after.
    std::vector<int> order;
    for (const std::string& id : m_gridOptions.ChannelOrder) {
        const auto found = std::find_if(m_guide.Channels.begin(), m_guide.Channels.end(),
                                        [&id](const GuideChannel& channel) { return channel.Id == id; });
        if (found != m_guide.Channels.end()) {
            order.push_back(static_cast<int>(found - m_guide.Channels.begin()));
        }
    }
    Grid->SetRowOrder(order);
    Grid->SetSource(m_gridSource.get());
    m_gridSource->SetChosen(m_model->Rows());
}

void TDlgGuide::SaveGridOptions() {
    if (m_layoutFile != nullptr && !m_layoutFile->WriteGuideGrid(m_gridOptions)) {
        ShowSettingsWriteError(*m_layoutFile, this);
    }
}

void TDlgGuide::GridCurrentChange() {
    const int programme = Grid->CurrentItem();
    const QString desc =
        programme < 0
            ? QString()
            : QString::fromUtf8(
                  m_guide.Programmes[static_cast<std::size_t>(programme)].Desc.data(),
                  static_cast<qsizetype>(m_guide.Programmes[static_cast<std::size_t>(programme)].Desc.size()))
                  .trimmed();
    if (TxtGridDesc->isVisible()) {
        TxtGridDesc->setPlainText(desc);
    }
    if (IsGridShown()) {
        TxtDesc->setPlainText(desc);
    }
    UpdateButtons();
}

void TDlgGuide::GridRowOrderChange() {
    m_gridOptions.ChannelOrder.clear();
    for (const int channel : Grid->RowOrder()) {
        m_gridOptions.ChannelOrder.push_back(m_guide.Channels[static_cast<std::size_t>(channel)].Id);
    }
    SaveGridOptions();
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
    if (IsGridShown()) {
        chosen.push_back(Grid->CurrentItem());
    } else {
        for (const QModelIndex& row : LstProgrammes->selectionModel()->selectedRows()) {
            chosen.push_back(m_model->Programme(row.row()));
        }
    }
    AddProgrammes(std::move(chosen));
}

void TDlgGuide::AddProgrammes(std::vector<int> chosen) {
    if (m_reading->IsRunning() || chosen.empty() || chosen.front() < 0) {
        return;
    }
    std::sort(chosen.begin(), chosen.end());
    const ImportMemory memory{m_host.Document().Links, m_host.Document().History};
    GuideImport import =
        PlanGuideImport(m_guide, chosen, m_host.Channels(), m_host.Entries(), GrpRecord->Mark(), &memory);
    m_host.AddImportedEntries(import.Lines, import.NewChannelLines, QStringLiteral("Import from guide"),
                              import.MovedFrom, std::move(import.Links), std::move(import.History));
    QString status =
        QString::number(import.Added) +
        (import.Added == 1 ? QStringLiteral(" entry added, ") : QStringLiteral(" entries added, ")) +
        (import.Moved > 0 ? QString::number(import.Moved) + QStringLiteral(" moved, ") : QString()) +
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
    if (watched == LstProgrammes && event->type() == QEvent::KeyPress && !IsGridShown()) {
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
        // Esc first cancels Apply rules under way, then closes the window.
        if (m_applying->IsRunning()) {
            m_applying->Cancel();
        } else {
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDlgGuide::RememberLayoutIn(const SettingsFile* file) {
    m_layoutFile = file;
    if (file == nullptr) {
        return;
    }
    const GuideWindowLayout layout = file->ReadGuideLayout();
    if (layout.Width > 0 && layout.Height > 0) {
        resize(layout.Width, layout.Height);
    }
    if (layout.Splitter.size() == 2) {
        SplChoices->setSizes({layout.Splitter[0], layout.Splitter[1]});
    }
    if (layout.DescriptionSplitter.size() == 2) {
        SplDescription->setSizes({layout.DescriptionSplitter[0], layout.DescriptionSplitter[1]});
    }
    m_columns->SetUserWidths(layout.Columns);
}

void TDlgGuide::StoreLayout() {
    if (m_layoutFile == nullptr || !isVisible()) {
        return;
    }
    const auto sizes = [](const QSplitter& splitter) {
        const QList<int> list = splitter.sizes();
        return std::vector<int>(list.begin(), list.end());
    };
    const GuideWindowLayout layout{width(), height(), sizes(*SplChoices), sizes(*SplDescription),
                                   m_columns->UserWidths()};
    if (!m_layoutFile->WriteGuideLayout(layout)) {
        ShowSettingsWriteError(*m_layoutFile, this);
    }
}

void TDlgGuide::closeEvent(QCloseEvent* event) {
    // What the rules would add is not added behind a closed window.
    StopApplying();
    StoreLayout();
    QWidget::closeEvent(event);
}
