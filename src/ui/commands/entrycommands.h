// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands on the entries: Add, Change, Delete, Select all, Cut, Copy, Paste, Repeat and the
// channel list, each change one step of the edit history, with their actions, their dialogs and the
// checks of whether they are available. Delete, Cut and Copy take every selected row, Paste every
// entry line of the clipboard; Change and Repeat the chosen row (see ChosenRow).

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "support/shorttext.h"

class ListSession;
class QAction;
class QWidget;
class TDlgAdd;
class TDlgChange;
class TDlgChnList;
class TDlgDelete;
class TEntryDialog;

class EntryCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryCommands)
public:
    // window: the parent of the dialogs and questions.
    EntryCommands(ListSession& session, QWidget& window);

    // The actions, enabled while their command is available.
    QAction* AddAction() const { return m_add; }
    QAction* ChangeAction() const { return m_change; }
    QAction* DeleteAction() const { return m_delete; }
    QAction* SelectAllAction() const { return m_selectAll; }
    QAction* CutAction() const { return m_cut; }
    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    QAction* RepeatAction() const { return m_repeat; }
    QAction* ChannelListAction() const { return m_channelList; }
    // Whether the channel list shows its hints (a setting of the window's).
    void SetShowHints(bool show) { m_showHints = show; }

    bool CanChange() const;
    bool CanDelete() const;
    bool CanCut() const;
    bool CanCopy() const;
    bool CanRepeat() const;
    bool CanPaste() const;

    // What the actions run; each returns at once when its command is not available.
    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void SelectAllClick();
    void CutEntry();
    void CopyEntry();
    void PasteEntry();
    void RepeatEntry();
    void ChannelListClick();

    // step empty: "Add entry", "Delete entry".
    void InsertEntry(ShortText line, const QString& step = {});
    void DeleteSelectedEntry(const QString& step = {});

private:
    QAction* Command(const char* caption, const QList<QKeySequence>& keys, void (EntryCommands::*handler)());
    void UpdateActions();
    void UpdatePaste();
    TDlgAdd& AddDialog();
    TDlgChange& ChangeDialog();
    TDlgDelete& DeleteDialog();
    TDlgChnList& ChannelListDialog();
    // The channel list on a copy of the table; true when its changes were taken, as one step.
    bool EditChannelList();
    void OfferChannelList(TEntryDialog& dialog);
    ShortText SelectedLine() const;
    // Several rows selected: their clipboard texts in list order onto the clipboard, and their removal
    // as one step named after the command ("Delete 3 entries"), asked for once when ask is set.
    void CopySeveral() const;
    void DeleteSeveral(const char* command, bool ask);
    void PasteSeveral(const std::vector<ShortText>& texts);

    ListSession& m_session;
    QWidget& m_window;
    bool m_showHints = true;
    QAction* m_add;
    QAction* m_change;
    QAction* m_delete;
    QAction* m_selectAll;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_repeat;
    QAction* m_channelList;
    TDlgAdd* m_addDialog = nullptr;
    TDlgChange* m_changeDialog = nullptr;
    TDlgDelete* m_deleteDialog = nullptr;
    TDlgChnList* m_channelListDialog = nullptr;
};
