// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel list dialog: the user edits a working copy of the channel table.

#include <QDialog>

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

    TDlgChnAdd& m_add;
    TDlgChnChg& m_change;
    TDlgChnDel& m_remove;
    ChannelListModel* m_model = nullptr;
};
