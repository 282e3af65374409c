// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Watch rules": the rules of a list in the order they apply, with their name, text and mark; New,
// Change, Delete, Move up and Move down; OK writes the rules file, asking first when another program
// changed it since it was read.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "core/watchrules.h"
#include "exchange/xmltvreader.h"
#include "model/fileidentity.h"
#include "support/shorttext.h"

class ListSession;
class QLabel;
class QPushButton;
class QTreeWidget;

class TDlgRules final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgRules)
public:
    explicit TDlgRules(QWidget* parent = nullptr);

    // Reads the rules file and shows the dialog; guide, when given, is the open guide the editor's
    // preview searches. newRule, when given, opens in the editor first, to be added first. True when the
    // rules were written; a file that cannot be read is named in a message and nothing is shown.
    bool EditRules(const std::string& path, const Guide* guide, std::optional<WatchRule> newRule = {});
    // The list whose declined programmes (taken by imports, deleted since) the dialog counts and
    // restores; without it they are not shown.
    void ShowDeclinedOf(ListSession& list);

    QTreeWidget* LstRules = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnChange = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLabel* LblDeclined = nullptr; // "Declined: 3"
    QPushButton* BtnDeclined = nullptr;

    void BtnNewClick();
    void BtnChangeClick();
    void BtnDeleteClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnOKClick();
    void BtnDeclinedClick();

private:
    // Edits the rule in the editor; true when it was confirmed.
    bool EditRule(WatchRule& rule, int self);
    // Adds the rule at the row, and makes it the current one.
    void AddRule(WatchRule rule, int at);
    void FillList(int current);
    void MoveCurrent(int by);
    void UpdateButtons();
    int CurrentRow() const;
    void ShowDeclinedCount();

    std::string m_path;
    const Guide* m_guide = nullptr;
    std::vector<WatchRule> m_rules;
    FileIdentity m_read; // the file as it was read
    ListSession* m_list = nullptr;
};

// A name for a new rule that no rule of the list has: the text itself, else with " (2)", " (3)" ...
QString UnusedRuleName(const QString& text, const std::vector<WatchRule>& rules);

inline constexpr char RulesNeedADataFile[] =
    "Save the list first: its watch rules are kept beside its data file.";
// Opens the rules dialog for the list's data file (with the guide for the preview when given); a list
// without a data file gets a message instead. True when the rules were written.
bool EditWatchRules(QWidget* parent, ListSession& list, const Guide* guide,
                    std::optional<WatchRule> newRule = std::nullopt);
