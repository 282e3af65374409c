// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: shows the session's list with the toolbar, menus and status line built from the
// commands' actions, and keeps the window's own settings, from start-up to shutdown.

#include <QMainWindow>
#include <string>

#include "core/settingsfile.h"
#include "ui/session/settings.h"

class DeletePastCommand;
class DiskChangeWatch;
class EntryCommands;
class EntryRowDelegate;
class FileCommands;
class FontDialog;
class GuideEndWatch;
class GuideSourceCommands;
class InstanceBus;
class ListSession;
class NowWatch;
class PrintCommands;
class QAction;
class QKeyEvent;
class QListView;
class QToolBar;
class ReminderScheduler;
class SearchCommands;
class StatusLine;
class TAboutBox;
class TDlgExport;
class TDlgPublish;
class TDlgGuide;
class TWeekGrid;
class TDlgRecorders;
class TDlgReminders;
class TPopupMenu;

class TMainWnd final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWnd)
public:
    // iniFileName, when given, replaces the settings file computed from the program file (tests).
    explicit TMainWnd(const std::string& iniFileName = {}, QWidget* parent = nullptr);
    // startFile, when not empty, is the data file named on the command line: the file the settings
    // remember is not loaded, and startFile is opened once the window is on screen.
    TMainWnd(const std::string& iniFileName, const QString& startFile, QWidget* parent = nullptr);
    ~TMainWnd() override;

    // The list, and the units that carry out the commands on it.
    ListSession& Session() const { return *m_session; }
    FileCommands& Files() const { return *m_files; }
    EntryCommands& EntryEdits() const { return *m_entries; }
    SearchCommands& Searches() const { return *m_searches; }
    DeletePastCommand& DeletePast() const { return *m_deletePast; }
    PrintCommands& Printing() const { return *m_printing; }
    GuideSourceCommands& GuideSources() const { return *m_guideSources; }
    NowWatch& Now() const { return *m_now; }

    // What the window shows.
    QListView* ListView() const { return m_list; }
    StatusLine& Status() const { return *m_status; }
    QToolBar* ToolBar() const { return m_toolbar; }
    TPopupMenu* Popup() const { return m_popup; }

    // The window's own settings.
    const TSettings& Settings() const { return m_settings; }
    const TListFont& ListFont() const { return m_listFont; }
    int RowHeight() const { return m_rowHeight; }

    // Dialogs and windows of the window's own, made when first used (null until then).
    FontDialog* DlgFont = nullptr;
    TAboutBox* AboutBox = nullptr;
    TDlgRecorders* DlgRecorders = nullptr;
    TDlgReminders* DlgReminders = nullptr;
    TDlgExport* DlgExport = nullptr;
    TDlgGuide* DlgGuide = nullptr;
    TDlgPublish* DlgPublish = nullptr;
    TDlgExport& ExportDialog();
    TDlgPublish& PublishDialog();
    TDlgGuide& GuideWindow();
    TWeekGrid* DlgWeekGrid = nullptr; // View > Week grid
    TWeekGrid& WeekGrid();
    // Desktop reminders of the entries, following the list.
    ReminderScheduler* Reminders = nullptr;
    // This copy's claim on its data file, against other copies of the program on the same file.
    InstanceBus* Instance = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateUnits();
    void CreateMenus();
    void CreateToolbar();
    void CreatePopupMenu();
    QAction* OwnAction(const char* caption, const QList<QKeySequence>& keys, void (TMainWnd::*handler)());
    void ApplyOptions();
    FontDialog& FontChooser();
    void ShowToday();
    void FormCreate(bool loadRemembered);
    bool FormCloseQuery();
    void FormClose();
    void ApplyWindowPlacement();
    void StoreWindowPlacement();
    bool ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool SelectFirstRowOnMove(int key);
    bool IsKeyOfUnavailableCommand(const QKeyEvent& key) const;

    void MnuFileExportCalendarClick();
    void MnuFileExportFolderClick();
    void MnuFilePublishClick();
    void MnuFileImportGuideClick();
    void MnuFileExitClick();
    void MnuSearchGoToNowClick();
    void MnuViewWeekGridClick();
    void MnuOptionsDurationClick();
    void MnuOptionsToolbarClick();
    void MnuOptionsHintsClick();
    void MnuOptionsFontClick();
    void MnuOptionsRecordersClick();
    void MnuOptionsRemindersClick();
    void MnuOptionsWatchRulesClick();
    void DlgFontApply();
    void MnuHelpAboutClick();

    const SettingsFile m_settingsFile;
    TSettings m_settings = DefaultSettings;
    bool m_keepSettingsFile = false; // it could not be read at the start
    TListFont m_listFont = DefaultListFont();
    int m_rowHeight = 20;
    ListSession* m_session = nullptr;
    QListView* m_list = nullptr;
    EntryRowDelegate* m_delegate = nullptr;
    StatusLine* m_status = nullptr;
    QToolBar* m_toolbar = nullptr;
    TPopupMenu* m_popup = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_showDuration = nullptr;
    QAction* m_showToolbar = nullptr;
    QAction* m_showHints = nullptr;
    EntryCommands* m_entries = nullptr;
    SearchCommands* m_searches = nullptr;
    FileCommands* m_files = nullptr;
    PrintCommands* m_printing = nullptr;
    DeletePastCommand* m_deletePast = nullptr;
    GuideSourceCommands* m_guideSources = nullptr;
    GuideEndWatch* m_guideEnds = nullptr;
    DiskChangeWatch* m_diskWatch = nullptr;
    NowWatch* m_now = nullptr;
};
