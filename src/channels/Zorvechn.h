#pragma once
// The channel list dialog: the user edits a working copy of the channel table.

#include <QDialog>

#include "model/channeltable.h"
#include "model/entrylist.h"

class TDlgChnAdd;
class TDlgChnChg;
class TDlgChnDel;
class QListView;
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
    const EntryList& WorkingLines() const;

    // The main window's Channel list command, dialog side: fills the working copy from channels, shows
    // the dialog, and on OK with changes replaces channels under the table's rules. True in that case.
    bool EditChannels(ChannelTable& channels, bool showHints);
};
