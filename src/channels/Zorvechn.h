// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel list dialog: the user edits a working copy of the channel table.

#include <QDialog>
#include <functional>
#include <vector>

#include "model/channelentries.h"
#include "model/channeltable.h"
#include "model/entrylist.h"

class TDlgChnAdd;
class TDlgChnChg;
class TDlgChnDel;
class ChannelListModel;
class QAction;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;

class TDlgChnList final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgChnList)
public:
    TDlgChnList(TDlgChnAdd& add, TDlgChnChg& change, TDlgChnDel& remove, QWidget* parent = nullptr);
    QListView* ChnList = nullptr;
    QToolButton* BtnEditAdd = nullptr;
    QToolButton* BtnEditChange = nullptr;
    QToolButton* BtnEditDelete = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Help"
    bool ListChanged = false;

    void MnuEditAddClick();
    void MnuEditChgClick();
    void MnuEditDelClick();
    void UpdateChannelButtons();
    void MnuEditClick();
    void PopupMenuPopup();
    void ChnListClick();
    const EntryList& WorkingLines() const;
    // The selected row of ChnList, -1 when none is selected.
    int SelectedIndex() const;

    // The main window's Channel list command, dialog side: fills the working copy from channels, shows
    // the dialog, and on OK with changes replaces channels under the table's rules. True in that case.
    bool EditChannels(ChannelTable& channels, bool showHints);
    // How many entries of the list have an identifier in their channel column. Given, changing or
    // deleting an identifier that entries use asks first what becomes of them.
    void SetEntryCounter(std::function<int(ShortText ident)> count) { m_countEntries = std::move(count); }
    // After EditChannels took changes: the identifiers whose entries the user chose to change with the
    // channel, each from the one it had when the dialog opened to the one it has now.
    const std::vector<ChannelRename>& EntryRenames() const { return m_renames; }

    QAction* MnuEditAdd = nullptr;
    QAction* MnuEditChange = nullptr;
    QAction* MnuEditDelete = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* PopEditAdd = nullptr;
    QAction* PopEditChange = nullptr;
    QAction* PopEditDelete = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectRow(int row);
    void ShowHints(bool on);
    // The entries on the identifier as the dialog's changes so far leave them.
    int EntriesOn(ShortText ident) const;
    void RenameEntries(ShortText from, ShortText to);
    // The identifier changes: asks whether its entries change with it.
    void OfferToRenameEntries(ShortText from, ShortText to);
    // The line at row is to go: asks first when it is the last line of an identifier that entries
    // use. True when it may go.
    bool MayDeleteUsedChannel(int row);

    TDlgChnAdd& m_add;
    TDlgChnChg& m_change;
    TDlgChnDel& m_remove;
    ChannelListModel* m_model = nullptr;
    std::function<int(ShortText)> m_countEntries;
    std::vector<ChannelRename> m_renames;
};
