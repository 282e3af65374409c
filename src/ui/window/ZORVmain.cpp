// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/ZORVmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "platform/bringtofront.h"
#include "platform/busycursor.h"
#include "platform/errorreport.h"
#include "platform/firstuse.h"
#include "platform/fontdialog.h"
#include "platform/helpviewer.h"
#include "platform/instancebus.h"
#include "platform/menuhelpkey.h"
#include "platform/whenshown.h"
#include "ui/dialogs/ZORVabou.h"
#include "ui/dialogs/calendarexportdialog.h"
#include "ui/session/diskchangewatch.h"
#include "ui/window/emptylisthint.h"
#include "ui/commands/entrycommands.h"
#include "ui/window/entrylistview.h"
#include "ui/commands/filecommands.h"
#include "ui/guide/guidewindow.h"
#include "ui/commands/listprinting.h"
#include "ui/session/overlapwatch.h"
#include "ui/dialogs/recordersdialog.h"
#include "ui/reminders/reminderscheduler.h"
#include "ui/dialogs/remindersdialog.h"
#include "ui/session/rowselection.h"
#include "ui/guide/rulesdialog.h"
#include "ui/commands/searchcommands.h"
#include "ui/window/statusline.h"
#include "ui/window/todayscroll.h"

namespace {

constexpr int ButtonSize = 20;
constexpr int IconSize = 16;
// Long enough to be read after the window came up: no reminder will come until the holder lets go.
constexpr int HeldRemindersNoticeMs = 60000;

QString PathText(ShortText path) {
    return QFile::decodeName(QByteArray(path.Data(), path.Length()));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Creation.

TMainWnd::TMainWnd(const std::string& iniFileName, QWidget* parent)
    : TMainWnd(iniFileName, QString(), parent) {}

TMainWnd::TMainWnd(const std::string& iniFileName, const QString& startFile, QWidget* parent)
    : QMainWindow(parent),
      m_settingsFile(SettingsFile::ForProgram(
          QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(), iniFileName)) {
    setWindowTitle(QStringLiteral("Zorv"));
    CreateControls();
    TEditTarget target{&m_document.Entries, m_model, &m_document.Channels,
                       [this](int row) {
                           SelectRow(row);
                           UpdateCommands();
                       },
                       [this] {
                           ListBox->viewport()->update();
                           UpdateCommands();
                       }};
    m_entries = new EntryCommands(*this, m_document, std::move(target), *ListBox, *m_overlaps, m_todayText,
                                  m_settings.ShowHints, this);
    m_searches = new SearchCommands(*this, *m_status, *m_overlaps, this);
    m_deletePast = new DeletePastCommand(*this, *m_entries, m_todayText, this);
    m_diskWatch = new DiskChangeWatch(*this, m_document);
    m_files = new FileCommands(
        *this, m_document, *m_model, m_settings.DataFile, *m_status, *History(), *m_diskWatch,
        [this] { ApplyOptions(); }, [this] { ShowToday(); }, this);
    CreateMenus();
    CreateToolbar();
    CreatePopupMenu();
    try {
        FormCreate(startFile.isEmpty());
    } catch (const std::exception& failure) {
        // Reported once the window is on screen, so that the box is centred on it.
        const QString message = QString::fromLocal8Bit(failure.what());
        RunWhenShown(*this, [this, message] { ReportFailure(this, message); });
    }
    // Other copies of the program on the same data file: one reminds, a later start shows its window.
    Instance = new InstanceBus(QDBusConnection::sessionBus(), this);
    Instance->SetFile(PathText(m_settings.DataFile));
    connect(m_files, &FileCommands::DataFileChanged, Instance,
            [this] { Instance->SetFile(PathText(m_settings.DataFile)); });
    connect(Instance, &InstanceBus::ShowRequested, this, [this] { BringToFront(*this); });
    connect(Instance, &InstanceBus::SilentHolderChanged, this, [this](const QString& holder) {
        if (!holder.isEmpty()) {
            m_status->ShowNotice(RemindersHeldText(PathText(m_settings.DataFile), holder),
                                 HeldRemindersNoticeMs);
        }
    });
    Reminders = new ReminderScheduler(*this, m_settingsFile.ReadReminders(), *Instance);
    if (!startFile.isEmpty()) {
        RunWhenShown(*this, [this, startFile] { OpenCommandLineFile(startFile); });
    }
    // The Paste button follows the clipboard, which other programs change.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { RunGuarded(this, [this] { UpdateCommands(); }); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (manager.allowsInteraction() && !FormCloseQuery()) {
                manager.cancel();
            }
        });
    }
}

TMainWnd::~TMainWnd() = default;

void TMainWnd::CreateControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_model = new EntryListModel(m_document.Entries, m_settings.ShowDuration, this);
    m_overlaps = new OverlapWatch(m_document.Entries, *m_model, this);
    m_model->SetOverlaps(m_overlaps);
    m_now = new NowWatch(m_document.Entries, *m_model, this);
    m_model->SetNowWatch(m_now);
    ListBox = new TEntryListView(central);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setModel(m_model);
    m_delegate = new EntryRowDelegate(*m_model, m_listFont, m_rowHeight, ListBox);
    ListBox->setItemDelegate(m_delegate);
    ListBox->setUniformItemSizes(true);
    ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox->setFont(m_listFont.Font);
    ListBox->installEventFilter(this);
    ListBox->viewport()->installEventFilter(this);
    new EmptyListHint(*ListBox, EntryListEmptyHint);
    layout->addWidget(ListBox, 1);
    // The keyboard works the list from the moment the window opens.
    ListBox->setFocus();
    connect(ListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selectingByProgram) {
            RunGuarded(this, [this] { ListBoxClick(); });
        }
    });
    connect(ListBox, &QAbstractItemView::doubleClicked, this,
            [this] { RunGuarded(this, [this] { MnuEditChangeClick(); }); });

    m_status = new StatusLine(*m_overlaps, m_settings.DataFile, central);
    StatusBar = m_status;
    StatusState = m_status->StatePanel();
    StatusFilename = m_status->FilePanel();
    layout->addWidget(StatusBar);
    connect(m_now, &NowWatch::Changed, ListBox->viewport(), qOverload<>(&QWidget::update));
    connect(m_overlaps, &OverlapWatch::Changed, this, [this] {
        ListBox->viewport()->update();
        m_status->ShowOverlaps();
    });

    setCentralWidget(central);
    // The old window had no menu of toolbars to hide.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TMainWnd::CreateMenus() {
    const auto wire = [this](QAction* action, void (TMainWnd::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
    };
    const auto entry = [&](QMenu* menu, const char* caption, const QKeySequence& key,
                           void (TMainWnd::*handler)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setShortcut(key);
        if (handler != nullptr) {
            wire(action, handler);
        }
        return action;
    };
    const auto menu = [this](const char* caption, int helpContext) {
        QMenu* result = menuBar()->addMenu(QString::fromLatin1(caption));
        SetMenuHelpContext(*result, helpContext, this);
        connect(result, &QMenu::aboutToHide, this, [this] { EnableMenuEntries(true); });
        return result;
    };
    const QKeySequence none;

    MnuFile = menu("&File", 41);
    MnuFileNew = entry(MnuFile, "&New", none, &TMainWnd::MnuFileNewClick);
    MnuFileOpen = entry(MnuFile, "&Open...", Qt::Key_F3, &TMainWnd::MnuFileOpenClick);
    MnuFileSave = entry(MnuFile, "&Save", Qt::Key_F2, &TMainWnd::MnuFileSaveClick);
    MnuFileSaveAs = entry(MnuFile, "Save &as...", none, &TMainWnd::MnuFileSaveAsClick);
    MnuFileImportGuide = entry(MnuFile, "&Import guide...", QKeySequence(Qt::CTRL | Qt::Key_I),
                               &TMainWnd::MnuFileImportGuideClick);
    MnuFileExportCalendar =
        entry(MnuFile, "&Export calendar...", none, &TMainWnd::MnuFileExportCalendarClick);
    MnuFile->addSeparator();
    MnuFilePrintSetup = entry(MnuFile, "Print Set&up...", none, &TMainWnd::MnuFilePrintSetupClick);
    MnuFilePrint = entry(MnuFile, "&Print", none, &TMainWnd::MnuFilePrintClick);
    MnuFile->addSeparator();
    MnuFileExit = entry(MnuFile, "E&xit", QKeySequence(Qt::ALT | Qt::Key_X), &TMainWnd::MnuFileExitClick);
    // The keys a Linux user tries first work beside the program's own, which the menu keeps showing.
    MnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    MnuFileSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    MnuFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MnuFileExit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(MnuFile, &QMenu::aboutToShow, this, [this] { RunGuarded(this, [this] { MnuFileClick(); }); });

    MnuEdit = menu("&Edit", 42);
    MnuEditUndo = History()->UndoAction;
    MnuEditRedo = History()->RedoAction;
    MnuEdit->addAction(MnuEditUndo);
    MnuEdit->addAction(MnuEditRedo);
    MnuEdit->addSeparator();
    MnuEditAdd = entry(MnuEdit, "&Add", Qt::Key_Insert, &TMainWnd::MnuEditAddClick);
    MnuEditChange = entry(MnuEdit, "&Change", Qt::Key_Enter, &TMainWnd::MnuEditChangeClick);
    MnuEditChange->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    MnuEditDelete = entry(MnuEdit, "&Delete", Qt::Key_Delete, &TMainWnd::MnuEditDeleteClick);
    MnuEditSelectAll = entry(MnuEdit, "&Select all", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                             &TMainWnd::MnuEditSelectAllClick);
    MnuEditDeletePast = entry(MnuEdit, "Delete pas&t entries...", none, &TMainWnd::MnuEditDeletePastClick);
    MnuEdit->addSeparator();
    MnuEditCut = entry(MnuEdit, "&Cut entry", QKeySequence(Qt::CTRL | Qt::Key_X), &TMainWnd::MnuEditCutClick);
    MnuEditCopy =
        entry(MnuEdit, "C&opy entry", QKeySequence(Qt::CTRL | Qt::Key_C), &TMainWnd::MnuEditCopyClick);
    MnuEditPaste =
        entry(MnuEdit, "&Paste entry", QKeySequence(Qt::CTRL | Qt::Key_V), &TMainWnd::MnuEditPasteClick);
    MnuEditRepeat =
        entry(MnuEdit, "&Repeat entry", QKeySequence(Qt::CTRL | Qt::Key_R), &TMainWnd::MnuEditRepeatClick);
    MnuEdit->addSeparator();
    MnuEditChnList = entry(MnuEdit, "Channel &list", Qt::Key_F4, &TMainWnd::MnuEditChnListClick);
    connect(MnuEdit, &QMenu::aboutToShow, this, [this] { RunGuarded(this, [this] { MnuEditClick(); }); });
    // Ins, Enter and Del are the list's keys: elsewhere they keep their usual meaning.
    for (QAction* action : {MnuEditAdd, MnuEditChange, MnuEditDelete}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ListBox->addAction(action);
    }

    MnuSearch = menu("&Search", 43);
    MnuSearchFind =
        entry(MnuSearch, "&Find date...", QKeySequence(Qt::CTRL | Qt::Key_F), &TMainWnd::MnuSearchFindClick);
    MnuSearchFindText = entry(MnuSearch, "Find &text...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                              &TMainWnd::MnuSearchFindTextClick);
    MnuSearchFindAgain = entry(MnuSearch, "Find &again", QKeySequence(Qt::CTRL | Qt::Key_A),
                               &TMainWnd::MnuSearchFindAgainClick);
    MnuSearchNextOverlap = entry(MnuSearch, "Next &overlap", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                                 &TMainWnd::MnuSearchNextOverlapClick);
    MnuSearchGoToNow =
        entry(MnuSearch, "Go to &now", QKeySequence(Qt::CTRL | Qt::Key_G), &TMainWnd::MnuSearchGoToNowClick);
    connect(MnuSearch, &QMenu::aboutToShow, this, [this] { RunGuarded(this, [this] { MnuSearchClick(); }); });
    connect(MnuSearch, &QMenu::aboutToHide, this, [this] { MnuSearchNextOverlap->setEnabled(true); });

    MnuOptions = menu("&Options", 44);
    MnuOptionsDuration = entry(MnuOptions, "&Duration display", QKeySequence(Qt::CTRL | Qt::Key_D),
                               &TMainWnd::MnuOptionsDurationClick);
    MnuOptionsToolbar =
        entry(MnuOptions, "&Toolbar", QKeySequence(Qt::CTRL | Qt::Key_T), &TMainWnd::MnuOptionsToolbarClick);
    MnuOptionsHints =
        entry(MnuOptions, "&Hints", QKeySequence(Qt::CTRL | Qt::Key_H), &TMainWnd::MnuOptionsHintsClick);
    MnuOptionsFont =
        entry(MnuOptions, "F&ont...", QKeySequence(Qt::CTRL | Qt::Key_O), &TMainWnd::MnuOptionsFontClick);
    MnuOptionsRecorders = entry(MnuOptions, "&Recorders...", none, &TMainWnd::MnuOptionsRecordersClick);
    MnuOptionsReminders = entry(MnuOptions, "Re&minders...", none, &TMainWnd::MnuOptionsRemindersClick);
    MnuOptionsWatchRules = entry(MnuOptions, "&Watch rules...", none, &TMainWnd::MnuOptionsWatchRulesClick);
    for (QAction* action : {MnuOptionsDuration, MnuOptionsToolbar, MnuOptionsHints}) {
        // The toggles' ApplyOptions sets the check marks from the settings.
        action->setCheckable(true);
    }

    MnuHelp = menu("&Help", 45);
    MnuHelpIndex = entry(MnuHelp, "&Index", Qt::Key_F1, nullptr);
    MnuHelpGeneral = entry(MnuHelp, "G&eneral information", none, nullptr);
    MnuHelpMainData = entry(MnuHelp, "&Main datafile", none, nullptr);
    MnuHelpChnData = entry(MnuHelp, "&Channel datafile", none, nullptr);
    for (QAction* action : {MnuHelpIndex, MnuHelpGeneral, MnuHelpMainData, MnuHelpChnData}) {
        connect(action, &QAction::triggered, this,
                [this, action] { RunGuarded(this, [this, action] { MnuHelpClick(action); }); });
    }
    MnuHelp->addSeparator();
    MnuHelpAbout = entry(MnuHelp, "&About...", none, &TMainWnd::MnuHelpAboutClick);
}

void TMainWnd::CreateToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(IconSize, IconSize));
    Toolbar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Toolbar);

    struct Button {
        QToolButton** Field;
        const char* Icon;
        const char* Hint;
        void (TMainWnd::*Handler)();
        bool GroupEnd;
    };
    const Button buttons[] = {
        {&BtnFileExit, "exit", "Exit", &TMainWnd::MnuFileExitClick, false},
        {&BtnFileSave, "save", "Save", &TMainWnd::MnuFileSaveClick, false},
        {&BtnFilePrint, "print", "Print", &TMainWnd::MnuFilePrintClick, true},
        {&BtnEditAdd, "add", "Add", &TMainWnd::MnuEditAddClick, false},
        {&BtnEditChange, "change", "Change", &TMainWnd::MnuEditChangeClick, false},
        {&BtnEditDelete, "delete", "Delete", &TMainWnd::MnuEditDeleteClick, true},
        {&BtnEditCut, "cut", "Cut", &TMainWnd::MnuEditCutClick, false},
        {&BtnEditCopy, "copy", "Copy", &TMainWnd::MnuEditCopyClick, false},
        {&BtnEditPaste, "paste", "Paste", &TMainWnd::MnuEditPasteClick, false},
        {&BtnEditRepeat, "repeat", "Repeat", &TMainWnd::MnuEditRepeatClick, true},
        {&BtnEditChnList, "chnlist", "Channel list", &TMainWnd::MnuEditChnListClick, true},
        {&BtnSearchFind, "find", "Find date", &TMainWnd::MnuSearchFindClick, false},
        {&BtnSearchFindAgain, "findagain", "Find again", &TMainWnd::MnuSearchFindAgainClick, true},
        {&BtnHelpInfo, "help", "Help", nullptr, false},
    };
    for (const Button& button : buttons) {
        auto* tool = new QToolButton(Toolbar);
        tool->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(button.Icon))));
        tool->setIconSize(QSize(IconSize, IconSize));
        tool->setFixedSize(ButtonSize, ButtonSize);
        tool->setToolTip(QString::fromLatin1(button.Hint));
        tool->setAccessibleName(QString::fromLatin1(button.Hint));
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->installEventFilter(this);
        Toolbar->addWidget(tool);
        if (button.GroupEnd) {
            Toolbar->addSeparator();
        }
        if (button.Handler != nullptr) {
            const auto handler = button.Handler;
            connect(tool, &QToolButton::clicked, this,
                    [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
        }
        *button.Field = tool;
    }
    connect(BtnHelpInfo, &QToolButton::clicked, this,
            [this] { RunGuarded(this, [this] { MnuHelpClick(BtnHelpInfo); }); });
}

void TMainWnd::CreatePopupMenu() {
    PopupMenu = new TPopupMenu(this);
    const auto entry = [this](const char* caption, QAction* twin, bool startsColumn) {
        auto* action = new QAction(QString::fromLatin1(caption), PopupMenu);
        // The key is only shown: the main menu's entry carries it.
        action->setShortcut(twin->shortcut());
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, twin, &QAction::trigger);
        PopupMenu->AddEntry(action, startsColumn);
        return action;
    };
    PopEditAdd = entry("Add", MnuEditAdd, false);
    PopEditChange = entry("Change", MnuEditChange, false);
    PopEditDelete = entry("Delete", MnuEditDelete, false);
    PopEditChnList = entry("Channel list", MnuEditChnList, true);
    PopSearchFind = entry("Find", MnuSearchFind, false);
    PopSearchFindAgain = entry("Find again", MnuSearchFindAgain, false);
    connect(PopupMenu, &TPopupMenu::AboutToShow, this,
            [this] { RunGuarded(this, [this] { PopupMenuPopup(); }); });
}

FontDialog& TMainWnd::FontChooser() {
    return MadeOnFirstUse(DlgFont, [this] {
        auto* dialog = new FontDialog(this);
        connect(dialog, &FontDialog::Applied, this, [this] { RunGuarded(this, [this] { DlgFontApply(); }); });
        return dialog;
    });
}

void TMainWnd::FormCreate(bool loadRemembered) {
    m_todayText = ::TodayText();
    m_document.Channels.Clear();
    m_settings = DefaultSettings;
    SetStatus(stNone);
    LoadSettings(m_settingsFile, m_settings, m_listFont);
    m_overlaps->SetRecorders(m_settingsFile.ReadRecorders());
    ApplyWindowPlacement();
    m_document.Modified = false;
    m_searches->ForgetDate();
    if (loadRemembered) {
        LoadDocument();
    } else {
        // The file named on the command line takes the remembered one's place without it being read;
        // until it is open the document has no file, so nothing can be saved over the remembered one.
        m_settings.DataFile = ShortText();
    }
    ApplyOptions();
}

void TMainWnd::ApplyWindowPlacement() {
    // The position stays the window system's choice for a new window; only the size is taken.
    resize(m_settings.WndWidth, m_settings.WndHeight);
}

void TMainWnd::StoreWindowPlacement() {
    m_settings.WndTop = static_cast<std::int16_t>(y());
    m_settings.WndLeft = static_cast<std::int16_t>(x());
    m_settings.WndHeight = static_cast<std::int16_t>(height());
    m_settings.WndWidth = static_cast<std::int16_t>(width());
}

// ---------------------------------------------------------------------------------------------------
// Frame, status line and options.

// The list opens at today; before the window is on screen the list has no height to scroll in.
void TMainWnd::ShowToday() {
    if (isVisible()) {
        ScrollToToday(*ListBox, m_document.Entries, m_todayText);
    } else {
        RunWhenShown(*this, [this] { ScrollToToday(*ListBox, m_document.Entries, m_todayText); });
    }
}

bool TMainWnd::IsClashing(int row) const {
    return m_overlaps->IsOverlapping(row);
}

int TMainWnd::SelectedIndex() const {
    return ChosenRow(*ListBox->selectionModel());
}

void TMainWnd::SelectRow(int row) {
    const bool wasSelecting = m_selectingByProgram;
    m_selectingByProgram = true;
    if (row < 0) {
        ListBox->selectionModel()->clear();
    } else {
        const QModelIndex index = m_model->index(row);
        ListBox->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        ListBox->scrollTo(index);
    }
    m_selectingByProgram = wasSelecting;
}

bool TMainWnd::CanPrint() const {
    return m_document.Entries.Count() > 0;
}
void TMainWnd::UpdateCommands() {
    BtnFilePrint->setEnabled(CanPrint());
    BtnEditChange->setEnabled(CanChange());
    BtnEditDelete->setEnabled(CanDelete());
    BtnEditCut->setEnabled(CanCut());
    BtnEditCopy->setEnabled(CanCopy());
    BtnEditPaste->setEnabled(CanPaste());
    BtnEditRepeat->setEnabled(CanRepeat());
    BtnSearchFind->setEnabled(CanFind());
    BtnSearchFindAgain->setEnabled(CanFindAgain());
    m_status->ShowSelected(SelectedCount(*ListBox->selectionModel()));
}

void TMainWnd::ApplyOptions() {
    MnuOptionsDuration->setChecked(m_settings.ShowDuration);
    MnuOptionsToolbar->setChecked(m_settings.ShowToolBar);
    MnuOptionsHints->setChecked(m_settings.ShowHints);
    Toolbar->setVisible(m_settings.ShowToolBar);
    // Tooltips follow Settings.ShowHints through the toolbar buttons' event filter.
    ListBox->setFont(m_listFont.Font);
    const int fontHeight = QFontMetrics(m_listFont.Font).height();
    if (fontHeight > 0) {
        m_rowHeight = fontHeight;
    }
    ListBox->doItemsLayout();
    ListBox->viewport()->update();
    UpdateCommands();
}

// While a menu is open its entries show whether their commands are available; otherwise they stay
// enabled, so that a shortcut always reaches its handler, which tests the command's predicate then.
void TMainWnd::EnableMenuEntries(bool enable) {
    for (QAction* action : {MnuFilePrint, MnuEditChange, MnuEditDelete, MnuEditCut, MnuEditCopy, MnuEditPaste,
                            MnuEditRepeat, MnuSearchFind, MnuSearchFindText, MnuSearchFindAgain}) {
        action->setEnabled(enable);
    }
}

void TMainWnd::MnuFileClick() {
    MnuFilePrint->setEnabled(CanPrint());
}

void TMainWnd::MnuEditClick() {
    MnuEditChange->setEnabled(CanChange());
    MnuEditDelete->setEnabled(CanDelete());
    MnuEditCut->setEnabled(CanCut());
    MnuEditCopy->setEnabled(CanCopy());
    MnuEditPaste->setEnabled(CanPaste());
    MnuEditRepeat->setEnabled(CanRepeat());
}

void TMainWnd::MnuSearchClick() {
    MnuSearchFind->setEnabled(CanFind());
    MnuSearchFindText->setEnabled(CanFind());
    MnuSearchFindAgain->setEnabled(CanFindAgain());
    MnuSearchNextOverlap->setEnabled(CanNextOverlap());
}

void TMainWnd::PopupMenuPopup() {
    PopEditChange->setEnabled(CanChange());
    PopEditDelete->setEnabled(CanDelete());
    PopSearchFind->setEnabled(CanFind());
    PopSearchFindAgain->setEnabled(CanFindAgain());
}

void TMainWnd::MnuOptionsDurationClick() {
    m_settings.ShowDuration = !m_settings.ShowDuration;
    ApplyOptions();
}

void TMainWnd::MnuOptionsToolbarClick() {
    m_settings.ShowToolBar = !m_settings.ShowToolBar;
    ApplyOptions();
}

void TMainWnd::MnuOptionsHintsClick() {
    m_settings.ShowHints = !m_settings.ShowHints;
    ApplyOptions();
}

void TMainWnd::MnuOptionsFontClick() {
    FontChooser().SetChosen(m_listFont.Font, m_listFont.Color);
    FontChooser().exec();
}

void TMainWnd::MnuOptionsWatchRulesClick() {
    EditWatchRules(this, DataFile(), nullptr);
}

void TMainWnd::MnuOptionsRemindersClick() {
    MadeOnFirstUse(DlgReminders, [this] {
        return new TDlgReminders(this);
    }).Execute(*Reminders, m_settingsFile);
}

void TMainWnd::MnuOptionsRecordersClick() {
    int recorders = m_overlaps->Recorders();
    if (MadeOnFirstUse(DlgRecorders, [this] { return new TDlgRecorders(this); }).EditRecorders(recorders) &&
        recorders != m_overlaps->Recorders()) {
        m_overlaps->SetRecorders(recorders);
        if (!m_settingsFile.WriteRecorders(recorders)) {
            ShowSettingsWriteError(m_settingsFile, this);
        }
    }
}

void TMainWnd::DlgFontApply() {
    m_listFont.Font = FontChooser().ChosenFont();
    m_listFont.Color = FontChooser().ChosenColor();
    ApplyOptions();
}

void TMainWnd::ListBoxClick() {
    UpdateCommands();
}

bool TMainWnd::ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Delete && held == Qt::ShiftModifier) {
        m_entries->CutEntry();
    } else if (key == Qt::Key_Insert && held == Qt::ControlModifier) {
        m_entries->CopyEntry();
    } else if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        m_entries->PasteEntry();
    } else {
        return false;
    }
    return true;
}

// With no row selected, the list's first arrow key would only move its focus frame past the row the user
// sees framed; here it selects that row, so that the commands on the selected entry work at once.
bool TMainWnd::SelectFirstRowOnMove(int key) {
    const bool moves = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home ||
                       key == Qt::Key_End || key == Qt::Key_PageDown || key == Qt::Key_PageUp;
    if (!moves || SelectedIndex() >= 0 || m_document.Entries.Count() == 0) {
        return false;
    }
    SelectRow(std::max(ListBox->currentIndex().row(), 0));
    ListBoxClick();
    return true;
}

bool TMainWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && qobject_cast<QToolButton*>(watched) != nullptr) {
        return !m_settings.ShowHints;
    }
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (SelectFirstRowOnMove(key->key())) {
            return true;
        }
        bool handled = false;
        RunGuarded(this, [&] { handled = ListBoxKeyDown(key->key(), key->modifiers()); });
        // The view's own Ctrl+Ins would put the row's text on the clipboard instead of the entry.
        return handled;
    }
    if (watched == ListBox->viewport()) {
        if (event->type() == QEvent::ContextMenu) {
            PopupMenu->Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        const bool mouse = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonRelease ||
                           event->type() == QEvent::MouseButtonDblClick;
        // A right click opens the pop-up menu on the selection as it is.
        return mouse && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// The units' commands, and what the list's host offers them.

bool TMainWnd::InsertEntry(ShortText line, const QString& step) {
    m_entries->InsertEntry(line, step);
    return true;
}
void TMainWnd::ReadAgain() {
    LoadDocument();
    UpdateCommands();
}

TDlgExport& TMainWnd::ExportDialog() {
    return MadeOnFirstUse(DlgExport, [this] { return new TDlgExport(this); });
}

void TMainWnd::MnuFileExportCalendarClick() {
    const QString summary = ExportDialog().Run(m_document.Entries, m_document.Channels,
                                               PathText(m_settings.DataFile), Reminders->Options());
    if (!summary.isEmpty()) {
        m_status->ShowWideStateText(summary);
    }
}

void TMainWnd::MnuFileImportGuideClick() {
    MadeOnFirstUse(DlgGuide, [this] { return new TDlgGuide(*this, *m_overlaps, this); }).ChooseAndRead();
}

// ---------------------------------------------------------------------------------------------------
// Printing, help, closing.

void TMainWnd::MnuFilePrintSetupClick() {
    RunPrintSetup(*this, *m_status);
}

void TMainWnd::MnuFilePrintClick() {
    if (CanPrint()) {
        PrintList(*this, *m_status, *m_model, m_listFont);
    }
}

void TMainWnd::MnuHelpClick(const QObject* sender) {
    const BusyCursor busy;
    if (sender == MnuHelpGeneral) {
        ShowHelpContext(20, this);
    } else if (sender == MnuHelpMainData) {
        ShowHelpContext(30, this);
    } else if (sender == MnuHelpChnData) {
        ShowHelpContext(40, this);
    } else {
        ShowHelpIndex(this);
    }
}

void TMainWnd::MnuHelpAboutClick() {
    MadeOnFirstUse(AboutBox, [this] { return new TAboutBox(this); }).ShowAbout();
}

void TMainWnd::MnuFileExitClick() {
    close();
}

bool TMainWnd::FormCloseQuery() {
    bool allowed = false;
    RunGuarded(this, [this, &allowed] { allowed = QuerySave(); });
    return allowed;
}

void TMainWnd::FormClose() {
    StoreWindowPlacement();
    SaveSettings(m_settingsFile, m_settings, m_listFont, this);
    QuitHelp();
}

void TMainWnd::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    RunGuarded(this, [this] { FormClose(); });
    event->accept();
}
