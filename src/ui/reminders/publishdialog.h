// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Publish to calendar server: the collection, the user, which entries, Publish now and Publish
// after every save. The password is kept by the Secret Service; where none runs, it is asked each time
// and kept nowhere.

#include <QDialog>
#include <QString>
#include <functional>

#include "core/settingsfile.h"
#include "model/reminders.h"

class ListSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDlgPublish final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgPublish)
public:
    // reminders: the reminder options of the moment, which give the events their alarms.
    TDlgPublish(const ListSession& session, const SettingsFile& settings,
                std::function<ReminderOptions()> reminders, QWidget* parent = nullptr);

    QLineEdit* EdAddress = nullptr;
    QLineEdit* EdUser = nullptr;
    QCheckBox* ChkFromToday = nullptr;
    QCheckBox* ChkRecordOnly = nullptr;
    QCheckBox* ChkAfterSave = nullptr;
    QPushButton* PublishBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    // What the last publish did or why it failed.
    QLabel* LblOutcome = nullptr;

    // Shows the dialog with the saved settings.
    void Edit();
    // After a save of the list: publishes when the settings ask for it. Returns the status text.
    QString PublishAfterSave();
    // Publishes with the fields' settings, asking for the password when the secret store has none.
    // Returns the text for the status line, empty when the user gave no password.
    QString PublishNow();

private:
    CalendarServerSettings FieldSettings() const;
    bool SaveSettings();
    QString Publish(const CalendarServerSettings& server);

    const ListSession& m_session;
    const SettingsFile& m_settings;
    std::function<ReminderOptions()> m_reminders;
    // A publish waits for the server in an event loop of its own, in which another save may come.
    bool m_publishing = false;
};
