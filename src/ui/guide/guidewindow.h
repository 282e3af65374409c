// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide window "Zorv: Guide": a TV guide read in the background, its channels, days and
// programmes, a text filter over them, the chosen programme's description, and "Add to list" into the main
// window's list. Programmes already in the list, or that would clash with a recording, say so.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/guidesource.h"
#include "exchange/xmltvreader.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class ListSession;
class GuideColumns;
class GuideProgrammeModel;
class GuideReading;
class GuideStandings;
class OverlapWatch;
class GuideRules;
class GuideUpdatePanel;
class RecordMarkGroup;
class RuleSearch;
class SettingsFile;

class TDlgGuide final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgGuide)
public:
    TDlgGuide(ListSession& host, const OverlapWatch& overlaps, QWidget* parent = nullptr);
    ~TDlgGuide() override;

    // Asks for a guide file ("Import guide...") and reads it; shows the window.
    void ChooseAndRead();
    // Reads the guide at path in the background; the window shows it when done.
    void ReadGuide(const QString& path);
    bool IsReading() const;
    // Update guides: fetches the sources in the background (a row for each, with Cancel), then shows
    // their cached guides as one and applies the watch rules as Apply rules does; shows the window.
    void UpdateGuides(std::vector<GuideSource> sources);
    bool IsUpdating() const;
    // True while Apply rules searches the guide in the background.
    bool IsApplyingRules() const;
    const Guide& CurrentGuide() const { return m_guide; }
    // The window takes its size, dividers and column widths from the file's [Guide] section and keeps
    // them there when it closes (by itself or as the program ends); nullptr: a file that is not to be
    // written, nothing is kept.
    void RememberLayoutIn(const SettingsFile* file);

    // Controls.
    QLabel* LblFile = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnCancel = nullptr;
    QListWidget* LstChannels = nullptr;
    QListWidget* LstDays = nullptr;
    QLineEdit* TxtFilter = nullptr;
    QCheckBox* ChkInDescriptions = nullptr;
    QTableView* LstProgrammes = nullptr;
    QSplitter* SplChoices = nullptr;     // the channels and days beside the programmes
    QSplitter* SplDescription = nullptr; // the programmes above the description
    QPlainTextEdit* TxtDesc = nullptr;
    RecordMarkGroup* GrpRecord = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnNewRule = nullptr;
    QPushButton* BtnApplyRules = nullptr;
    QPushButton* BtnRules = nullptr;
    QPushButton* BtnSources = nullptr; // its owner, the guide sources' commands, connects it
    QPushButton* BtnUpdate = nullptr;  // the same
    GuideUpdatePanel* UpdatePanel = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* LblStatus = nullptr;
    QFileDialog* DlgFileGuide = nullptr;

    // Event handlers.
    void BtnAddClick();
    void BtnRulesClick();
    void BtnNewRuleClick();
    void BtnApplyRulesClick();
    void BtnCancelClick();
    void ChoiceChange();
    void ProgrammeChange();

signals:
    // The reading ended: with the guide shown, with a failure shown, or cancelled.
    void ReadingDone();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeControls();
    void MakeFileDialog();
    void LayOutControls();
    void ConnectControls();
    void ReadingFinished();
    void StartReading(const QString& status);
    void UpdateFinished();
    void ShowProgress();
    void StopReading();
    void FillChoices();
    void UpdateButtons();
    // Keeps the layout, where the window is on screen and has a file.
    void StoreLayout();
    // Each channel's logo beside its name in the channel list, where the guide gave one.
    void ShowChannelLogos();
    // The status line: the guide's programmes and channels, or while the filter is in use how many
    // programmes match it, on how many channels, and the day chosen.
    void ShowStatus();
    // The guide being replaced: the window shows none while the next one is read.
    void ClearGuide();
    // The standings of the programmes against the list as it now is.
    void HoldAgainstList();
    void ShowCentredOnHost();
    void AddChosen();
    // The rules file may have changed: the programmes' rule names are found again.
    void RulesChanged();
    void ShowRuleNames();
    // Apply rules: the window shows that it works while the search runs, and adds what it found.
    void ShowApplying(bool applying);
    void ApplyingFinished();
    void StopApplying();

    ListSession& m_host;
    const OverlapWatch& m_overlaps;
    Guide m_guide;
    std::vector<std::int32_t> m_days;    // the local day (Julian day number) of each programme's start
    std::vector<std::int32_t> m_dayList; // the days the guide covers, in order
    std::vector<QString> m_titles;       // each programme's title as shown
    std::vector<QString> m_channelNames; // each guide channel's name
    GuideReading* m_reading = nullptr;
    QTimer* m_progressTimer = nullptr;
    GuideProgrammeModel* m_model = nullptr;
    GuideColumns* m_columns = nullptr;
    const SettingsFile* m_layoutFile = nullptr;
    std::unique_ptr<GuideStandings> m_standings;
    QTimer* m_listChanged = nullptr; // the list changed: its standings again, once
    QString m_guideSummary;          // "2316 programmes, 30 channels"
    std::unique_ptr<GuideRules> m_rules;
    RuleSearch* m_applying = nullptr;
    // The guide being read is what Update guides fetched: the rules follow once it is shown.
    bool m_applyAfterReading = false;
    QString m_coverage; // of the guides Update guides fetched, while they are shown
};
