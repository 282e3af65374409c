#pragma once
// The main window: the document, the entry list with its toolbar, menus and status line, and every
// command the user gives from it, from start-up to shutdown.

#include <QMainWindow>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/scheduledocument.h"
#include "support/shorttext.h"
#include "ui/edithistory.h"
#include "ui/entrylistmodel.h"
#include "ui/settings.h"

class DiskChangeWatch;
class FontDialog;
class QAction;
class QFileDialog;
class QLabel;
class QListView;
class QMenu;
class QToolBar;
class QToolButton;
class TAboutBox;
class TDlgAdd;
class TDlgChange;
class TDlgChnAdd;
class TDlgChnChg;
class TDlgChnDel;
class TDlgChnList;
class TDlgDelete;
class TDlgExport;
class TDlgFindDate;
class TDlgFindText;
class TDlgReminders;
class ReminderScheduler;
class TDlgGuide;
class TDlgRecorders;
class OverlapWatch;

inline constexpr int StatusTextCount = 7;
extern const char* const StatusTexts[StatusTextCount];

// A pop-up menu whose entries stand in columns (Qt's own menu cannot be told where a column breaks).
// It looks and behaves like a menu: hover highlight, click, arrow keys, Enter, Esc.
class TPopupMenu final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPopupMenu)
public:
    explicit TPopupMenu(QWidget* parent = nullptr);
    // Adds an entry; startsColumn begins a new column with it.
    void AddEntry(QAction* action, bool startsColumn = false);
    QList<QAction*> Entries() const;
    void Popup(const QPoint& globalPos);
    QRect EntryRect(int entry) const;

signals:
    void AboutToShow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Entry {
        QAction* Action;
        int Column;
        QRect Rect;
    };
    void Arrange();
    int EntryAt(const QPoint& pos) const;
    void Choose(int entry);
    void MoveWithin(int step);
    void MoveAcross(int step);
    QList<Entry> m_entries;
    int m_current = -1;
};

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

    // Controls.
    QToolBar* Toolbar = nullptr;
    // A command such as adding an entry has a tool button here, an action in the main menu and
    // another in the pop-up menu. Code that changes how a command is shown has to reach every one
    // of these that exists for it.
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
    // A plain QWidget, distinct from QMainWindow::statusBar(), which creates and installs a
    // QStatusBar when the window has none.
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
    QAction* MnuEditCut = nullptr;
    QAction* MnuEditCopy = nullptr;
    QAction* MnuEditPaste = nullptr;
    QAction* MnuEditRepeat = nullptr;
    QAction* MnuEditChnList = nullptr;
    QAction* MnuSearchFind = nullptr;
    QAction* MnuSearchFindAgain = nullptr;
    QAction* MnuSearchFindText = nullptr;
    QAction* MnuSearchNextOverlap = nullptr;
    QAction* MnuOptionsDuration = nullptr;
    QAction* MnuOptionsToolbar = nullptr;
    QAction* MnuOptionsHints = nullptr;
    QAction* MnuOptionsFont = nullptr;
    QAction* MnuOptionsRecorders = nullptr;
    QAction* MnuOptionsReminders = nullptr;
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

    // Dialogs, created with the window and living as long as it.
    QFileDialog* DlgFileOpen = nullptr;
    QFileDialog* DlgFileSaveAs = nullptr;
    FontDialog* DlgFont = nullptr;
    TAboutBox* AboutBox = nullptr;
    TDlgAdd* DlgAdd = nullptr;
    TDlgChange* DlgChange = nullptr;
    TDlgDelete* DlgDelete = nullptr;
    TDlgFindDate* DlgFindDate = nullptr;
    TDlgFindText* DlgFindText = nullptr;
    TDlgRecorders* DlgRecorders = nullptr;
    TDlgChnAdd* DlgChnAdd = nullptr;
    TDlgChnChg* DlgChnChg = nullptr;
    TDlgChnDel* DlgChnDel = nullptr;
    TDlgChnList* DlgChnList = nullptr;
    TDlgReminders* DlgReminders = nullptr;
    // Desktop reminders of the entries, following the list.
    ReminderScheduler* Reminders = nullptr;
    TDlgExport* DlgExport = nullptr;
    TDlgGuide* DlgGuide = nullptr; // the guide window, made when first asked for

    // State.
    std::int8_t StatusIndex() const { return m_statusIndex; }
    const TSettings& Settings() const { return m_settings; }
    const ChannelTable& Channels() const { return m_document.Channels; }
    const EntryList& Entries() const { return m_document.Entries; }
    bool Modified() const { return m_document.Modified; }
    ShortText FindDate() const { return m_findDate; }
    ShortText FindText() const { return m_findText; }
    ShortText TodayText() const { return m_todayText; }
    const TListFont& ListFont() const { return m_listFont; }
    const OverlapWatch& Overlaps() const { return *m_overlaps; }
    int RowHeight() const { return m_rowHeight; }
    int SelectedIndex() const;
    void SelectRow(int row);

    std::int8_t SetStatus(std::int8_t index);

    // Availability.
    bool CanPrint() const;
    bool CanChange() const;
    bool CanDelete() const;
    bool CanCut() const;
    bool CanCopy() const;
    bool CanRepeat() const;
    bool CanPaste() const;
    bool CanFind() const;
    bool CanFindAgain() const;
    bool CanNextOverlap() const;
    void UpdateCommands();
    void ApplyOptions();

    // The document.
    bool LoadDocument();
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveOrSaveAs();
    bool QuerySave();

    // Every change of the entry list goes through these two; each change is one step of the history,
    // named step (empty: "Add entry", "Delete entry").
    bool InsertEntry(ShortText line, const QString& step = {});
    void DeleteSelectedEntry(const QString& step = {});

    // The edit history. ApplyEdit is one step that replaces the removed lines of the entry list by the
    // inserted ones and, when given, the channel table by channels; it selects the last inserted line.
    // removedRow is the row of the first removed line when known (the selected row).
    TEditHistory* History() const { return m_history; }
    void ApplyEdit(const QString& step, std::vector<ShortText> removed, std::vector<ShortText> inserted,
                   std::optional<ChannelTable> channels = std::nullopt, int removedRow = -1);
    // After the document was loaded or emptied: no steps to take back, the present state counts as saved.
    void ResetHistory();
    // Entries taken from a guide, with the channel lines made for them, as one step of the history:
    // the lines (in list order) are added, the first one selected.
    void AddImportedEntries(const std::vector<ShortText>& lines,
                            const std::vector<ShortText>& newChannelLines);

    // Event handlers; each returns at once when its command is not available.
    void MnuFileClick();
    void MnuEditClick();
    void MnuSearchClick();
    void PopupMenuPopup();
    void MnuFileNewClick();
    void MnuFileOpenClick();
    // The data file named on the command line, opened as File Open opens the chosen file.
    void OpenCommandLineFile(const QString& path);
    void MnuFileSaveClick();
    void MnuFileSaveAsClick();
    void MnuFileExportCalendarClick();
    void MnuFileImportGuideClick();
    void MnuFilePrintSetupClick();
    void MnuFilePrintClick();
    void MnuFileExitClick();
    void MnuEditAddClick();
    void MnuEditChangeClick();
    void MnuEditDeleteClick();
    void MnuEditCutClick();
    void MnuEditCopyClick();
    void MnuEditPasteClick();
    void MnuEditRepeatClick();
    void MnuEditChnListClick();
    void MnuSearchFindClick();
    void MnuSearchFindAgainClick();
    void MnuSearchFindTextClick();
    void MnuSearchNextOverlapClick();
    void MnuOptionsDurationClick();
    void MnuOptionsToolbarClick();
    void MnuOptionsHintsClick();
    void MnuOptionsFontClick();
    void MnuOptionsRecordersClick();
    void MnuOptionsRemindersClick();
    void DlgFontApply();
    void MnuHelpClick(const QObject* sender);
    void MnuHelpAboutClick();
    void ListBoxClick();
    // True when the key was one of the list's extra clipboard keys.
    bool ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers);

    void CopyEntry();
    void CutEntry();
    void PasteEntry();
    void RepeatEntry();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Qt calls this only for objects on which the window was installed as a filter. Returning true
    // stops the event there, so events that are not dealt with need a false result or the base
    // class's answer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SelectFirstRowOnMove(int key);
    void CreateControls();
    void CreateMenus();
    void CreateToolbar();
    void CreatePopupMenu();
    void CreateDialogs();
    void FormCreate(bool loadRemembered);
    bool FormCloseQuery();
    void FormClose();
    void MakeTodayText();
    void ApplyWindowPlacement();
    void StoreWindowPlacement();
    bool ChoosePrinter();
    bool TakeChosenPath(const QFileDialog& dialog);
    bool TakePath(const QString& chosen);
    void OpenTakenPath();
    void EnableMenuEntries(bool enable);
    // The status line's left panel, while it has no status text of its own, counts the clashes.
    void ShowOverlapStatus(std::int8_t index);
    void ShowWideStateText(const QString& text);

    std::int8_t m_statusIndex = 0;
    const SettingsFile m_settingsFile;
    TSettings m_settings = DefaultSettings;
    ScheduleDocument m_document;
    ShortText m_findDate;
    ShortText m_findText;
    // Which find Find again repeats: the one that last took a date or a text.
    bool m_lastFindWasText = false;
    ShortText m_todayText;
    TListFont m_listFont = DefaultListFont();
    int m_rowHeight = 20;
    bool m_selectingByProgram = false;
    EntryListModel* m_model = nullptr;
    EntryRowDelegate* m_delegate = nullptr;
    TEditTarget m_editTarget;
    TEditHistory* m_history = nullptr;
    DiskChangeWatch* m_diskWatch = nullptr;
    OverlapWatch* m_overlaps = nullptr;
};
