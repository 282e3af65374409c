#include "ui/ZORVmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "channels/Zorvcadd.h"
#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "channels/Zorvechn.h"
#include "core/cp1252.h"
#include "model/datesearch.h"
#include "model/entryline.h"
#include "model/textsearch.h"
#include "platform/busycursor.h"
#include "platform/clipboardtext.h"
#include "platform/errorreport.h"
#include "platform/fontdialog.h"
#include "platform/helpviewer.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "platform/printerstream.h"
#include "platform/whenshown.h"
#include "support/calendar.h"
#include "support/failure.h"
#include "ui/ZORVabou.h"
#include "ui/ZORVeadd.h"
#include "ui/ZORVechg.h"
#include "ui/ZORVedel.h"
#include "ui/Zorvsdat.h"
#include "ui/calendarexportdialog.h"
#include "ui/diskchangewatch.h"
#include "ui/entrydialog.h"
#include "ui/entrylistview.h"
#include "ui/findtextdialog.h"
#include "ui/guidewindow.h"
#include "ui/overlapwatch.h"
#include "ui/recordersdialog.h"
#include "ui/reminderscheduler.h"
#include "ui/remindersdialog.h"
#include "ui/todayscroll.h"

const char* const StatusTexts[StatusTextCount] = {
    "", "", "Searching...", "Reading...", "Saving...", "Printing...", "Print Setup..."};

namespace {

// The program's settings file, at iniFileName when one is given (main() and tests hand it down).
SettingsFile ProgramSettingsFile(const std::string& iniFileName) {
    const std::string programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    return SettingsFile(iniFileName.empty() ? MakeIniFileName(programPath) : iniFileName,
                        MakeIniSection(programPath));
}

constexpr int StatusBarHeight = 21;
constexpr int StatusStateWidth = 86;
constexpr int ButtonSize = 20;
constexpr int IconSize = 16;
const char* const HelpContextProperty = "zorvHelpContext";

// The length is passed along because a ShortText has no terminating zero after its characters. An
// empty path gives an empty string.
QString PathText(ShortText path) {
    return QFile::decodeName(QByteArray(path.Data(), path.Length()));
}

// The open dialog asks before it hands back the name of a file that does not exist; it creates nothing.
class TOpenDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QFileInfo chosen(files.first());
            if (!chosen.exists() && chosen.dir().exists() &&
                AskConfirm(this, chosen.filePath() +
                                     QStringLiteral("\nThis file does not exist.\nCreate the file?")) !=
                    MsgAnswer::Yes) {
                return;
            }
        }
        QFileDialog::accept();
    }
};

void SetUpFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // "*.zvd" matches .zvd in any case: the old program's files are WEEK.ZVD, new ones week.zvd.
    dialog.setNameFilters({QStringLiteral("zorv data (*.zvd)"), QStringLiteral("all files (*.*)")});
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Linux names carry lower-case extensions; the channel file keeps its ".ZVC".
    dialog.setDefaultSuffix(QStringLiteral("zvd"));
    dialog.setFileMode(QFileDialog::AnyFile);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The two-column pop-up menu.

TPopupMenu::TPopupMenu(QWidget* parent) : QWidget(parent, Qt::Popup) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void TPopupMenu::AddEntry(QAction* action, bool startsColumn) {
    const int column = m_entries.isEmpty() ? 0 : m_entries.last().Column + (startsColumn ? 1 : 0);
    m_entries.append({action, column, QRect()});
}

QList<QAction*> TPopupMenu::Entries() const {
    QList<QAction*> actions;
    for (const Entry& entry : m_entries) {
        actions.append(entry.Action);
    }
    return actions;
}

QRect TPopupMenu::EntryRect(int entry) const {
    return m_entries.at(entry).Rect;
}

void TPopupMenu::Arrange() {
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this) + frame;
    const int vmargin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this) + frame;
    const QFontMetrics metrics(font());
    int x = margin;
    int bottom = 0;
    int column = 0;
    std::size_t first = 0;
    while (first < static_cast<std::size_t>(m_entries.size())) {
        std::size_t last = first;
        int width = 0;
        int height = 0;
        while (last < static_cast<std::size_t>(m_entries.size()) && m_entries[last].Column == column) {
            QStyleOptionMenuItem option;
            option.initFrom(this);
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.text = m_entries[last].Action->text() + QLatin1Char('\t') +
                          m_entries[last].Action->shortcut().toString(QKeySequence::NativeText);
            const QSize textSize(metrics.horizontalAdvance(option.text) + metrics.averageCharWidth() * 4,
                                 metrics.height());
            const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &option, textSize, this);
            width = std::max(width, size.width());
            height = std::max(height, size.height());
            ++last;
        }
        int y = vmargin;
        for (std::size_t i = first; i < last; ++i) {
            m_entries[i].Rect = QRect(x, y, width, height);
            y += height;
        }
        bottom = std::max(bottom, y);
        x += width;
        first = last;
        ++column;
    }
    resize(x + margin, bottom + vmargin);
}

void TPopupMenu::Popup(const QPoint& globalPos) {
    emit AboutToShow();
    Arrange();
    m_current = -1;
    QPoint pos = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        // Like a menu, it opens to the left or upwards where the screen ends.
        const QRect area = screen->availableGeometry();
        if (pos.x() + width() > area.right()) {
            pos.rx() -= width();
        }
        if (pos.y() + height() > area.bottom()) {
            pos.ry() -= height();
        }
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

void TPopupMenu::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOption panel;
    panel.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.rect = entry.Rect;
        option.menuRect = rect();
        option.text = entry.Action->text() + QLatin1Char('\t') +
                      entry.Action->shortcut().toString(QKeySequence::NativeText);
        option.reservedShortcutWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("Ctrl+F")) + 8;
        option.maxIconWidth = 0;
        option.state &= ~(QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Sunken);
        if (entry.Action->isEnabled()) {
            option.state |= QStyle::State_Enabled;
        } else {
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (i == m_current) {
            option.state |= QStyle::State_Selected;
        }
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
}

int TPopupMenu::EntryAt(const QPoint& pos) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).Rect.contains(pos)) {
            return i;
        }
    }
    return -1;
}

void TPopupMenu::mouseMoveEvent(QMouseEvent* event) {
    const int entry = EntryAt(event->position().toPoint());
    if (entry != m_current) {
        m_current = entry;
        update();
    }
}

void TPopupMenu::leaveEvent(QEvent* /*event*/) {
    m_current = -1;
    update();
}

void TPopupMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Choose(EntryAt(event->position().toPoint()));
    }
}

void TPopupMenu::Choose(int entry) {
    if (entry < 0 || !m_entries.at(entry).Action->isEnabled()) {
        return;
    }
    hide();
    m_entries.at(entry).Action->trigger();
}

void TPopupMenu::MoveWithin(int step) {
    if (m_entries.isEmpty()) {
        return;
    }
    const int count = static_cast<int>(m_entries.size());
    if (m_current < 0) {
        m_current = step > 0 ? 0 : count - 1;
    } else {
        // Down and up go through the entries of a column, then on into the next one.
        m_current = (m_current + step + count) % count;
    }
    update();
}

void TPopupMenu::MoveAcross(int step) {
    if (m_current < 0) {
        MoveWithin(1);
        return;
    }
    const int column = m_entries.at(m_current).Column + step;
    const int y = m_entries.at(m_current).Rect.center().y();
    int best = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).Column == column &&
            (best < 0 || std::abs(m_entries.at(i).Rect.center().y() - y) <
                             std::abs(m_entries.at(best).Rect.center().y() - y))) {
            best = i;
        }
    }
    if (best >= 0) {
        m_current = best;
        update();
    }
}

void TPopupMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        MoveWithin(-1);
        break;
    case Qt::Key_Down:
        MoveWithin(1);
        break;
    case Qt::Key_Left:
        MoveAcross(-1);
        break;
    case Qt::Key_Right:
        MoveAcross(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(m_current);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------------
// Creation.

TMainWnd::TMainWnd(const std::string& iniFileName, QWidget* parent)
    : TMainWnd(iniFileName, QString(), parent) {}

TMainWnd::TMainWnd(const std::string& iniFileName, const QString& startFile, QWidget* parent)
    : QMainWindow(parent), m_settingsFile(ProgramSettingsFile(iniFileName)) {
    setWindowTitle(QStringLiteral("Zorv"));
    CreateControls();
    m_history = new TEditHistory(this);
    m_editTarget = {&m_document.Entries, m_model, &m_document.Channels,
                    [this](int row) {
                        SelectRow(row);
                        UpdateCommands();
                    },
                    [this] {
                        ListBox->viewport()->update();
                        UpdateCommands();
                    }};
    connect(m_history, &TEditHistory::Moved, this, [this](bool clean) { m_document.Modified = !clean; });
    CreateMenus();
    CreateToolbar();
    CreatePopupMenu();
    m_diskWatch = new DiskChangeWatch(*this, m_document);
    try {
        FormCreate(startFile.isEmpty());
    } catch (const std::exception& failure) {
        // Reported once the window is on screen, so that the box is centred on it.
        const QString message = QString::fromLocal8Bit(failure.what());
        RunWhenShown(*this, [this, message] { ReportFailure(this, message); });
    }
    CreateDialogs();
    Reminders = new ReminderScheduler(*this, m_settingsFile.ReadReminders());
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
    ListBox = new TEntryListView(central);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setModel(m_model);
    m_delegate = new EntryRowDelegate(*m_model, m_listFont, m_rowHeight, ListBox);
    ListBox->setItemDelegate(m_delegate);
    ListBox->setUniformItemSizes(true);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox->setFont(m_listFont.Font);
    ListBox->installEventFilter(this);
    ListBox->viewport()->installEventFilter(this);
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

    StatusBar = new QWidget(central);
    StatusBar->setFixedHeight(StatusBarHeight);
    auto* statusLayout = new QHBoxLayout(StatusBar);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    StatusState = new QLabel(StatusBar);
    StatusFilename = new QLabel(StatusBar);
    for (QLabel* panel : {StatusState, StatusFilename}) {
        panel->setTextFormat(Qt::PlainText); // file names and entry texts as they stand, never markup
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(palette);
    }
    StatusState->setFixedWidth(StatusStateWidth);
    statusLayout->addWidget(StatusState);
    statusLayout->addWidget(StatusFilename, 1);
    layout->addWidget(StatusBar);
    connect(m_overlaps, &OverlapWatch::Changed, this, [this] {
        ListBox->viewport()->update();
        ShowOverlapStatus(m_statusIndex);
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
        result->setProperty(HelpContextProperty, helpContext);
        result->installEventFilter(this);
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
    MnuEditUndo = m_history->UndoAction;
    MnuEditRedo = m_history->RedoAction;
    MnuEdit->addAction(MnuEditUndo);
    MnuEdit->addAction(MnuEditRedo);
    MnuEdit->addSeparator();
    MnuEditAdd = entry(MnuEdit, "&Add", Qt::Key_Insert, &TMainWnd::MnuEditAddClick);
    MnuEditChange = entry(MnuEdit, "&Change", Qt::Key_Enter, &TMainWnd::MnuEditChangeClick);
    MnuEditChange->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    MnuEditDelete = entry(MnuEdit, "&Delete", Qt::Key_Delete, &TMainWnd::MnuEditDeleteClick);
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

// Makes the buttons from a table, in the order they appear. A new button needs a line there and,
// if it is not always available, a line in UpdateCommands.
void TMainWnd::CreateToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(IconSize, IconSize));
    // Hides the action with which Qt would offer to hide the toolbar; ShowToolBar alone decides
    // that.
    Toolbar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Toolbar);

    // Field is the address of the window member that receives the button, GroupEnd puts a
    // separator after it, and a null Handler leaves the click to be connected separately.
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
        // The buttons carry only an icon, so a screen reader needs the hint as their name.
        tool->setAccessibleName(QString::fromLatin1(button.Hint));
        tool->setAutoRaise(true);
        // A click on a button leaves the focus in the list, so the list's keys go on working
        // afterwards.
        tool->setFocusPolicy(Qt::NoFocus);
        // Lets eventFilter hold back the tooltip while hints are switched off.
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
    // Comes after the loop, which is what sets BtnHelpInfo. The button passes itself as sender; as
    // it is none of the three topic entries, MnuHelpClick shows the index.
    connect(BtnHelpInfo, &QToolButton::clicked, this,
            [this] { RunGuarded(this, [this] { MnuHelpClick(BtnHelpInfo); }); });
}

// Each pop-up entry is a stand-alone action that triggers its twin in the main menu, so both take
// the same guarded path to one handler. A disabled twin would ignore the trigger, so this relies
// on the main menu's entries being enabled while their menus are closed.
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

void TMainWnd::CreateDialogs() {
    AboutBox = new TAboutBox(this);
    DlgAdd = new TDlgAdd(this);
    DlgChange = new TDlgChange(this);
    DlgDelete = new TDlgDelete(this);
    DlgFindDate = new TDlgFindDate(this);
    DlgFindText = new TDlgFindText(this);
    DlgRecorders = new TDlgRecorders(this);
    DlgAdd->SetOverlapText([this](ShortText line) { return m_overlaps->DialogText(line, -1); });
    DlgChange->SetOverlapText(
        [this](ShortText line) { return m_overlaps->DialogText(line, SelectedIndex()); });
    DlgChnAdd = new TDlgChnAdd(this);
    DlgChnChg = new TDlgChnChg(this);
    DlgChnDel = new TDlgChnDel(this);
    DlgChnList = new TDlgChnList(*DlgChnAdd, *DlgChnChg, *DlgChnDel, this);
    DlgReminders = new TDlgReminders(this);
    DlgExport = new TDlgExport(this);

    DlgFileOpen = new TOpenDialog(this);
    SetUpFileDialog(*DlgFileOpen);
    DlgFileOpen->setWindowTitle(QStringLiteral("Open"));
    DlgFileOpen->setAcceptMode(QFileDialog::AcceptOpen);
    DlgFileSaveAs = new QFileDialog(this);
    SetUpFileDialog(*DlgFileSaveAs);
    DlgFileSaveAs->setAcceptMode(QFileDialog::AcceptSave);
    DlgFileSaveAs->setOption(QFileDialog::DontConfirmOverwrite);
    DlgFont = new FontDialog(this);
    connect(DlgFont, &FontDialog::Applied, this, [this] { RunGuarded(this, [this] { DlgFontApply(); }); });
}

void TMainWnd::FormCreate(bool loadRemembered) {
    MakeTodayText();
    m_document.Channels.Clear();
    m_settings = DefaultSettings;
    SetStatus(0);
    LoadSettings(m_settingsFile, m_settings, m_listFont);
    m_overlaps->SetRecorders(m_settingsFile.ReadRecorders());
    ApplyWindowPlacement();
    m_document.Modified = false;
    m_findDate = ShortText();
    if (loadRemembered) {
        LoadDocument();
    } else {
        // The file named on the command line takes the remembered one's place without it being read;
        // until it is open the document has no file, so nothing can be saved over the remembered one.
        m_settings.DataFile = ShortText();
    }
    ApplyOptions();
}

void TMainWnd::MakeTodayText() {
    TCalDate today{};
    today.Kind = ckToday;
    CompleteDate(today);
    m_todayText = ShortText();
    if (today.Status != csOk) {
        return;
    }
    ShortText year;
    ShortText month;
    ShortText day;
    ValueToText(today.Year, year, 10, 4);
    ValueToText(today.Month, month, 10, 2);
    ValueToText(today.Day, day, 10, 2);
    m_todayText = ShortText(year.Str() + "-" + month.Str() + "-" + day.Str());
}

void TMainWnd::ApplyWindowPlacement() {
    // The position stays the window system's choice for a new window; only the size is taken.
    resize(m_settings.WndWidth, m_settings.WndHeight);
}

// Width and height leave out the window frame, as resize in ApplyWindowPlacement expects, so
// storing and applying in turn does not make the window grow. The position is stored but not
// applied at the next start.
void TMainWnd::StoreWindowPlacement() {
    m_settings.WndTop = static_cast<std::int16_t>(y());
    m_settings.WndLeft = static_cast<std::int16_t>(x());
    m_settings.WndHeight = static_cast<std::int16_t>(height());
    m_settings.WndWidth = static_cast<std::int16_t>(width());
}

// ---------------------------------------------------------------------------------------------------
// Frame, status line and options.

std::int8_t TMainWnd::SetStatus(std::int8_t index) {
    StatusState->setFixedWidth(StatusStateWidth);
    StatusState->setText(QString::fromLatin1(StatusTexts[index]));
    ShowOverlapStatus(index);
    // The path as it is: on Linux an upper-cased path names another file.
    StatusFilename->setText(PathText(m_settings.DataFile));
    StatusBar->repaint();
    const std::int8_t old = m_statusIndex;
    m_statusIndex = index;
    return old;
}

// The clash count shows while no other status text does.
void TMainWnd::ShowOverlapStatus(std::int8_t index) {
    if (StatusTexts[index][0] == '\0') {
        ShowWideStateText(m_overlaps->StatusText());
    }
}

// A text that may be longer than the state panel (the clash count, an export's summary): the panel
// grows to hold it, and the next status text puts it back to its own width.
void TMainWnd::ShowWideStateText(const QString& text) {
    const int needed = text.isEmpty() ? 0 : StatusState->fontMetrics().horizontalAdvance(text) + 12;
    StatusState->setFixedWidth(std::max(StatusStateWidth, needed));
    StatusState->setText(text);
}

int TMainWnd::SelectedIndex() const {
    const QModelIndexList rows = ListBox->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Makes one row both current and selected and scrolls to it; a negative row clears the selection
// and the current row.
void TMainWnd::SelectRow(int row) {
    // The earlier value is put back at the end instead of plain false, so a call made while the
    // flag is already raised does not lower it too soon.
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
bool TMainWnd::CanChange() const {
    return SelectedIndex() > -1;
}
bool TMainWnd::CanDelete() const {
    return SelectedIndex() > -1;
}
bool TMainWnd::CanCut() const {
    const int index = SelectedIndex();
    return index >= 0 && ListBox->selectionModel()->isRowSelected(index);
}
bool TMainWnd::CanCopy() const {
    return CanCut();
}
bool TMainWnd::CanRepeat() const {
    return CanCut();
}
bool TMainWnd::CanPaste() const {
    return ClipboardHasText() && IsMarkedEntryText(ReadClipboardText());
}
bool TMainWnd::CanFind() const {
    return m_document.Entries.Count() > 0;
}
bool TMainWnd::CanFindAgain() const {
    return m_document.Entries.Count() > 0 && (!IsEmptyText(m_findDate) || !IsEmptyText(m_findText));
}
bool TMainWnd::CanNextOverlap() const {
    return m_overlaps->Count() > 0;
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
}

// Call this after any change to m_settings or m_listFont that has to show. It only reads the
// settings, apart from deriving m_rowHeight from the font, so calling it twice does no harm.
void TMainWnd::ApplyOptions() {
    MnuOptionsDuration->setChecked(m_settings.ShowDuration);
    MnuOptionsToolbar->setChecked(m_settings.ShowToolBar);
    MnuOptionsHints->setChecked(m_settings.ShowHints);
    Toolbar->setVisible(m_settings.ShowToolBar);
    // Tooltips follow Settings.ShowHints through the toolbar buttons' event filter.
    ListBox->setFont(m_listFont.Font);
    const int fontHeight = QFontMetrics(m_listFont.Font).height();
    // A font that reports no height leaves the earlier row height in use, so rows cannot collapse
    // to nothing.
    if (fontHeight > 0) {
        m_rowHeight = fontHeight;
    }
    // Discards the row size the view has kept, which would otherwise stay that of the previous
    // font.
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

// Find date and Find text share one predicate. Next overlap has its own, and its own way back to
// enabled in CreateMenus.
void TMainWnd::MnuSearchClick() {
    MnuSearchFind->setEnabled(CanFind());
    MnuSearchFindText->setEnabled(CanFind());
    MnuSearchFindAgain->setEnabled(CanFindAgain());
    MnuSearchNextOverlap->setEnabled(CanNextOverlap());
}

// Add and Channel list stay enabled throughout. Nothing has to be enabled again on closing, since
// these entries only show their keys and are set afresh at the next opening.
void TMainWnd::PopupMenuPopup() {
    PopEditChange->setEnabled(CanChange());
    PopEditDelete->setEnabled(CanDelete());
    PopSearchFind->setEnabled(CanFind());
    PopSearchFindAgain->setEnabled(CanFindAgain());
}

// The setting is what gets flipped, not the action's check mark, so the menu and the shortcut give
// the same result.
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
    DlgFont->SetChosen(m_listFont.Font, m_listFont.Color);
    DlgFont->exec();
}

void TMainWnd::MnuOptionsRemindersClick() {
    DlgReminders->Execute(*Reminders, m_settingsFile);
}

void TMainWnd::MnuOptionsRecordersClick() {
    int recorders = m_overlaps->Recorders();
    if (DlgRecorders->EditRecorders(recorders) && recorders != m_overlaps->Recorders()) {
        m_overlaps->SetRecorders(recorders);
        if (!m_settingsFile.WriteRecorders(recorders)) {
            ShowSettingsWriteError(m_settingsFile, this);
        }
    }
}

void TMainWnd::DlgFontApply() {
    m_listFont.Font = DlgFont->ChosenFont();
    m_listFont.Color = DlgFont->ChosenColor();
    ApplyOptions();
}

void TMainWnd::ListBoxClick() {
    UpdateCommands();
}

bool TMainWnd::ListBoxKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Delete && held == Qt::ShiftModifier) {
        CutEntry();
    } else if (key == Qt::Key_Insert && held == Qt::ControlModifier) {
        CopyEntry();
    } else if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        PasteEntry();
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
    // With row 3 framed, row 3 is selected. Without a current row the index gives -1, which
    // becomes row 0.
    SelectRow(std::max(ListBox->currentIndex().row(), 0));
    // SelectRow keeps the selection handler quiet, so the buttons are refreshed by hand.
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
    if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && event->type() == QEvent::KeyPress &&
                                                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const int context = menu->property(HelpContextProperty).toInt();
        menu->close();
        QTimer::singleShot(0, this,
                           [this, context] { RunGuarded(this, [&] { ShowHelpContext(context, this); }); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// The document.

bool TMainWnd::LoadDocument() {
    if (IsEmptyText(m_settings.DataFile)) {
        return false;
    }
    const BusyCursor busy;
    SetStatus(3);
    ResetHistory();
    try {
        m_model->ChangeAll([this] { m_document.Load(m_settings.DataFile); });
        ApplyOptions();
    } catch (...) {
        SetStatus(1);
        throw;
    }
    SetStatus(1);
    // The list opens at today; before the window is on screen the list has no height to scroll in.
    if (isVisible()) {
        ScrollToToday(*ListBox, m_document.Entries, m_todayText);
    } else {
        RunWhenShown(*this, [this] { ScrollToToday(*ListBox, m_document.Entries, m_todayText); });
    }
    return true;
}

bool TMainWnd::SaveDocument() {
    if (!IsEmptyText(m_settings.DataFile) && !m_diskWatch->MayReplace(m_settings.DataFile)) {
        return false;
    }
    bool saved = false;
    QString reason;
    if (!IsEmptyText(m_settings.DataFile)) {
        const BusyCursor busy;
        const std::int8_t old = SetStatus(4);
        try {
            m_document.Save(m_settings.DataFile);
            m_history->setClean();
            saved = true;
        } catch (const SystemFailure& failure) {
            // The box below tells the user; Modified keeps its value.
            reason = QString::fromLocal8Bit(failure.Reason());
        } catch (const std::exception& failure) {
            reason = QString::fromLocal8Bit(failure.what());
        }
        SetStatus(old);
    }
    if (!saved) {
        // Where, and on a line of its own why: the system's reason.
        ShowErrorBox(this, QStringLiteral("Unable to save file\r") + PathText(m_settings.DataFile) +
                               (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason));
    }
    return saved;
}

// Takes the dialog's path into DataFile.
bool TMainWnd::TakeChosenPath(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return !files.isEmpty() && TakePath(files.first());
}

// Takes a path into DataFile, made absolute; a path longer than the program can keep changes nothing.
bool TMainWnd::TakePath(const QString& chosen) {
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    const QByteArray path = QFile::encodeName(absolute);
    if (path.size() > ShortText::Capacity) {
        ShowErrorBox(this,
                     QStringLiteral("The file name is longer than %1 bytes:\r").arg(ShortText::Capacity) +
                         absolute);
        return false;
    }
    m_settings.DataFile =
        ShortText(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    return true;
}

bool TMainWnd::SaveDocumentAs() {
    DlgFileSaveAs->selectFile(PathText(m_settings.DataFile));
    if (DlgFileSaveAs->exec() != QDialog::Accepted || !TakeChosenPath(*DlgFileSaveAs)) {
        return false;
    }
    ApplyOptions();
    return SaveDocument();
}

bool TMainWnd::SaveOrSaveAs() {
    return IsEmptyText(m_settings.DataFile) ? SaveDocumentAs() : SaveDocument();
}

bool TMainWnd::QuerySave() {
    if (!m_document.Modified) {
        return true;
    }
    switch (AskConfirm(this, QStringLiteral("Save changes?"))) {
    case MsgAnswer::Yes:
        return SaveOrSaveAs();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void TMainWnd::MnuFileNewClick() {
    if (!QuerySave()) {
        return;
    }
    m_model->ChangeAll([this] { m_document.Clear(); });
    ResetHistory();
    m_document.Modified = false;
    m_settings.DataFile = ShortText();
    SetStatus(1);
    ApplyOptions();
}

void TMainWnd::MnuFileOpenClick() {
    // Unsaved changes are not dropped without a question.
    if (!QuerySave()) {
        return;
    }
    DlgFileOpen->selectFile(PathText(m_settings.DataFile));
    if (DlgFileOpen->exec() != QDialog::Accepted || !TakeChosenPath(*DlgFileOpen)) {
        return;
    }
    OpenTakenPath();
}

void TMainWnd::OpenCommandLineFile(const QString& path) {
    RunGuarded(this, [this, &path] {
        if (QuerySave() && TakePath(path)) {
            OpenTakenPath();
        }
    });
}

// A failed load leaves the commands as they were: the failure goes on to the general error report.
void TMainWnd::OpenTakenPath() {
    LoadDocument();
    UpdateCommands();
}

void TMainWnd::MnuFileSaveClick() {
    SaveOrSaveAs();
    UpdateCommands();
}

void TMainWnd::MnuFileSaveAsClick() {
    SaveDocumentAs();
    UpdateCommands();
}

void TMainWnd::MnuFileExportCalendarClick() {
    const QString summary = DlgExport->Run(m_document.Entries, m_document.Channels,
                                           PathText(m_settings.DataFile), Reminders->Options());
    if (!summary.isEmpty()) {
        ShowWideStateText(summary);
    }
}

void TMainWnd::MnuFileImportGuideClick() {
    if (DlgGuide == nullptr) {
        DlgGuide = new TDlgGuide(*this, this);
    }
    DlgGuide->ChooseAndRead();
}

// ---------------------------------------------------------------------------------------------------
// Entries.

bool TMainWnd::InsertEntry(ShortText line, const QString& step) {
    // The step selects the new row, and the history sets Modified.
    ApplyEdit(step.isEmpty() ? EditStepName::AddEntry : step, {}, {line});
    return true;
}

void TMainWnd::AddImportedEntries(const std::vector<ShortText>& lines,
                                  const std::vector<ShortText>& newChannelLines) {
    if (lines.empty()) {
        return;
    }
    std::optional<ChannelTable> channels;
    if (!newChannelLines.empty()) {
        channels = m_document.Channels;
        for (const ShortText& line : newChannelLines) {
            channels->Add(line);
        }
    }
    // The step selects the line it inserts last: in reverse list order, the first new entry.
    ApplyEdit(QStringLiteral("Import from guide"), {}, std::vector<ShortText>(lines.rbegin(), lines.rend()),
              std::move(channels));
}

void TMainWnd::DeleteSelectedEntry(const QString& step) {
    // The step removes the selected row and selects by the neighbour rule of the old list, on full-width
    // indexes: a list here can hold more rows than a 16-bit index reaches.
    const int index = SelectedIndex();
    ApplyEdit(step.isEmpty() ? EditStepName::DeleteEntry : step, {m_document.Entries.Line(index)}, {},
              std::nullopt, index);
}

void TMainWnd::ApplyEdit(const QString& step, std::vector<ShortText> removed, std::vector<ShortText> inserted,
                         std::optional<ChannelTable> channels, int removedRow) {
    const ChannelTable* after = channels ? &*channels : nullptr;
    if (auto edit =
            MakeEditStep(m_editTarget, step, std::move(removed), std::move(inserted), after, removedRow)) {
        m_history->Push(std::move(edit));
    }
}

void TMainWnd::ResetHistory() {
    m_history->Reset();
}

void TMainWnd::MnuEditAddClick() {
    DlgAdd->Preset(m_todayText, m_document.Channels);
    if (!RunEntryDialog(*DlgAdd)) {
        return;
    }
    if (InsertEntry(ComposeEntryFromDialog(*DlgAdd))) {
        UpdateCommands();
    }
}

void TMainWnd::MnuEditChangeClick() {
    if (!CanChange()) {
        return;
    }
    DlgChange->Preset(m_document.Entries.Line(SelectedIndex()), m_document.Channels);
    if (!RunEntryDialog(*DlgChange)) {
        return;
    }
    const int index = SelectedIndex();
    ApplyEdit(EditStepName::ChangeEntry, {m_document.Entries.Line(index)},
              {ComposeEntryFromDialog(*DlgChange)}, std::nullopt, index);
    UpdateCommands();
}

void TMainWnd::MnuEditDeleteClick() {
    if (!CanDelete()) {
        return;
    }
    DlgDelete->Preset(m_document.Entries.Line(SelectedIndex()), m_document.Channels);
    if (DlgDelete->exec() == QDialog::Accepted) {
        DeleteSelectedEntry();
    }
}

void TMainWnd::CopyEntry() {
    if (!CanCopy()) {
        return;
    }
    WriteClipboardText(MakeClipboardText(m_document.Entries.Line(SelectedIndex())));
}

void TMainWnd::CutEntry() {
    if (!CanCut()) {
        return;
    }
    WriteClipboardText(MakeClipboardText(m_document.Entries.Line(SelectedIndex())));
    DeleteSelectedEntry(EditStepName::CutEntry);
}

void TMainWnd::PasteEntry() {
    if (!CanPaste()) {
        return;
    }
    if (InsertEntry(EntryFromClipboardText(ReadClipboardText()), EditStepName::PasteEntry)) {
        UpdateCommands();
    }
}

void TMainWnd::RepeatEntry() {
    if (!CanRepeat()) {
        return;
    }
    if (InsertEntry(m_document.Entries.Line(SelectedIndex()), EditStepName::RepeatEntry)) {
        UpdateCommands();
    }
}

void TMainWnd::MnuEditCutClick() {
    CutEntry();
}
void TMainWnd::MnuEditCopyClick() {
    CopyEntry();
}
void TMainWnd::MnuEditPasteClick() {
    PasteEntry();
}
void TMainWnd::MnuEditRepeatClick() {
    RepeatEntry();
}

void TMainWnd::MnuEditChnListClick() {
    // The dialog edits a copy, so that the whole of its changes is one step.
    ChannelTable edited = m_document.Channels;
    if (DlgChnList->EditChannels(edited, m_settings.ShowHints)) {
        ApplyEdit(EditStepName::ChannelList, {}, {}, std::move(edited));
    }
}

void TMainWnd::MnuSearchFindClick() {
    if (!CanFind()) {
        return;
    }
    DlgFindDate->TxtDate->SetMaskedText(FromWindows1252(m_findDate));
    DlgFindDate->TxtDate->setFocus();
    if (DlgFindDate->exec() == QDialog::Accepted) {
        const ShortText text = ToWindows1252(DlgFindDate->TxtDate->MaskedText());
        if (!(LeftChars(text, 4) == ShortText("    "))) {
            m_findDate = FitToCapacity(TrimRight(text), 10);
            m_lastFindWasText = false;
            const std::int8_t old = SetStatus(2);
            SelectRow(FindFirstNotLess(m_document.Entries, m_findDate));
            SetStatus(old);
        }
    }
    UpdateCommands();
}

void TMainWnd::MnuSearchFindAgainClick() {
    if (!CanFindAgain()) {
        return;
    }
    const ShortText sought = m_lastFindWasText ? m_findText : m_findDate;
    const std::int8_t old = SetStatus(2);
    const int row = m_lastFindWasText ? FindNextHoldingText(m_document.Entries, SelectedIndex(), sought)
                                      : FindNextMatching(m_document.Entries, SelectedIndex(), sought);
    SetStatus(old);
    if (row >= 0) {
        SelectRow(row);
    } else {
        ShowInformationBox(this, QStringLiteral("No entries matching\r") + FromWindows1252(sought) +
                                     QStringLiteral("\rafter current row"));
    }
    UpdateCommands();
}

void TMainWnd::MnuSearchFindTextClick() {
    if (!CanFind()) {
        return;
    }
    if (DlgFindText->Ask()) {
        // A text of blanks alone searches nothing, as a date without a year does.
        const ShortText text = DlgFindText->Text();
        if (!IsEmptyText(TrimRight(text))) {
            m_findText = text;
            m_lastFindWasText = true;
            // The search and its report are those of Find again, from the selected row on.
            MnuSearchFindAgainClick();
            return;
        }
    }
    UpdateCommands();
}

void TMainWnd::MnuSearchNextOverlapClick() {
    if (!CanNextOverlap()) {
        return;
    }
    const int row = m_overlaps->NextOverlapping(SelectedIndex());
    if (row >= 0) {
        SelectRow(row);
    } else {
        ShowInformationBox(this, QStringLiteral("No overlapping recordings\rafter current row"));
    }
    UpdateCommands();
}

// ---------------------------------------------------------------------------------------------------
// Printing, help, closing.

void TMainWnd::MnuFilePrintSetupClick() {
    ChoosePrinter();
}

// Print setup; true when it was confirmed.
bool TMainWnd::ChoosePrinter() {
    const std::int8_t old = SetStatus(6);
    bool chosen = false;
    try {
        chosen = ShowPrinterSetup(this);
    } catch (...) {
        SetStatus(old);
        throw;
    }
    SetStatus(old);
    return chosen;
}

void TMainWnd::MnuFilePrintClick() {
    if (!CanPrint()) {
        return;
    }
    // With no printer to print on, Print Setup comes first: it offers printing to a PDF file.
    if (!IsPrinterUsable(CurrentPrinter()) && !ChoosePrinter()) {
        return;
    }
    const BusyCursor busy;
    const std::int8_t old = SetStatus(5);
    try {
        PrinterTextStream stream(CurrentPrinter());
        stream.SetFont(m_listFont.Font, m_listFont.Color);
        const int count = m_document.Entries.Count();
        for (int row = 0; row < count; ++row) {
            const std::string printed = "   " + m_model->DisplayLine(row).Str();
            stream.WriteLine(FromWindows1252(ShortText(printed)));
        }
        stream.Close();
    } catch (...) {
        SetStatus(old);
        throw;
    }
    SetStatus(old);
}

// Picks the help page by comparing the sender with the three topic entries. Any other sender, such
// as the Index entry or the toolbar button, gets the index, so a new topic entry needs its own
// branch.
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
    AboutBox->ShowAbout();
}

// Goes through close and so through closeEvent, which gives Exit the same save question as the
// window's close button.
void TMainWnd::MnuFileExitClick() {
    close();
}

// Serves both closeEvent and the end of the session. The answer starts as false, so if QuerySave
// ends by an exception the window stays open and the data is kept.
bool TMainWnd::FormCloseQuery() {
    bool allowed = false;
    RunGuarded(this, [this, &allowed] { allowed = QuerySave(); });
    return allowed;
}

void TMainWnd::FormClose() {
    // Has to come before SaveSettings, or the file would get the size the window had at the start.
    StoreWindowPlacement();
    SaveSettings(m_settingsFile, m_settings, m_listFont, this);
    QuitHelp();
}

void TMainWnd::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Runs only once closing is settled. It is guarded, and accept follows either way, so trouble
    // while storing the settings does not keep the window open.
    RunGuarded(this, [this] { FormClose(); });
    event->accept();
}
