// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/ZORVmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QItemSelectionModel>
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
#include "platform/columnpopupmenu.h"
#include "platform/comboboxaccessible.h"
#include "platform/errorreport.h"
#include "platform/firstuse.h"
#include "platform/fontdialog.h"
#include "platform/helpviewer.h"
#include "platform/instancebus.h"
#include "platform/itemviewaccessible.h"
#include "platform/menuhelpkey.h"
#include "platform/messagebox.h"
#include "platform/toolbaraccessible.h"
#include "platform/whenshown.h"
#include "ui/commands/deletepastcommand.h"
#include "ui/commands/entrycommands.h"
#include "ui/commands/filecommands.h"
#include "ui/commands/guidesourcecommands.h"
#include "ui/commands/listprinting.h"
#include "ui/commands/searchcommands.h"
#include "ui/dialogs/ZORVabou.h"
#include "ui/dialogs/calendarexportdialog.h"
#include "ui/dialogs/recordersdialog.h"
#include "ui/dialogs/remindersdialog.h"
#include "ui/guide/guideendwatch.h"
#include "ui/guide/guidewindow.h"
#include "ui/guide/rulesdialog.h"
#include "ui/reminders/publishdialog.h"
#include "ui/reminders/reminderscheduler.h"
#include "ui/session/diskchangewatch.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/nowwatch.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/emptylisthint.h"
#include "ui/window/entrylistview.h"
#include "ui/window/statusline.h"
#include "ui/window/todayscroll.h"
#include "ui/window/weekgrid.h"

namespace {

constexpr int ButtonSize = 20;
constexpr int IconSize = 16;
// Long enough to be read after the window came up: no reminder will come until the holder lets go.
constexpr int HeldRemindersNoticeMs = 60000;
constexpr int GuideEndNoticeMs = 60000;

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
    InstallComboBoxAccessible(); // before any drop-down is read by a screen reader
    InstallItemViewAccessible(); // before any list is read
    m_session = new ListSession(*this);
    // The settings keep the data file for the next start.
    connect(m_session, &ListSession::DataFileChanged, this,
            [this] { m_settings.DataFile = m_session->DataFile(); });
    CreateControls();
    CreateUnits();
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
    Instance->SetFile(PathText(m_session->DataFile()));
    connect(m_session, &ListSession::DataFileChanged, Instance,
            [this] { Instance->SetFile(PathText(m_session->DataFile())); });
    connect(Instance, &InstanceBus::ShowRequested, this, [this] { BringToFront(*this); });
    connect(Instance, &InstanceBus::SilentHolderChanged, this, [this](const QString& holder) {
        if (!holder.isEmpty()) {
            m_status->ShowNotice(RemindersHeldText(PathText(m_session->DataFile()), holder),
                                 HeldRemindersNoticeMs);
        }
    });
    Reminders = new ReminderScheduler(*m_session, m_settingsFile.ReadReminders(), *Instance);
    RunWhenShown(*this, [this] { m_guideEnds->Start(); });
    if (!startFile.isEmpty()) {
        RunWhenShown(*this, [this, startFile] { m_files->OpenCommandLineFile(startFile); });
    }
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

    EntryListModel& model = m_session->Model();
    m_now = new NowWatch(*m_session, this);
    model.SetNowWatch(m_now);
    m_list = new TEntryListView(central);
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->setAccessibleName(QStringLiteral("Entries"));
    m_list->setModel(&model);
    // The view shows the session's selection, which the commands read and set.
    QItemSelectionModel* ownSelection = m_list->selectionModel();
    m_list->setSelectionModel(&m_session->Selection());
    delete ownSelection;
    m_delegate = new EntryRowDelegate(model, m_listFont, m_rowHeight, m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFont(m_listFont.Font);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    new EmptyListHint(*m_list, EntryListEmptyHint);
    layout->addWidget(m_list, 1);
    // The keyboard works the list from the moment the window opens.
    m_list->setFocus();
    connect(m_session, &ListSession::RowSelected, m_list,
            [this](int row) { m_list->scrollTo(m_session->Model().index(row)); });

    m_status = new StatusLine(*m_session, central);
    layout->addWidget(m_status);
    connect(m_now, &NowWatch::Changed, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(&m_session->Overlaps(), &OverlapWatch::Changed, m_list->viewport(),
            qOverload<>(&QWidget::update));
    // A new channel table changes how rows are drawn.
    connect(m_session, &ListSession::Changed, m_list->viewport(), qOverload<>(&QWidget::update));

    setCentralWidget(central);
    // The old window had no menu of toolbars to hide.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TMainWnd::CreateUnits() {
    m_entries = new EntryCommands(*m_session, *this);
    m_searches = new SearchCommands(*m_session, *m_status, *this);
    m_deletePast = new DeletePastCommand(*m_session, *this);
    m_printing = new PrintCommands(*m_session, *m_status, *this);
    m_diskWatch = new DiskChangeWatch(*m_session, [this] { m_files->LoadDocument(); });
    connect(m_diskWatch, &DiskChangeWatch::Notice, m_status, &StatusLine::ShowNotice);
    m_files = new FileCommands(*m_session, *m_status, *m_diskWatch, *this);
    connect(m_files, &FileCommands::Loaded, this, [this] {
        ApplyOptions();
        ShowToday();
    });
    connect(m_files, &FileCommands::Saved, this, [this] {
        if (m_settingsFile.ReadCalendarServer().AfterSave) {
            if (const QString outcome = PublishDialog().PublishAfterSave(); !outcome.isEmpty()) {
                m_status->ShowWideStateText(outcome);
            }
        }
    });
    connect(m_list, &QAbstractItemView::doubleClicked, m_entries->ChangeAction(), &QAction::trigger);
    m_guideSources = new GuideSourceCommands(
        *m_session, m_settingsFile, [this]() -> TDlgGuide& { return GuideWindow(); }, *this);
    m_guideEnds = new GuideEndWatch(m_settingsFile, this);
    connect(m_guideEnds, &GuideEndWatch::Notice, m_status,
            [this](const QString& text) { m_status->ShowNotice(text, GuideEndNoticeMs); });
}

QAction* TMainWnd::OwnAction(const char* caption, const QList<QKeySequence>& keys,
                             void (TMainWnd::*handler)()) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
    return action;
}

void TMainWnd::CreateMenus() {
    const auto help = [this](const char* caption, const QList<QKeySequence>& keys, int context) {
        auto* action = new QAction(QString::fromLatin1(caption), this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, context] {
            RunGuarded(this, [this, context] {
                const BusyCursor busy;
                context == 0 ? ShowHelpIndex(this) : ShowHelpContext(context, this);
            });
        });
        return action;
    };
    m_showDuration = OwnAction("&Duration display", {QKeySequence(Qt::CTRL | Qt::Key_D)},
                               &TMainWnd::MnuOptionsDurationClick);
    m_showToolbar =
        OwnAction("&Toolbar", {QKeySequence(Qt::CTRL | Qt::Key_T)}, &TMainWnd::MnuOptionsToolbarClick);
    m_showHints = OwnAction("&Hints", {QKeySequence(Qt::CTRL | Qt::Key_H)}, &TMainWnd::MnuOptionsHintsClick);
    m_exit = OwnAction("E&xit", {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)},
                       &TMainWnd::MnuFileExitClick);
    for (QAction* action : {m_showDuration, m_showToolbar, m_showHints}) {
        // ApplyOptions sets the check marks from the settings.
        action->setCheckable(true);
    }
    const TEditHistory& history = m_session->History();
    QAction* const separator = nullptr;
    struct Menu {
        const char* Caption;
        int HelpContext;
        QList<QAction*> Entries; // nullptr: a separator
    };
    const Menu menus[] = {
        {"&File",
         41,
         {m_files->NewAction(), m_files->OpenAction(), m_files->SaveAction(), m_files->SaveAsAction(),
          OwnAction("&Import guide...", {QKeySequence(Qt::CTRL | Qt::Key_I)},
                    &TMainWnd::MnuFileImportGuideClick),
          OwnAction("&Export calendar...", {}, &TMainWnd::MnuFileExportCalendarClick),
          OwnAction("Export to a &folder (one file per entry)...", {}, &TMainWnd::MnuFileExportFolderClick),
          OwnAction("Pu&blish to calendar server...", {}, &TMainWnd::MnuFilePublishClick), separator,
          m_printing->PrintSetupAction(), m_printing->PrintAction(), separator, m_exit}},
        {"&Edit",
         42,
         {history.UndoAction, history.RedoAction, separator, m_entries->AddAction(),
          m_entries->ChangeAction(), m_entries->DeleteAction(), m_entries->SelectAllAction(),
          m_deletePast->DeletePastAction(), separator, m_entries->CutAction(), m_entries->CopyAction(),
          m_entries->PasteAction(), m_entries->RepeatAction(), separator, m_entries->ChannelListAction()}},
        {"&Search",
         43,
         {m_searches->FindDateAction(), m_searches->FindTextAction(), m_searches->FindAgainAction(),
          m_searches->NextOverlapAction(),
          OwnAction("Go to &now", {QKeySequence(Qt::CTRL | Qt::Key_G)}, &TMainWnd::MnuSearchGoToNowClick)}},
        {"&View", 46, {OwnAction("&Week grid", {}, &TMainWnd::MnuViewWeekGridClick)}},
        {"&Options",
         44,
         {m_showDuration, m_showToolbar, m_showHints,
          OwnAction("F&ont...", {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TMainWnd::MnuOptionsFontClick),
          OwnAction("&Recorders...", {}, &TMainWnd::MnuOptionsRecordersClick),
          OwnAction("Re&minders...", {}, &TMainWnd::MnuOptionsRemindersClick),
          OwnAction("&Watch rules...", {}, &TMainWnd::MnuOptionsWatchRulesClick), separator,
          m_guideSources->SourcesAction(), m_guideSources->UpdateAction()}},
        {"&Help",
         45,
         {help("&Index", {Qt::Key_F1}, 0), help("G&eneral information", {}, 20),
          help("&Main datafile", {}, 30), help("&Channel datafile", {}, 40), separator,
          OwnAction("&About...", {}, &TMainWnd::MnuHelpAboutClick)}},
    };
    for (const Menu& menu : menus) {
        QMenu* shown = menuBar()->addMenu(QString::fromLatin1(menu.Caption));
        SetMenuHelpContext(*shown, menu.HelpContext, this);
        for (QAction* action : menu.Entries) {
            if (action != nullptr) {
                shown->addAction(action);
            } else {
                shown->addSeparator();
            }
        }
    }
    // Ins, Enter and Del are the list's keys: elsewhere they keep their usual meaning.
    for (QAction* action : {m_entries->AddAction(), m_entries->ChangeAction(), m_entries->DeleteAction()}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_list->addAction(action);
    }
}

void TMainWnd::CreateToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(IconSize, IconSize));
    m_toolbar->toggleViewAction()->setVisible(false);
    MakeAccessibleToolBar(*m_toolbar, QStringLiteral("Toolbar"));
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    auto* helpInfo = new QAction(QStringLiteral("Help"), this);
    connect(helpInfo, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] {
            const BusyCursor busy;
            ShowHelpIndex(this);
        });
    });
    struct Button {
        QAction* Action;
        const char* Icon;
        const char* Hint;
        bool GroupEnd;
    };
    const Button buttons[] = {
        {m_exit, "exit", "Exit", false},
        {m_files->SaveAction(), "save", "Save", false},
        {m_printing->PrintAction(), "print", "Print", true},
        {m_entries->AddAction(), "add", "Add", false},
        {m_entries->ChangeAction(), "change", "Change", false},
        {m_entries->DeleteAction(), "delete", "Delete", true},
        {m_entries->CutAction(), "cut", "Cut", false},
        {m_entries->CopyAction(), "copy", "Copy", false},
        {m_entries->PasteAction(), "paste", "Paste", false},
        {m_entries->RepeatAction(), "repeat", "Repeat", true},
        {m_entries->ChannelListAction(), "chnlist", "Channel list", true},
        {m_searches->FindDateAction(), "find", "Find date", false},
        {m_searches->FindAgainAction(), "findagain", "Find again", true},
        {helpInfo, "help", "Help", false},
    };
    for (const Button& button : buttons) {
        QAction* action = button.Action;
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(button.Icon))));
        action->setIconVisibleInMenu(false);
        action->setToolTip(QString::fromLatin1(button.Hint));
        m_toolbar->addAction(action);
        auto* tool = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action));
        tool->setIconSize(QSize(IconSize, IconSize));
        tool->setFixedSize(ButtonSize, ButtonSize);
        tool->setAccessibleName(QString::fromLatin1(button.Hint));
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        // Tooltips follow Settings.ShowHints here.
        tool->installEventFilter(this);
        if (button.GroupEnd) {
            m_toolbar->addSeparator();
        }
    }
}

void TMainWnd::CreatePopupMenu() {
    m_popup = new TPopupMenu(this);
    struct Entry {
        const char* Caption;
        QAction* Twin;
        bool StartsColumn;
    };
    const Entry entries[] = {
        {"Add", m_entries->AddAction(), false},        {"Change", m_entries->ChangeAction(), false},
        {"Delete", m_entries->DeleteAction(), false},  {"Channel list", m_entries->ChannelListAction(), true},
        {"Find", m_searches->FindDateAction(), false}, {"Find again", m_searches->FindAgainAction(), false},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(QString::fromLatin1(entry.Caption), m_popup);
        // The key is only shown: the main menu's entry carries it.
        action->setShortcut(entry.Twin->shortcut());
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(entry.Twin->isEnabled());
        connect(entry.Twin, &QAction::enabledChanged, action, &QAction::setEnabled);
        connect(action, &QAction::triggered, entry.Twin, &QAction::trigger);
        m_popup->AddEntry(action, entry.StartsColumn);
    }
}

FontDialog& TMainWnd::FontChooser() {
    return MadeOnFirstUse(DlgFont, [this] {
        auto* dialog = new FontDialog(this);
        connect(dialog, &FontDialog::Applied, this, [this] { RunGuarded(this, [this] { DlgFontApply(); }); });
        return dialog;
    });
}

void TMainWnd::FormCreate(bool loadRemembered) {
    m_session->SetToday(::TodayText());
    m_session->Document().Channels.Clear();
    m_settings = DefaultSettings;
    m_status->Set(stNone);
    // A settings file that cannot be read is said once, and never written over with the defaults.
    const QString unreadable = UnreadableSettingsText(m_settingsFile);
    m_keepSettingsFile = !unreadable.isEmpty();
    if (m_keepSettingsFile) {
        RunWhenShown(*this, [this, unreadable] { ShowErrorBox(this, unreadable); });
    }
    if (const QString notice = LoadSettings(m_settingsFile, m_settings, m_listFont); !notice.isEmpty()) {
        RunWhenShown(*this, [this, notice] { ShowInformationBox(this, notice); });
    }
    m_session->Overlaps().SetRecorders(m_settingsFile.ReadRecorders());
    ApplyWindowPlacement();
    m_session->Document().Modified = false;
    m_searches->ForgetDate();
    // The file named on the command line takes the remembered one's place without it being read;
    // until it is open the document has no file, so nothing can be saved over the remembered one.
    m_session->SetDataFile(loadRemembered ? m_settings.DataFile : ShortText());
    if (loadRemembered) {
        m_files->OpenRememberedFile();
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
// Frame and options.

// The list opens at today; before the window is on screen the list has no height to scroll in.
void TMainWnd::ShowToday() {
    const auto scroll = [this] { ScrollToToday(*m_list, m_session->Entries(), m_session->Today()); };
    if (isVisible()) {
        scroll();
    } else {
        RunWhenShown(*this, scroll);
    }
}

void TMainWnd::ApplyOptions() {
    m_showDuration->setChecked(m_settings.ShowDuration);
    m_showToolbar->setChecked(m_settings.ShowToolBar);
    m_showHints->setChecked(m_settings.ShowHints);
    m_toolbar->setVisible(m_settings.ShowToolBar);
    // Tooltips follow Settings.ShowHints through the toolbar buttons' event filter.
    m_entries->SetShowHints(m_settings.ShowHints);
    m_session->Model().SetShowDuration(m_settings.ShowDuration);
    m_printing->SetFont(m_listFont);
    m_list->setFont(m_listFont.Font);
    const int fontHeight = QFontMetrics(m_listFont.Font).height();
    if (fontHeight > 0) {
        m_rowHeight = fontHeight;
    }
    m_list->doItemsLayout();
    m_list->viewport()->update();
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
    EditWatchRules(this, *m_session, nullptr);
}

void TMainWnd::MnuOptionsRemindersClick() {
    MadeOnFirstUse(DlgReminders, [this] {
        return new TDlgReminders(this);
    }).Execute(*Reminders, m_settingsFile);
}

void TMainWnd::MnuOptionsRecordersClick() {
    OverlapWatch& overlaps = m_session->Overlaps();
    int recorders = overlaps.Recorders();
    if (MadeOnFirstUse(DlgRecorders, [this] { return new TDlgRecorders(this); }).EditRecorders(recorders) &&
        recorders != overlaps.Recorders()) {
        overlaps.SetRecorders(recorders);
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

// ---------------------------------------------------------------------------------------------------
// The list's keys and mouse.

bool TMainWnd::ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Delete && held == Qt::ShiftModifier) {
        m_entries->CutAction()->trigger();
    } else if (key == Qt::Key_Insert && held == Qt::ControlModifier) {
        m_entries->CopyAction()->trigger();
    } else if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        m_entries->PasteAction()->trigger();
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
    if (!moves || m_session->SelectedIndex() >= 0 || m_session->Entries().Count() == 0) {
        return false;
    }
    m_session->SelectRow(std::max(m_list->currentIndex().row(), 0));
    return true;
}

// A command's key does nothing while the command is not available, as its menu entry is greyed: the
// list must not take it for one of its own (Ctrl+A would select every row).
bool TMainWnd::IsKeyOfUnavailableCommand(const QKeyEvent& key) const {
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction* menu : menuBar()->actions()) {
        for (const QAction* action : menu->menu()->actions()) {
            if (!action->isEnabled() && action->shortcuts().contains(pressed)) {
                return true;
            }
        }
    }
    return false;
}

bool TMainWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && qobject_cast<QToolButton*>(watched) != nullptr) {
        return !m_settings.ShowHints;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (SelectFirstRowOnMove(key->key()) || IsKeyOfUnavailableCommand(*key)) {
            return true;
        }
        bool handled = false;
        RunGuarded(this, [&] { handled = ListBoxKeyDown(key->key(), key->modifiers()); });
        // The view's own Ctrl+Ins would put the row's text on the clipboard instead of the entry.
        return handled;
    }
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::ContextMenu) {
            m_popup->Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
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
// Guide, calendar, Go to now, help, closing.

TDlgExport& TMainWnd::ExportDialog() {
    return MadeOnFirstUse(DlgExport, [this] { return new TDlgExport(this); });
}

void TMainWnd::MnuFileExportCalendarClick() {
    const QString summary = ExportDialog().Run(m_session->Entries(), m_session->Channels(),
                                               PathText(m_session->DataFile()), Reminders->Options());
    if (!summary.isEmpty()) {
        m_status->ShowWideStateText(summary);
    }
}

void TMainWnd::MnuFileExportFolderClick() {
    const QString summary =
        ExportDialog().RunFolder(m_session->Entries(), m_session->Channels(), Reminders->Options());
    if (!summary.isEmpty()) {
        m_status->ShowWideStateText(summary);
    }
}

TDlgPublish& TMainWnd::PublishDialog() {
    return MadeOnFirstUse(DlgPublish, [this] {
        return new TDlgPublish(
            *m_session, m_settingsFile, [this] { return Reminders->Options(); }, this);
    });
}

void TMainWnd::MnuFilePublishClick() {
    PublishDialog().Edit();
}

TDlgGuide& TMainWnd::GuideWindow() {
    return MadeOnFirstUse(DlgGuide, [this] {
        auto* guide = new TDlgGuide(*m_session, m_session->Overlaps(), m_settingsFile, this);
        guide->RememberLayoutIn(m_keepSettingsFile ? nullptr : &m_settingsFile);
        m_guideSources->ConnectButtons(*guide);
        return guide;
    });
}

TWeekGrid& TMainWnd::WeekGrid() {
    return MadeOnFirstUse(DlgWeekGrid,
                          [this] { return new TWeekGrid(*m_session, m_entries->ChangeAction(), this); });
}

void TMainWnd::MnuViewWeekGridClick() {
    WeekGrid().ShowWeek();
}

void TMainWnd::MnuFileImportGuideClick() {
    GuideWindow().ChooseAndRead();
}

void TMainWnd::MnuSearchGoToNowClick() {
    ShowRowAtTop(*m_list, m_now->FirstRowFromNow());
}

void TMainWnd::MnuHelpAboutClick() {
    MadeOnFirstUse(AboutBox, [this] { return new TAboutBox(this); }).ShowAbout();
}

void TMainWnd::MnuFileExitClick() {
    close();
}

bool TMainWnd::FormCloseQuery() {
    bool allowed = false;
    RunGuarded(this, [this, &allowed] { allowed = m_files->QuerySave(); });
    return allowed;
}

void TMainWnd::FormClose() {
    StoreWindowPlacement();
    if (!m_keepSettingsFile) {
        SaveSettings(m_settingsFile, m_settings, m_listFont, this);
    }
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
