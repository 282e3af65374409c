// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reminders/publishdialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <exception>

#include "exchange/caldavclient.h"
#include "exchange/publishsync.h"
#include "exchange/secretstore.h"
#include "platform/buddylabel.h"
#include "platform/busycursor.h"
#include "ui/dialogs/calendarexportdialog.h"
#include "ui/session/listsession.h"

using namespace Qt::Literals::StringLiterals;

TDlgPublish::TDlgPublish(const ListSession& session, const SettingsFile& settings,
                         std::function<ReminderOptions()> reminders, QWidget* parent)
    : QDialog(parent), m_session(session), m_settings(settings), m_reminders(std::move(reminders)) {
    setWindowTitle(u"Publish to calendar server"_s);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    EdAddress = new QLineEdit(this);
    EdAddress->setPlaceholderText(u"https://cal.example.org/dav/calendars/alice/zorv/"_s);
    EdAddress->setMinimumWidth(360);
    EdUser = new QLineEdit(this);
    form->addRow(BuddyLabel(u"Collection &address:"_s, EdAddress, this), EdAddress);
    form->addRow(BuddyLabel(u"&User name:"_s, EdUser, this), EdUser);
    outer->addLayout(form);

    outer->addWidget(MakeCalendarEntriesGroup(*this, ChkFromToday, ChkRecordOnly));
    ChkAfterSave = new QCheckBox(u"Publish after every &save"_s, this);
    outer->addWidget(ChkAfterSave);

    LblOutcome = new QLabel(this);
    LblOutcome->setTextFormat(Qt::PlainText);
    LblOutcome->setWordWrap(true);
    outer->addWidget(LblOutcome);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    PublishBtn = new QPushButton(u"&Publish now"_s, this);
    PublishBtn->setDefault(true);
    CloseBtn = new QPushButton(u"Close"_s, this);
    buttons->addWidget(PublishBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);

    connect(PublishBtn, &QPushButton::clicked, this, [this] { LblOutcome->setText(PublishNow()); });
    // Closing keeps what was typed, as the next save's publish uses it.
    connect(CloseBtn, &QPushButton::clicked, this, [this] {
        if (SaveSettings()) {
            accept();
        }
    });
    setTabOrder(EdAddress, EdUser);
    setTabOrder(EdUser, ChkFromToday);
    setTabOrder(ChkFromToday, ChkRecordOnly);
    setTabOrder(ChkRecordOnly, ChkAfterSave);
    setTabOrder(ChkAfterSave, PublishBtn);
    setTabOrder(PublishBtn, CloseBtn);
}

void TDlgPublish::Edit() {
    const CalendarServerSettings server = m_settings.ReadCalendarServer();
    EdAddress->setText(QString::fromStdString(server.Address));
    EdUser->setText(QString::fromStdString(server.User));
    ChkFromToday->setChecked(server.FromToday);
    ChkRecordOnly->setChecked(server.RecordOnly);
    ChkAfterSave->setChecked(server.AfterSave);
    LblOutcome->clear();
    EdAddress->setFocus();
    exec();
}

CalendarServerSettings TDlgPublish::FieldSettings() const {
    CalendarServerSettings server;
    server.Address = EdAddress->text().trimmed().toStdString();
    server.User = EdUser->text().trimmed().toStdString();
    server.FromToday = ChkFromToday->isChecked();
    server.RecordOnly = ChkRecordOnly->isChecked();
    server.AfterSave = ChkAfterSave->isChecked();
    return server;
}

bool TDlgPublish::SaveSettings() {
    if (m_settings.WriteCalendarServer(FieldSettings())) {
        return true;
    }
    LblOutcome->setText(u"Cannot write the settings file "_s + QString::fromStdString(m_settings.Path()));
    return false;
}

QString TDlgPublish::PublishNow() {
    if (!SaveSettings()) {
        return LblOutcome->text();
    }
    return Publish(FieldSettings());
}

QString TDlgPublish::PublishAfterSave() {
    const CalendarServerSettings server = m_settings.ReadCalendarServer();
    return server.AfterSave && !server.Address.empty() ? Publish(server) : QString();
}

QString TDlgPublish::Publish(const CalendarServerSettings& server) {
    if (m_publishing) {
        return u"A publish is still running"_s;
    }
    m_publishing = true;
    const auto done = qScopeGuard([this] { m_publishing = false; });
    try {
        CalDavAccount account = ReadCollectionAddress(QString::fromStdString(server.Address),
                                                      QString::fromStdString(server.User));
        const QString key = CalDavSecretKey(account);
        const SecretResult stored = ReadSecret(key);
        const bool asked = stored.outcome != SecretResult::Outcome::Done;
        if (asked) {
            QString question = u"Password of %1 at %2:"_s.arg(account.User, account.Collection.host());
            if (stored.outcome == SecretResult::Outcome::NoService) {
                question = stored.message + u"\nIt is asked each time and kept nowhere.\n\n"_s + question;
            }
            bool given = false;
            account.Password = QInputDialog::getText(this, u"Calendar server password"_s, question,
                                                     QLineEdit::Password, QString(), &given);
            if (!given) {
                return {};
            }
        } else {
            account.Password = stored.secret;
        }
        CalendarExportOptions options;
        options.FromToday = server.FromToday;
        options.RecordOnly = server.RecordOnly;
        TakeReminderAlarm(options, m_reminders());
        const BusyCursor busy;
        CalendarExportCounts counts;
        const std::vector<PublishedEvent> events =
            MakePublishedEvents(m_session.Entries(), m_session.Channels(), options, QDate::currentDate(),
                                QDateTime::currentDateTimeUtc(), counts);
        RefuseMostlySkipped(counts, "nothing published");
        const SyncRunResult run = PublishToCalDav(account, events);
        // A password the server took is kept for the next time, where a secret store runs.
        if (asked && stored.outcome == SecretResult::Outcome::NotFound) {
            WriteSecret(key, account.Password);
        }
        QString text = run.Stopped ? QString() : QString::fromStdString(SyncSummaryText(run.Counts));
        for (const std::string& problem : run.Problems) {
            text += (text.isEmpty() ? QString() : u"\n"_s) + QString::fromStdString(problem);
        }
        return text;
    } catch (const std::exception& failure) {
        return QString::fromStdString(failure.what());
    }
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_publishdialog.cpp"
