// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Guide sources": the grabbers, addresses and files the guide is fetched from, in order, each with its
// days and whether it is used; a grabber's set-up (here or in a terminal); the daily update's timer.
// Saved on OK.

#include <QDialog>
#include <vector>

#include "core/guidesource.h"

class GrabberCapabilities;
class QCheckBox;
class QDialogButtonBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;
class SettingsFile;

// The most days a grabber is asked for from here.
inline constexpr int MaxDialogGuideDays = 14;

class TDlgGuideSources final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgGuideSources)
public:
    TDlgGuideSources(const SettingsFile& settings, QWidget* parent = nullptr);

    // Shows the saved sources and the timer as they are; dataFile (UTF-8 path, empty for a list without
    // one) is what the daily update fills. True when OK saved them.
    bool Run(const QString& dataFile);
    const std::vector<GuideSource>& Sources() const { return m_sources; }

    // The program run for systemctl (tests give one that records what it was asked).
    QString Systemctl = QStringLiteral("systemctl");

    // Controls.
    QTreeWidget* LstSources = nullptr;
    QPushButton* BtnAddGrabber = nullptr;
    QPushButton* BtnAddAddress = nullptr;
    QPushButton* BtnAddFile = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QSpinBox* SpnDays = nullptr;
    QCheckBox* ChkEnabled = nullptr;
    QLabel* LblSetup = nullptr;
    QPushButton* BtnSetup = nullptr;
    QCheckBox* ChkDaily = nullptr;
    QTimeEdit* TimDaily = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    QFileDialog* DlgFileSource = nullptr;

    // Event handlers.
    void BtnAddGrabberClick();
    void BtnAddAddressClick();
    void BtnAddFileClick();
    void BtnRemoveClick();
    void MoveClick(int by);
    void BtnSetupClick();
    void BtnOkClick();
    // Cancel and Esc: a password kept for an address not saved is taken back.
    void reject() override;

private:
    void MakeControls();
    void LayOutControls();
    void FillList(int current);
    void SourceChange();
    void DetailsChange();
    void CapabilitiesAnswered(const QString& grabber, const QByteArray& capabilities);
    void Add(const std::string& location);
    bool SaveTimer();
    void ForgetPasswords(const std::vector<GuideSource>& gone, const std::vector<GuideSource>& kept) const;

    const SettingsFile& m_settings;
    std::vector<GuideSource> m_sources;
    std::vector<GuideSource> m_saved;  // as the settings file had them
    std::vector<GuideSource> m_passed; // addresses whose password went to the Secret Service here
    QString m_dataFile;
    GrabberCapabilities* m_capabilities = nullptr;
    bool m_setupThroughApi = false; // the chosen grabber answers its questions here
};
