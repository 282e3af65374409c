// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Reminders dialog: whether and how long before the start the entries are reminded, of which
// record marks, whether the reminders stay on screen until dismissed, and whether the program starts
// when the user logs in.

#include <QDialog>

#include "model/reminders.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class ReminderScheduler;
class SettingsFile;

class TDlgReminders final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgReminders)
public:
    explicit TDlgReminders(QWidget* parent = nullptr);

    QCheckBox* ChkEnabled = nullptr;
    QSpinBox* TxtMinutes = nullptr;
    QCheckBox* ChkMarkYes = nullptr;
    QCheckBox* ChkMarkNo = nullptr;
    QCheckBox* ChkMarkNeutral = nullptr;
    QCheckBox* ChkPersistent = nullptr;
    QCheckBox* ChkAutostart = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void SetOptions(const ReminderOptions& options, bool autostart);
    ReminderOptions ChosenOptions() const;

    // Options Reminders: shows the dialog preset from the scheduler and the autostart entry; on OK the
    // options go to the scheduler and into settingsFile, and the autostart entry is written or
    // removed. A failure to write is shown; the rest still takes effect.
    void Execute(ReminderScheduler& scheduler, const SettingsFile& settingsFile);

private:
    void EnableFields();
};
