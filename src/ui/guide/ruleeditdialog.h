// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor of one watch rule: every field of the rule, checked as it is typed, and, while a guide is
// open, its channels to check by name and the programmes the rule takes, searched again shortly after
// each change on a worker thread so that typing never waits for a big guide or a costly rule.

#include <QDialog>
#include <QStringList>

#include "core/watchrules.h"
#include "exchange/xmltvreader.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class RecordMarkGroup;
class RulePreviewModel;
class RuleSearch;

class TDlgRuleEdit final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgRuleEdit)
public:
    // guide, when given, is the open guide the preview searches; it must outlive the dialog.
    explicit TDlgRuleEdit(const Guide* guide, QWidget* parent = nullptr);
    ~TDlgRuleEdit() override;

    // Shows the rule in the fields; otherNames are the names the rule may not take (case ignored).
    void SetRule(const WatchRule& rule, const QStringList& otherNames);
    // The rule as the fields make it, with what the fields do not show kept from SetRule.
    WatchRule Rule() const;
    // Why the fields do not make a usable rule, or empty.
    QString Problem() const;
    // True once the preview has searched the whole guide for the fields as they are.
    bool PreviewDone() const;
    int PreviewCount() const;
    // True while the preview searches.
    bool PreviewSearching() const;

    QLineEdit* TxtName = nullptr;
    QLineEdit* TxtTitle = nullptr;
    QComboBox* CmbMatch = nullptr;
    QComboBox* CmbWhere = nullptr;
    QListWidget* LstChannels = nullptr; // the open guide's channels by name, to check
    QLineEdit* TxtChannels = nullptr;   // the ids, as the checks make them or as typed
    QLabel* LblChannelsMissing = nullptr;
    QCheckBox* ChkDays[RuleWeekDays] = {};
    QLineEdit* TxtFrom = nullptr;
    QLineEdit* TxtTo = nullptr;
    QCheckBox* ChkNewOnly = nullptr;
    RecordMarkGroup* GrpRecord = nullptr;
    QCheckBox* ChkEnabled = nullptr;
    QLabel* LblProblem = nullptr;
    QLabel* LblCount = nullptr;
    QListView* LstPreview = nullptr;
    QPushButton* BtnStopPreview = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    // How long after the last change the preview starts.
    static constexpr int PreviewDelayMs = 200;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeControls();
    void LayOutControls();
    void ConnectControls();
    void FieldChange();
    void FillChannels();
    // The checks follow the ids typed; the ids follow a check.
    void ChannelsTyped();
    void ChannelChecked(QListWidgetItem* item);
    void StartPreview();
    void PreviewFinished();
    void ShowSearching(bool searching);

    const Guide* m_guide;
    QGroupBox* m_days = nullptr;
    QLabel* m_previewLabel = nullptr;
    QLabel* m_channelsLabel = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    WatchRule m_rule; // what SetRule gave, for the keys the fields do not show
    QStringList m_otherNames;
    QTimer* m_delay = nullptr;
    RuleSearch* m_search = nullptr;
    bool m_previewDone = false;
    RulePreviewModel* m_preview = nullptr;
};
