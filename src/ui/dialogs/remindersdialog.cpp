// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/remindersdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/autostart.h"
#include "platform/messagebox.h"
#include "ui/dialogs/entrydialog.h"
#include "ui/reminders/reminderscheduler.h"
#include "ui/session/settings.h"

using namespace Qt::Literals::StringLiterals;

TDlgReminders::TDlgReminders(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"Reminders"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    ChkEnabled = new QCheckBox(u"&Remind me"_s, this);
    outer->addWidget(ChkEnabled);
    auto* minutesRow = new QHBoxLayout;
    TxtMinutes = new QSpinBox(this);
    TxtMinutes->setRange(0, MaxMinutesBefore);
    auto* minutesLabel = new QLabel(u"&minutes before the start:"_s, this);
    minutesLabel->setBuddy(TxtMinutes);
    minutesRow->addSpacing(20);
    minutesRow->addWidget(minutesLabel);
    minutesRow->addWidget(TxtMinutes);
    minutesRow->addStretch();
    outer->addLayout(minutesRow);

    auto* marks = new QGroupBox(u"Entries with Record"_s, this);
    auto* marksRow = new QHBoxLayout(marks);
    ChkMarkYes = new QCheckBox(u"&Yes (+)"_s, marks);
    ChkMarkNo = new QCheckBox(u"&No (-)"_s, marks);
    ChkMarkNeutral = new QCheckBox(u"N&eutral (?)"_s, marks);
    for (QCheckBox* mark : {ChkMarkYes, ChkMarkNo, ChkMarkNeutral}) {
        marksRow->addWidget(mark);
    }
    outer->addWidget(marks);

    ChkPersistent = new QCheckBox(u"&Keep reminders on screen until dismissed"_s, this);
    outer->addWidget(ChkPersistent);

    ChkAutostart = new QCheckBox(u"&Start Zorv when I log in"_s, this);
    outer->addWidget(ChkAutostart);

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(ChkEnabled, TxtMinutes);
    setTabOrder(TxtMinutes, ChkMarkYes);
    setTabOrder(ChkMarkYes, ChkMarkNo);
    setTabOrder(ChkMarkNo, ChkMarkNeutral);
    setTabOrder(ChkMarkNeutral, ChkPersistent);
    setTabOrder(ChkPersistent, ChkAutostart);
    setTabOrder(ChkAutostart, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    connect(ChkEnabled, &QCheckBox::toggled, this, &TDlgReminders::EnableFields);
}

void TDlgReminders::SetOptions(const ReminderOptions& options, bool autostart) {
    ChkEnabled->setChecked(options.Enabled);
    TxtMinutes->setValue(options.MinutesBefore);
    ChkMarkYes->setChecked(options.RemindYes);
    ChkMarkNo->setChecked(options.RemindNo);
    ChkMarkNeutral->setChecked(options.RemindNeutral);
    ChkPersistent->setChecked(options.Persistent);
    ChkAutostart->setChecked(autostart);
    EnableFields();
}

ReminderOptions TDlgReminders::ChosenOptions() const {
    ReminderOptions options;
    options.Enabled = ChkEnabled->isChecked();
    options.MinutesBefore = TxtMinutes->value();
    options.RemindYes = ChkMarkYes->isChecked();
    options.RemindNo = ChkMarkNo->isChecked();
    options.RemindNeutral = ChkMarkNeutral->isChecked();
    options.Persistent = ChkPersistent->isChecked();
    return options;
}

void TDlgReminders::EnableFields() {
    // The choices are kept while reminders are off, ready for when they are on again.
    for (QWidget* field : {static_cast<QWidget*>(TxtMinutes), static_cast<QWidget*>(ChkMarkYes),
                           static_cast<QWidget*>(ChkMarkNo), static_cast<QWidget*>(ChkMarkNeutral),
                           static_cast<QWidget*>(ChkPersistent)}) {
        field->setEnabled(ChkEnabled->isChecked());
    }
}

void TDlgReminders::Execute(ReminderScheduler& scheduler, const SettingsFile& settingsFile) {
    const bool autostart = IsAutostartOn();
    SetOptions(scheduler.Options(), autostart);
    TxtMinutes->selectAll();
    ChkEnabled->setFocus();
    if (exec() != QDialog::Accepted) {
        return;
    }
    const ReminderOptions options = ChosenOptions();
    scheduler.SetOptions(options);
    if (!settingsFile.WriteReminders(options)) {
        ShowSettingsWriteError(settingsFile, parentWidget());
    }
    if (ChkAutostart->isChecked() != autostart) {
        QString error;
        if (!SetAutostart(ChkAutostart->isChecked(), QCoreApplication::applicationFilePath(), error)) {
            ShowErrorBox(parentWidget(), error);
        }
    }
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_remindersdialog.cpp"
