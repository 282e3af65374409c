// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidesourcesdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/guidetimer.h"
#include "core/settingsfile.h"
#include "exchange/grabbers.h"
#include "exchange/guidefetch.h"
#include "exchange/guidepassword.h"
#include "platform/buddylabel.h"
#include "platform/filedialogcompletion.h"
#include "platform/filetypesbyname.h"
#include "platform/messagebox.h"
#include "ui/guide/grabbersetupdialog.h"

using namespace Qt::StringLiterals;

namespace {

const QTime DefaultDailyTime(5, 0);

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString KindName(const std::string& location) {
    switch (KindOfGuideSource(location)) {
    case GuideSourceKind::Grabber:
        return u"Grabber"_s;
    case GuideSourceKind::Url:
        return u"Address"_s;
    case GuideSourceKind::File:
        return u"File"_s;
    }
    return {};
}

// "Add grabber": the grabbers found, each with what it says it is, filled in as they answer.
QString ChooseGrabber(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(u"ZORVgrab"_s);
    dialog.setWindowTitle(u"Add grabber"_s);
    auto* list = new QListWidget(&dialog);
    auto* state = new QLabel(u"Looking for XMLTV grabbers..."_s, &dialog);
    state->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(BuddyLabel(u"&Grabbers:"_s, list, &dialog));
    layout->addWidget(list, 1);
    layout->addWidget(state);
    layout->addWidget(buttons);
    dialog.resize(520, 360);

    GrabberFinder finder;
    const auto fill = [&] {
        const QString current =
            list->currentItem() ? list->currentItem()->data(Qt::UserRole).toString() : QString();
        list->clear();
        for (const FoundGrabber& grabber : finder.Grabbers()) {
            auto* item = new QListWidgetItem(
                grabber.Description.isEmpty() ? grabber.Name : grabber.Name + u" - "_s + grabber.Description,
                list);
            item->setData(Qt::UserRole, grabber.Name);
            if (grabber.Name == current) {
                list->setCurrentItem(item);
            }
        }
    };
    QObject::connect(&finder, &GrabberFinder::Changed, &dialog, fill);
    QObject::connect(&finder, &GrabberFinder::Finished, &dialog, [&] {
        state->setText(finder.Grabbers().empty()
                           ? u"No XMLTV grabber was found: install xmltv-util (apt install xmltv-util)."_s
                           : QString::number(finder.Grabbers().size()) + u" grabbers found."_s);
    });
    QObject::connect(list, &QListWidget::currentItemChanged, &dialog, [buttons](QListWidgetItem* item) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(item != nullptr);
    });
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    finder.Start();
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) {
        return {};
    }
    return list->currentItem()->data(Qt::UserRole).toString();
}

} // namespace

TDlgGuideSources::TDlgGuideSources(const SettingsFile& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(u"ZORVsrcs"_s);
    setWindowTitle(u"Guide sources"_s);
    MakeControls();
    LayOutControls();
    resize(640, 420);
}

void TDlgGuideSources::MakeControls() {
    LstSources = new QTreeWidget(this);
    LstSources->setRootIsDecorated(false);
    LstSources->setHeaderLabels({u"Kind"_s, u"Source"_s, u"Days"_s, u"Enabled"_s});
    LstSources->header()->setStretchLastSection(false);
    LstSources->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    BtnAddGrabber = new QPushButton(u"Add &grabber..."_s, this);
    BtnAddAddress = new QPushButton(u"Add a&ddress..."_s, this);
    BtnAddFile = new QPushButton(u"Add &file..."_s, this);
    BtnRemove = new QPushButton(u"&Remove"_s, this);
    BtnUp = new QPushButton(u"&Up"_s, this);
    BtnDown = new QPushButton(u"Do&wn"_s, this);
    SpnDays = new QSpinBox(this);
    SpnDays->setRange(1, MaxDialogGuideDays);
    ChkEnabled = new QCheckBox(u"&Enabled"_s, this);
    LblSetup = new QLabel(this);
    LblSetup->setTextFormat(Qt::PlainText);
    LblSetup->setWordWrap(true);
    BtnSetup = new QPushButton(u"&Set up in a terminal..."_s, this);
    ChkDaily = new QCheckBox(u"Update the guides every day &at"_s, this);
    TimDaily = new QTimeEdit(this);
    TimDaily->setDisplayFormat(u"HH:mm"_s);
    TimDaily->setAccessibleName(u"Daily update time"_s);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    DlgFileSource = new QFileDialog(this, u"Add guide file"_s);
    DlgFileSource->setAcceptMode(QFileDialog::AcceptOpen);
    DlgFileSource->setFileMode(QFileDialog::ExistingFile);
    DlgFileSource->setNameFilters({u"XMLTV guide (*.xml *.xmltv *.xml.gz)"_s, u"All files (*)"_s});
    DlgFileSource->setOption(QFileDialog::DontUseNativeDialog);
    TellFileTypesByName(*DlgFileSource);
    EndCompletionWithDialog(*DlgFileSource);
    m_capabilities = new GrabberCapabilities(this);

    connect(LstSources, &QTreeWidget::currentItemChanged, this, &TDlgGuideSources::SourceChange);
    connect(SpnDays, &QSpinBox::valueChanged, this, &TDlgGuideSources::DetailsChange);
    connect(ChkEnabled, &QCheckBox::toggled, this, &TDlgGuideSources::DetailsChange);
    connect(BtnAddGrabber, &QPushButton::clicked, this, &TDlgGuideSources::BtnAddGrabberClick);
    connect(BtnAddAddress, &QPushButton::clicked, this, &TDlgGuideSources::BtnAddAddressClick);
    connect(BtnAddFile, &QPushButton::clicked, this, &TDlgGuideSources::BtnAddFileClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TDlgGuideSources::BtnRemoveClick);
    connect(BtnUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(BtnSetup, &QPushButton::clicked, this, &TDlgGuideSources::BtnSetupClick);
    connect(ChkDaily, &QCheckBox::toggled, TimDaily, &QWidget::setEnabled);
    connect(m_capabilities, &GrabberCapabilities::Answered, this, &TDlgGuideSources::CapabilitiesAnswered);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TDlgGuideSources::BtnOkClick);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TDlgGuideSources::reject);
}

void TDlgGuideSources::LayOutControls() {
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {BtnAddGrabber, BtnAddAddress, BtnAddFile, BtnRemove, BtnUp, BtnDown}) {
        side->addWidget(button);
    }
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(LstSources, 1);
    top->addLayout(side);
    auto* details = new QHBoxLayout;
    details->addWidget(BuddyLabel(u"Da&ys:"_s, SpnDays, this));
    details->addWidget(SpnDays);
    details->addWidget(ChkEnabled);
    details->addStretch(1);
    auto* setup = new QHBoxLayout;
    setup->addWidget(LblSetup, 1);
    setup->addWidget(BtnSetup);
    auto* daily = new QHBoxLayout;
    daily->addWidget(ChkDaily);
    daily->addWidget(TimDaily);
    daily->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(u"S&ources, in the order a channel is taken from:"_s, LstSources, this));
    layout->addLayout(top, 1);
    layout->addLayout(details);
    layout->addLayout(setup);
    layout->addLayout(daily);
    layout->addWidget(Buttons);

    QWidget* const order[] = {LstSources, BtnAddGrabber, BtnAddAddress, BtnAddFile, BtnRemove,
                              BtnUp,      BtnDown,       SpnDays,       ChkEnabled, BtnSetup,
                              ChkDaily,   TimDaily,      Buttons};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

bool TDlgGuideSources::Run(const QString& dataFile) {
    m_dataFile = dataFile;
    m_sources = m_settings.ReadGuideSources();
    m_saved = m_sources;
    m_passed.clear();
    const std::optional<QTime> timer = InstalledGuideTimer();
    ChkDaily->setChecked(timer.has_value());
    TimDaily->setTime(timer.value_or(DefaultDailyTime));
    TimDaily->setEnabled(timer.has_value());
    FillList(0);
    LstSources->setFocus();
    return exec() == QDialog::Accepted;
}

void TDlgGuideSources::FillList(int current) {
    const QSignalBlocker block(LstSources);
    LstSources->clear();
    for (const GuideSource& source : m_sources) {
        const bool grabber = KindOfGuideSource(source.Location) == GuideSourceKind::Grabber;
        new QTreeWidgetItem(LstSources, {KindName(source.Location), Utf8(GuideSourceName(source.Location)),
                                         grabber ? QString::number(source.Days) : QString(),
                                         source.Enabled ? u"yes"_s : u"no"_s});
    }
    for (int column = 0; column < LstSources->columnCount(); column += column == 0 ? 2 : 1) {
        LstSources->resizeColumnToContents(column);
    }
    if (!m_sources.empty()) {
        LstSources->setCurrentItem(
            LstSources->topLevelItem(std::clamp(current, 0, static_cast<int>(m_sources.size()) - 1)));
    }
    SourceChange();
}

void TDlgGuideSources::SourceChange() {
    const int row =
        LstSources->currentItem() ? LstSources->indexOfTopLevelItem(LstSources->currentItem()) : -1;
    const bool chosen = row >= 0;
    const GuideSource* source = chosen ? &m_sources[static_cast<std::size_t>(row)] : nullptr;
    const bool grabber = chosen && KindOfGuideSource(source->Location) == GuideSourceKind::Grabber;
    {
        const QSignalBlocker blockDays(SpnDays);
        const QSignalBlocker blockEnabled(ChkEnabled);
        SpnDays->setValue(grabber ? source->Days : DefaultGuideDays);
        ChkEnabled->setChecked(chosen && source->Enabled);
    }
    // Only a grabber is asked for a number of days; an address or a file is whatever it holds.
    SpnDays->setEnabled(grabber);
    ChkEnabled->setEnabled(chosen);
    BtnRemove->setEnabled(chosen);
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(chosen && row + 1 < static_cast<int>(m_sources.size()));
    BtnSetup->setEnabled(false);
    BtnSetup->setVisible(grabber);
    BtnSetup->setText(u"&Set up in a terminal..."_s);
    m_setupThroughApi = false;
    LblSetup->clear();
    if (grabber) {
        LblSetup->setText(u"Asking "_s + Utf8(source->Location) + u" how it is set up..."_s);
        m_capabilities->Ask(Utf8(source->Location));
    }
}

void TDlgGuideSources::CapabilitiesAnswered(const QString& grabber, const QByteArray& capabilities) {
    QTreeWidgetItem* item = LstSources->currentItem();
    if (item == nullptr || item->text(1) != grabber) {
        return; // another source was chosen meanwhile
    }
    const QString config = GrabberConfigPath(grabber);
    const QString state =
        QFileInfo::exists(config) ? u"It is set up ("_s + config + u")."_s : u"It is not set up yet."_s;
    if (capabilities.isEmpty()) {
        LblSetup->setText(grabber + u" did not say how it is set up: is it installed? "_s + state);
    } else if (DeclaresApiConfig(capabilities)) {
        m_setupThroughApi = true;
        BtnSetup->setText(u"&Set up..."_s);
        LblSetup->setText(grabber + u" is set up here, by its own questions and its channels. "_s + state);
    } else {
        LblSetup->setText(
            grabber + u" is set up once in a terminal, where it asks which channels to fetch. "_s + state);
    }
    BtnSetup->setEnabled(true);
}

void TDlgGuideSources::DetailsChange() {
    QTreeWidgetItem* item = LstSources->currentItem();
    if (item == nullptr) {
        return;
    }
    GuideSource& source = m_sources[static_cast<std::size_t>(LstSources->indexOfTopLevelItem(item))];
    if (SpnDays->isEnabled()) {
        source.Days = SpnDays->value();
        item->setText(2, QString::number(source.Days));
    }
    source.Enabled = ChkEnabled->isChecked();
    item->setText(3, source.Enabled ? u"yes"_s : u"no"_s);
}

void TDlgGuideSources::Add(const std::string& location) {
    if (const std::string problem = GuideSourceProblem(location); !problem.empty()) {
        ShowErrorBox(this, Utf8(problem));
        return;
    }
    const auto known =
        std::find_if(m_sources.begin(), m_sources.end(),
                     [&location](const GuideSource& source) { return source.Location == location; });
    if (known != m_sources.end()) {
        ShowInformationBox(this, Utf8(GuideSourceName(location)) + u" is a source already."_s);
        FillList(static_cast<int>(known - m_sources.begin()));
        return;
    }
    GuideSource source;
    source.Location = location;
    m_sources.push_back(source);
    FillList(static_cast<int>(m_sources.size()) - 1);
}

void TDlgGuideSources::BtnAddGrabberClick() {
    const QString grabber = ChooseGrabber(this);
    if (!grabber.isEmpty()) {
        Add(grabber.toStdString());
    }
}

void TDlgGuideSources::BtnAddAddressClick() {
    QString address;
    // A wrong address comes back for correction rather than being lost.
    for (;;) {
        bool ok = false;
        address = QInputDialog::getText(this, u"Add address"_s,
                                        u"&Address of an .xml or .xml.gz guide (http or https):"_s,
                                        QLineEdit::Normal, address, &ok)
                      .trimmed();
        if (!ok || address.isEmpty()) {
            return;
        }
        if (KindOfGuideSource(address.toStdString()) != GuideSourceKind::Url) {
            ShowErrorBox(this, u"'"_s + address + u"' is not an http or https address."_s);
            continue;
        }
        // A password goes to the Secret Service; the address is kept with the user name alone.
        QString kept = address;
        QString problem = KeepGuidePassword(kept);
        if (problem.isEmpty()) {
            problem = Utf8(GuideSourceProblem(kept.toStdString()));
        }
        if (problem.isEmpty()) {
            if (kept != address) {
                m_passed.push_back({kept.toStdString()});
            }
            address = kept;
            break;
        }
        ShowErrorBox(this, problem);
    }
    Add(address.toStdString());
}

void TDlgGuideSources::BtnAddFileClick() {
    if (DlgFileSource->exec() != QDialog::Accepted || DlgFileSource->selectedFiles().isEmpty()) {
        return;
    }
    Add(QFileInfo(DlgFileSource->selectedFiles().first()).absoluteFilePath().toStdString());
}

void TDlgGuideSources::BtnRemoveClick() {
    QTreeWidgetItem* item = LstSources->currentItem();
    if (item == nullptr) {
        return;
    }
    const int row = LstSources->indexOfTopLevelItem(item);
    m_sources.erase(m_sources.begin() + row);
    FillList(row);
}

void TDlgGuideSources::MoveClick(int by) {
    QTreeWidgetItem* item = LstSources->currentItem();
    if (item == nullptr) {
        return;
    }
    const int row = LstSources->indexOfTopLevelItem(item);
    const int to = row + by;
    if (to < 0 || to >= static_cast<int>(m_sources.size())) {
        return;
    }
    std::swap(m_sources[static_cast<std::size_t>(row)], m_sources[static_cast<std::size_t>(to)]);
    FillList(to);
}

void TDlgGuideSources::BtnSetupClick() {
    QTreeWidgetItem* item = LstSources->currentItem();
    if (item == nullptr) {
        return;
    }
    if (m_setupThroughApi) {
        TDlgGrabberSetup setup(item->text(1), this);
        if (setup.Run()) {
            SourceChange(); // says that it is set up now
        }
        return;
    }
    if (const QString problem = StartGrabberSetupInTerminal(item->text(1)); !problem.isEmpty()) {
        ShowErrorBox(this, problem);
    }
}

bool TDlgGuideSources::SaveTimer() {
    const std::optional<QTime> installed = InstalledGuideTimer();
    const GuideTimer timer(Systemctl);
    QString problem;
    if (!ChkDaily->isChecked()) {
        problem = installed ? timer.SwitchOff() : QString();
    } else if (m_dataFile.isEmpty()) {
        problem = u"The daily update fills the list's data file: save the list to a file first."_s;
    } else {
        // Written again also when only the data file or the program's place changed.
        problem = timer.SwitchOn(QCoreApplication::applicationFilePath(), m_dataFile, TimDaily->time());
    }
    if (!problem.isEmpty()) {
        ShowErrorBox(this, problem);
        return false;
    }
    return true;
}

void TDlgGuideSources::BtnOkClick() {
    if (!m_settings.WriteGuideSources(m_sources)) {
        ShowErrorBox(this,
                     u"Cannot write the guide sources to "_s + QFile::decodeName(m_settings.Path().c_str()));
        return;
    }
    // The passwords of addresses removed go with them.
    ForgetPasswords(m_saved, m_sources);
    m_saved = m_sources;
    m_passed.clear();
    if (SaveTimer()) {
        accept();
    }
}

void TDlgGuideSources::reject() {
    ForgetPasswords(m_passed, m_saved);
    m_passed.clear();
    QDialog::reject();
}

void TDlgGuideSources::ForgetPasswords(const std::vector<GuideSource>& gone,
                                       const std::vector<GuideSource>& kept) const {
    for (const GuideSource& source : gone) {
        if (std::none_of(kept.begin(), kept.end(),
                         [&source](const GuideSource& other) { return other.Location == source.Location; })) {
            ForgetGuidePassword(source.Location);
        }
    }
}
