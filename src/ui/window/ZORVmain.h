// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: builds the entry list with its toolbar, menus and status line and wires them to the
// units that carry out the commands, from start-up to shutdown.

#include <QListView>
#include <QMainWindow>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/scheduledocument.h"
#include "platform/columnpopupmenu.h"
#include "support/shorttext.h"
#include "ui/commands/deletepastcommand.h"
#include "ui/session/edithistory.h"
#include "ui/commands/entrycommands.h"
#include "ui/session/entrylistmodel.h"
#include "ui/commands/filecommands.h"
#include "ui/session/listhost.h"
#include "ui/session/nowwatch.h"
#include "ui/commands/searchcommands.h"
#include "ui/session/settings.h"
#include "ui/window/statusline.h"
#include "ui/window/todayscroll.h"

class DiskChangeWatch;
class FontDialog;
class QAction;
class QLabel;
class QListView;
class QMenu;
class QToolBar;
class QToolButton;
class TAboutBox;
class TDlgExport;
class TDlgReminders;
class InstanceBus;
class ReminderScheduler;
class TDlgGuide;
class TDlgRecorders;
class OverlapWatch;

class TMainWnd final : public QMainWindow, public ListHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWnd)
public:
    // iniFileName, when given, replaces the settings file computed from the program file (tests).
    explicit TMainWnd(const std::string& iniFileName = {}, QWidget* parent = nullptr);
    // startFile, when not empty, is the data file named on the command line: the file the settings
    // remember is not loaded, and startFile is opened once the window is on screen.
    TMainWnd(const std::string& iniFileName, const QString& startFile, QWidget* parent = nullptr);
    ~TMainWnd() override;

    // Controls.
    QToolBar* Toolbar = nullptr;
    QToolButton* BtnFileExit = nullptr;
    QToolButton* BtnFileSave = nullptr;
    QToolButton* BtnFilePrint = nullptr;
    QToolButton* BtnEditAdd = nullptr;
    QToolButton* BtnEditChange = nullptr;
    QToolButton* BtnEditDelete = nullptr;
    QToolButton* BtnEditCut = nullptr;
    QToolButton* BtnEditCopy = nullptr;
    QToolButton* BtnEditPaste = nullptr;
    QToolButton* BtnEditRepeat = nullptr;
    QToolButton* BtnEditChnList = nullptr;
    QToolButton* BtnSearchFind = nullptr;
    QToolButton* BtnSearchFindAgain = nullptr;
    QToolButton* BtnHelpInfo = nullptr;
    QListView* ListBox = nullptr;
    QWidget* StatusBar = nullptr;
    QLabel* StatusState = nullptr;
    QLabel* StatusFilename = nullptr;

    // Main menu.
    QMenu* MnuFile = nullptr;
    QMenu* MnuEdit = nullptr;
    QMenu* MnuSearch = nullptr;
    QMenu* MnuOptions = nullptr;
    QMenu* MnuHelp = nullptr;
    QAction* MnuFileNew = nullptr;
    QAction* MnuFileOpen = nullptr;
    QAction* MnuFileSave = nullptr;
    QAction* MnuFileSaveAs = nullptr;
    QAction* MnuFileExportCalendar = nullptr;
    QAction* MnuFileImportGuide = nullptr;
    QAction* MnuFilePrintSetup = nullptr;
    QAction* MnuFilePrint = nullptr;
    QAction* MnuFileExit = nullptr;
    QAction* MnuEditUndo = nullptr;
    QAction* MnuEditRedo = nullptr;
    QAction* MnuEditAdd = nullptr;
    QAction* MnuEditChange = nullptr;
    QAction* MnuEditDelete = nullptr;
    QAction* MnuEditSelectAll = nullptr;
    QAction* MnuEditDeletePast = nullptr;
    QAction* MnuEditCut = nullptr;
    QAction* MnuEditCopy = nullptr;
    QAction* MnuEditPaste = nullptr;
    QAction* MnuEditRepeat = nullptr;
    QAction* MnuEditChnList = nullptr;
    QAction* MnuSearchFind = nullptr;
    QAction* MnuSearchFindAgain = nullptr;
    QAction* MnuSearchFindText = nullptr;
    QAction* MnuSearchNextOverlap = nullptr;
    QAction* MnuSearchGoToNow = nullptr;
    QAction* MnuOptionsDuration = nullptr;
    QAction* MnuOptionsToolbar = nullptr;
    QAction* MnuOptionsHints = nullptr;
    QAction* MnuOptionsFont = nullptr;
    QAction* MnuOptionsRecorders = nullptr;
    QAction* MnuOptionsReminders = nullptr;
    QAction* MnuOptionsWatchRules = nullptr;
    QAction* MnuHelpIndex = nullptr;
    QAction* MnuHelpGeneral = nullptr;
    QAction* MnuHelpMainData = nullptr;
    QAction* MnuHelpChnData = nullptr;
    QAction* MnuHelpAbout = nullptr;

    // Pop-up menu of the list.
    TPopupMenu* PopupMenu = nullptr;
    QAction* PopEditAdd = nullptr;
    QAction* PopEditChange = nullptr;
    QAction* PopEditDelete = nullptr;
    QAction* PopEditChnList = nullptr;
    QAction* PopSearchFind = nullptr;
    QAction* PopSearchFindAgain = nullptr;

    // Dialogs and windows of the window's own, made when first used (null until then).
    FontDialog* DlgFont = nullptr;
    TAboutBox* AboutBox = nullptr;
    TDlgRecorders* DlgRecorders = nullptr;
    TDlgReminders* DlgReminders = nullptr;
    TDlgExport* DlgExport = nullptr;
    TDlgGuide* DlgGuide = nullptr;
    TDlgExport& ExportDialog();
    // Desktop reminders of the entries, following the list.
    ReminderScheduler* Reminders = nullptr;
    // This copy's claim on its data file, against other copies of the program on the same file.
    InstanceBus* Instance = nullptr;
    // The units that carry out the commands.
    FileCommands& Files() const { return *m_files; }
    EntryCommands& EntryEdits() const { return *m_entries; }
    SearchCommands& Searches() const { return *m_searches; }

    // State.
    std::int8_t StatusIndex() const { return m_status->Index(); }
    const TSettings& Settings() const { return m_settings; }
    const ChannelTable& Channels() const override { return m_document.Channels; }
    const EntryList& Entries() const override { return m_document.Entries; }
    bool Modified() const { return m_document.Modified; }
    ShortText FindDate() const { return m_searches->FindDate(); }
    ShortText FindText() const { return m_searches->FindText(); }
    ShortText TodayText() const { return m_todayText; }
    const TListFont& ListFont() const { return m_listFont; }
    const OverlapWatch& Overlaps() const { return *m_overlaps; }
    NowWatch& Now() const { return *m_now; }
    DeletePastCommand& DeletePast() const { return *m_deletePast; }
    int RowHeight() const { return m_rowHeight; }
    int SelectedIndex() const override;
    void SelectRow(int row) override;
    QWidget& HostWindow() override { return *this; }
    const QAbstractItemModel& ListModel() const override { return *m_model; }
    ShortText DataFile() const override { return m_settings.DataFile; }
    void ReadAgain() override;
    void ShowNotice(const QString& text, int milliseconds) override {
        m_status->ShowNotice(text, milliseconds);
    }

    std::int8_t SetStatus(std::int8_t index) { return m_status->Set(index); }

    // Availability.
    bool CanPrint() const;
    bool CanChange() const { return m_entries->CanChange(); }
    bool CanDelete() const { return m_entries->CanDelete(); }
    bool CanCut() const { return m_entries->CanCut(); }
    bool CanCopy() const { return m_entries->CanCopy(); }
    bool CanRepeat() const { return m_entries->CanRepeat(); }
    bool CanPaste() const { return m_entries->CanPaste(); }
    bool CanFind() const { return m_searches->CanFind(); }
    bool CanFindAgain() const { return m_searches->CanFindAgain(); }
    bool CanNextOverlap() const { return m_searches->CanNextOverlap(); }
    void UpdateCommands() override;
    void ApplyOptions();

    // The document.
    bool LoadDocument() { return m_files->LoadDocument(); }
    bool SaveDocument() { return m_files->SaveDocument(); }
    bool QuerySave() { return m_files->QuerySave(); }

    // The edit commands' steps (see EntryCommands).
    bool InsertEntry(ShortText line, const QString& step = {});
    void DeleteSelectedEntry(const QString& step = {}) { m_entries->DeleteSelectedEntry(step); }

    TEditHistory* History() const override { return m_entries->History(); }
    void ApplyEdit(const QString& step, std::vector<ShortText> removed, std::vector<ShortText> inserted,
                   std::optional<ChannelTable> channels = std::nullopt, int removedRow = -1) {
        m_entries->ApplyEdit(step, std::move(removed), std::move(inserted), std::move(channels), removedRow);
    }
    void AddImportedEntries(const std::vector<ShortText>& lines,
                            const std::vector<ShortText>& newChannelLines, const QString& step) override {
        m_entries->AddImportedEntries(lines, newChannelLines, step);
    }
    bool IsClashing(int row) const override;

    // Event handlers; each returns at once when its command is not available.
    void MnuFileClick();
    void MnuEditClick();
    void MnuSearchClick();
    void PopupMenuPopup();
    void MnuFileNewClick() { m_files->NewClick(); }
    void MnuFileOpenClick() { m_files->OpenClick(); }
    void OpenCommandLineFile(const QString& path) { m_files->OpenCommandLineFile(path); }
    void MnuFileSaveClick() { m_files->SaveClick(); }
    void MnuFileSaveAsClick() { m_files->SaveAsClick(); }
    void MnuFileExportCalendarClick();
    void MnuFileImportGuideClick();
    void MnuFilePrintSetupClick();
    void MnuFilePrintClick();
    void MnuFileExitClick();
    void MnuEditAddClick() { m_entries->AddClick(); }
    void MnuEditChangeClick() { m_entries->ChangeClick(); }
    void MnuEditDeleteClick() { m_entries->DeleteClick(); }
    void MnuEditCutClick() { m_entries->CutEntry(); }
    void MnuEditCopyClick() { m_entries->CopyEntry(); }
    void MnuEditPasteClick() { m_entries->PasteEntry(); }
    void MnuEditRepeatClick() { m_entries->RepeatEntry(); }
    void MnuEditChnListClick() { m_entries->ChannelListClick(); }
    void MnuEditSelectAllClick() { ListBox->selectAll(); }
    void MnuEditDeletePastClick() { m_deletePast->Click(); }
    void MnuSearchGoToNowClick() { ShowRowAtTop(*ListBox, m_now->FirstRowFromNow()); }
    void MnuSearchFindClick() { m_searches->FindDateClick(); }
    void MnuSearchFindAgainClick() { m_searches->FindAgainClick(); }
    void MnuSearchFindTextClick() { m_searches->FindTextClick(); }
    void MnuSearchNextOverlapClick() { m_searches->NextOverlapClick(); }
    void MnuOptionsDurationClick();
    void MnuOptionsToolbarClick();
    void MnuOptionsHintsClick();
    void MnuOptionsFontClick();
    void MnuOptionsRecordersClick();
    void MnuOptionsRemindersClick();
    void MnuOptionsWatchRulesClick();
    void DlgFontApply();
    void MnuHelpClick(const QObject* sender);
    void MnuHelpAboutClick();
    void ListBoxClick();
    // True when the key was one of the list's extra clipboard keys.
    bool ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SelectFirstRowOnMove(int key);
    void CreateControls();
    void CreateMenus();
    void CreateToolbar();
    void CreatePopupMenu();
    FontDialog& FontChooser();
    void ShowToday();
    void FormCreate(bool loadRemembered);
    bool FormCloseQuery();
    void FormClose();
    void ApplyWindowPlacement();
    void StoreWindowPlacement();
    void EnableMenuEntries(bool enable);
    const SettingsFile m_settingsFile;
    TSettings m_settings = DefaultSettings;
    ScheduleDocument m_document;
    ShortText m_todayText;
    TListFont m_listFont = DefaultListFont();
    int m_rowHeight = 20;
    bool m_selectingByProgram = false;
    EntryListModel* m_model = nullptr;
    EntryRowDelegate* m_delegate = nullptr;
    StatusLine* m_status = nullptr;
    EntryCommands* m_entries = nullptr;
    SearchCommands* m_searches = nullptr;
    FileCommands* m_files = nullptr;
    DiskChangeWatch* m_diskWatch = nullptr;
    OverlapWatch* m_overlaps = nullptr;
    NowWatch* m_now = nullptr;
    DeletePastCommand* m_deletePast = nullptr;
};
