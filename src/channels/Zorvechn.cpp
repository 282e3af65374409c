// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/Zorvechn.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "channels/Zorvcadd.h"
#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "channels/channellistmodel.h"
#include "core/cp1252.h"
#include "platform/buttonnames.h"
#include "platform/helpviewer.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"

namespace {

// Lets the user edit a copy of the channel table and hands it back only on OK. EditChannels copies
// the table into the list model, runs the dialog and, if something changed, assigns the lines
// back. Menu, popup, toolbar, keys and double click lead to the same three edit slots, which run
// the Add, Change and Delete dialogs and set ListChanged. Selection changes go through
// UpdateChannelButtons, which keeps buttons and menu entries in step. The three dialogs are held
// by reference, so they must outlive this one.
constexpr int HelpContextChannels = 40;

// An identifier as a channel line and an entry's channel column hold it: four columns.
ShortText IdentColumns(ShortText ident) {
    return PadRight(LeftChars(ident, 4), ' ', 4);
}

QString IdentText(ShortText ident) {
    return FromWindows1252(TrimRight(ident));
}

QString EntriesText(int count) {
    return count == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(count);
}

// The hint is kept as the button's text although only the icon is drawn; ShowHints later copies it
// into the tooltip.
QToolButton* MakeToolButton(QToolBar* bar, const QString& icon, const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setIcon(QIcon(icon));
    button->setText(hint); // the accessible name, also while tooltips are off
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click on the button leaves the keyboard focus where it was, normally in the list.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QAction* MakeAction(QMenu* menu, const QString& text, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

TDlgChnList::TDlgChnList(TDlgChnAdd& add, TDlgChnChg& change, TDlgChnDel& remove, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_add(add), m_change(change), m_remove(remove), m_model(new ChannelListModel(this)) {
    setWindowTitle(QStringLiteral("Zorv: Channel list"));

    auto* menuBar = new QMenuBar(this);
    QMenu* editMenu = menuBar->addMenu(QStringLiteral("&Edit"));
    MnuEditAdd = MakeAction(editMenu, QStringLiteral("&Add"), QKeySequence(Qt::Key_Insert));
    MnuEditChange = MakeAction(editMenu, QStringLiteral("&Change"), QKeySequence(Qt::Key_Enter));
    // Both Enter keys open the change dialog; the menu shows the first.
    MnuEditChange->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    MnuEditDelete = MakeAction(editMenu, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    connect(editMenu, &QMenu::aboutToShow, this, &TDlgChnList::MnuEditClick);
    connect(MnuEditAdd, &QAction::triggered, this, &TDlgChnList::MnuEditAddClick);
    connect(MnuEditChange, &QAction::triggered, this, &TDlgChnList::MnuEditChgClick);
    connect(MnuEditDelete, &QAction::triggered, this, &TDlgChnList::MnuEditDelClick);

    // The popup only names the keys: the menu bar's entries already own them.
    PopupMenu = new QMenu(this);
    PopEditAdd = PopupMenu->addAction(QStringLiteral("Add\tIns"));
    PopEditChange = PopupMenu->addAction(QStringLiteral("Change\tEnter"));
    PopEditDelete = PopupMenu->addAction(QStringLiteral("Delete\tDel"));
    connect(PopupMenu, &QMenu::aboutToShow, this, &TDlgChnList::PopupMenuPopup);
    connect(PopEditAdd, &QAction::triggered, this, &TDlgChnList::MnuEditAddClick);
    connect(PopEditChange, &QAction::triggered, this, &TDlgChnList::MnuEditChgClick);
    connect(PopEditDelete, &QAction::triggered, this, &TDlgChnList::MnuEditDelClick);

    auto* toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    NameToolBarExtension(*toolBar);
    BtnEditAdd = MakeToolButton(toolBar, QStringLiteral(":/icons/add.svg"), QStringLiteral("Add"));
    BtnEditChange = MakeToolButton(toolBar, QStringLiteral(":/icons/change.svg"), QStringLiteral("Change"));
    BtnEditDelete = MakeToolButton(toolBar, QStringLiteral(":/icons/delete.svg"), QStringLiteral("Delete"));
    connect(BtnEditAdd, &QToolButton::clicked, this, &TDlgChnList::MnuEditAddClick);
    connect(BtnEditChange, &QToolButton::clicked, this, &TDlgChnList::MnuEditChgClick);
    connect(BtnEditDelete, &QToolButton::clicked, this, &TDlgChnList::MnuEditDelClick);

    ChnList = new QListView(this);
    ChnList->setAccessibleName(QStringLiteral("Channels"));
    ChnList->setModel(m_model);
    ChnList->setSelectionMode(QAbstractItemView::SingleSelection);
    ChnList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChnList->setUniformItemSizes(true);
    QFont listFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    listFont.setPixelSize(18);
    ChnList->setFont(listFont);
    const QFontMetrics metrics(listFont);
    ChnList->setMinimumSize(metrics.horizontalAdvance(u'W') * 44, metrics.height() * 12);
    ChnList->setContextMenuPolicy(Qt::CustomContextMenu);
    ChnList->viewport()->installEventFilter(this);
    connect(ChnList, &QListView::doubleClicked, this, &TDlgChnList::MnuEditChgClick);
    connect(ChnList, &QListView::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu->exec(ChnList->viewport()->mapToGlobal(pos)); });
    connect(ChnList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgChnList::ChnListClick);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1 = new QPushButton(QStringLiteral("&Help"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TDlgChnList::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TDlgChnList::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContextChannels, this); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelpContext(HelpContextChannels, this); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(ChnList);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The reference is to the model's live list, so a row number found through it holds only until the
// next Add or RemoveAt.
const EntryList& TDlgChnList::WorkingLines() const {
    return m_model->Lines();
}

// The view allows a single selection, so the first selected row is the only one.
int TDlgChnList::SelectedIndex() const {
    const QModelIndexList rows = ChnList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Makes the row both current and selected, so arrow keys go on from it, and scrolls it into view.
// The selection change updates the buttons through ChnListClick.
void TDlgChnList::SelectRow(int row) {
    const QModelIndex index = m_model->index(row);
    ChnList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ChnList->scrollTo(index);
}

void TDlgChnList::ShowHints(bool on) {
    for (QToolButton* button : {BtnEditAdd, BtnEditChange, BtnEditDelete})
        button->setToolTip(on ? button->text() : QString());
}

// Change and Delete need a selected row; Add does not and stays enabled.
void TDlgChnList::UpdateChannelButtons() {
    const bool selected = SelectedIndex() > -1;
    BtnEditChange->setEnabled(selected);
    BtnEditDelete->setEnabled(selected);
    // The entries' keys must follow the selection too: Enter opens Change only while there is a
    // channel to change, and confirms the dialog otherwise.
    MnuEditClick();
}

void TDlgChnList::MnuEditClick() {
    const bool selected = SelectedIndex() > -1;
    MnuEditChange->setEnabled(selected);
    MnuEditDelete->setEnabled(selected);
}

// Applies the rule of MnuEditClick to the popup's own actions. Doing so just before the popup
// opens is enough, because these actions have no keys that could trigger them earlier.
void TDlgChnList::PopupMenuPopup() {
    const bool selected = SelectedIndex() > -1;
    PopEditChange->setEnabled(selected);
    PopEditDelete->setEnabled(selected);
}

// Runs on each selection change, whether it comes from the mouse, the keyboard or code.
void TDlgChnList::ChnListClick() {
    UpdateChannelButtons();
}

void TDlgChnList::MnuEditAddClick() {
    // The same dialog object serves each Add, so what was typed last time is cleared first.
    m_add.TxtIdent->SetMaskedText(QString());
    m_add.TxtDescr->clear();
    m_add.TxtIdent->setFocus();
    if (m_add.exec() != QDialog::Accepted)
        return;
    const ShortText ident = ToWindows1252(m_add.TxtIdent->MaskedText());
    // TChnEditDialog::accept refuses only an identifier that was edited and left incomplete. An
    // untouched, blank field passes it and is dropped here, with the list unchanged.
    if (IsEmptyText(TrimRight(ident)))
        return;
    SelectRow(m_model->Add(MakeChannelLine(ident, ToWindows1252(m_add.TxtDescr->text()))));
    ListChanged = true;
    UpdateChannelButtons();
}

void TDlgChnList::MnuEditChgClick() {
    const int row = SelectedIndex();
    if (row < 0)
        return;
    const ShortText line = WorkingLines().Line(row);
    m_change.TxtIdent->SetMaskedText(FromWindows1252(ChannelIdOf(line)));
    m_change.TxtDescr->setText(FromWindows1252(TrimRight(ChannelDescrOf(line))));
    m_change.TxtDescr->setFocus();
    if (m_change.exec() != QDialog::Accepted)
        return;
    const ShortText ident = ToWindows1252(m_change.TxtIdent->MaskedText());
    if (IsEmptyText(TrimRight(ident)))
        return;
    OfferToRenameEntries(ChannelIdOf(line), ident);
    m_model->RemoveAt(row);
    SelectRow(m_model->Add(MakeChannelLine(ident, ToWindows1252(m_change.TxtDescr->text()))));
    ListChanged = true;
    UpdateChannelButtons();
}

void TDlgChnList::MnuEditDelClick() {
    const int row = SelectedIndex();
    if (row < 0)
        return;
    const ShortText line = WorkingLines().Line(row);
    m_remove.TxtIdent->setText(FromWindows1252(ChannelIdOf(line)));
    m_remove.TxtDescr->setText(FromWindows1252(ChannelDescrOf(line)));
    m_remove.OKBtn->setFocus();
    if (m_remove.exec() != QDialog::Accepted || !MayDeleteUsedChannel(row))
        return;
    m_model->RemoveAt(row);
    ChnList->clearSelection();
    ListChanged = true;
    UpdateChannelButtons();
}

int TDlgChnList::EntriesOn(ShortText ident) const {
    if (!m_countEntries)
        return 0;
    ident = IdentColumns(ident);
    const auto renamed = [&](ShortText from) {
        return std::any_of(m_renames.begin(), m_renames.end(),
                           [&](const ChannelRename& rename) { return rename.From == from; });
    };
    int count = renamed(ident) ? 0 : m_countEntries(ident);
    for (const ChannelRename& rename : m_renames) {
        if (rename.To == ident)
            count += m_countEntries(rename.From);
    }
    return count;
}

void TDlgChnList::RenameEntries(ShortText from, ShortText to) {
    from = IdentColumns(from);
    to = IdentColumns(to);
    bool found = false;
    for (ChannelRename& rename : m_renames) {
        found = found || rename.From == from;
        if (rename.To == from)
            rename.To = to;
    }
    if (!found)
        m_renames.push_back({from, to});
    std::erase_if(m_renames, [](const ChannelRename& rename) { return rename.From == rename.To; });
}

void TDlgChnList::OfferToRenameEntries(ShortText from, ShortText to) {
    if (IdentColumns(from) == IdentColumns(to))
        return;
    const int count = EntriesOn(from);
    if (count > 0 && AskYesNoDefaultYes(this, QStringLiteral("Change %1 to %2 in the %3 too?")
                                                  .arg(IdentText(from), IdentText(to), EntriesText(count))) ==
                         MsgAnswer::Yes)
        RenameEntries(from, to);
}

bool TDlgChnList::MayDeleteUsedChannel(int row) {
    const ShortText ident = IdentColumns(ChannelIdOf(WorkingLines().Line(row)));
    for (int i = 0; i < WorkingLines().Count(); ++i) {
        // Another line of the same identifier still names the entries' channel.
        if (i != row && IdentColumns(ChannelIdOf(WorkingLines().Line(i))) == ident)
            return true;
    }
    const int count = EntriesOn(ident);
    return count == 0 || AskYesNo(this, QStringLiteral("%1 %2 %3. Delete it anyway?")
                                            .arg(EntriesText(count),
                                                 count == 1 ? QStringLiteral("uses") : QStringLiteral("use"),
                                                 IdentText(ident))) == MsgAnswer::Yes;
}

bool TDlgChnList::EditChannels(ChannelTable& channels, bool showHints) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(channels.Count()));
    for (int i = 0; i < channels.Count(); ++i)
        lines.push_back(channels.Line(i).Str());
    m_model->Assign(std::move(lines));
    ShowHints(showHints);
    ListChanged = false;
    m_renames.clear();
    ChnList->clearSelection();
    UpdateChannelButtons();
    ChnList->setFocus();

    adjustSize();
    const QScreen* area = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    move(area->availableGeometry().center() - rect().center());

    if (exec() != QDialog::Accepted || !ListChanged)
        return false;
    std::vector<ShortText> edited;
    edited.reserve(static_cast<std::size_t>(WorkingLines().Count()));
    for (int i = 0; i < WorkingLines().Count(); ++i)
        edited.push_back(WorkingLines().Line(i));
    channels.Assign(edited);
    m_model->Clear();
    return true;
}

bool TDlgChnList::eventFilter(QObject* watched, QEvent* event) {
    // A right click opens the popup menu on the row selected before; it must not select another.
    if (watched == ChnList->viewport()) {
        const QEvent::Type type = event->type();
        // Only the button events are swallowed. The request for the context menu is an event of
        // its own and still reaches the view.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
