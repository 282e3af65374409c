// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/calendarexportdialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/publishsync.h"
#include "exchange/vdirexport.h"
#include "platform/busycursor.h"
#include "platform/filedialogcompletion.h"
#include "platform/filetypesbyname.h"
#include "ui/dialogs/entrydialog.h"

using namespace Qt::Literals::StringLiterals;

QGroupBox* MakeCalendarEntriesGroup(QWidget& parent, QCheckBox*& fromToday, QCheckBox*& recordOnly) {
    auto* group = new QGroupBox(u"Entries"_s, &parent);
    auto* column = new QVBoxLayout(group);
    fromToday = new QCheckBox(u"&From today on"_s, group);
    recordOnly = new QCheckBox(u"&Only entries marked +"_s, group);
    column->addWidget(fromToday);
    column->addWidget(recordOnly);
    return group;
}

TDlgExport::TDlgExport(QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, u"Export calendar"_s, QSize(314, 150));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(MakeCalendarEntriesGroup(*this, ChkFromToday, ChkRecordOnly));

    const DialogButtons buttons = AddOkCancelRow(*this, *outer);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    setTabOrder(ChkFromToday, ChkRecordOnly);
    setTabOrder(ChkRecordOnly, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

QFileDialog* TDlgExport::DlgFileExport() {
    if (m_fileDialog == nullptr) {
        // Over the main window: this dialog is closed by the time the file is asked for.
        m_fileDialog = new QFileDialog(parentWidget() != nullptr ? parentWidget() : this);
        m_fileDialog->setOption(QFileDialog::DontUseNativeDialog);
        TellFileTypesByName(*m_fileDialog);
        EndCompletionWithDialog(*m_fileDialog);
        m_fileDialog->setWindowTitle(u"Save calendar as"_s);
        m_fileDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_fileDialog->setFileMode(QFileDialog::AnyFile);
        m_fileDialog->setNameFilters({u"iCalendar (*.ics)"_s});
        m_fileDialog->setDefaultSuffix(u"ics"_s);
    }
    return m_fileDialog;
}

CalendarExportOptions TDlgExport::Choice() const {
    CalendarExportOptions options;
    options.FromToday = ChkFromToday->isChecked();
    options.RecordOnly = ChkRecordOnly->isChecked();
    return options;
}

QString TDlgExport::Run(const EntryList& entries, const ChannelTable& channels, const QString& dataFile,
                        const ReminderOptions& reminders) {
    if (exec() != QDialog::Accepted) {
        return {};
    }
    QString offered = m_lastFile;
    if (offered.isEmpty() && !dataFile.isEmpty()) {
        const QFileInfo data(dataFile);
        offered = data.dir().filePath(data.completeBaseName() + u".ics"_s);
    }
    QFileDialog& files = *DlgFileExport();
    files.selectFile(offered);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = files.selectedFiles().first();
    m_lastFile = chosen;
    const std::string path = QFile::encodeName(chosen).toStdString();
    CheckCalendarFile(path, QFile::encodeName(dataFile).toStdString());
    CalendarExportOptions options = Choice();
    TakeReminderAlarm(options, reminders);
    const BusyCursor busy;
    const CalendarExportCounts counts = WriteCalendarFile(path, entries, channels, options);
    return ExportSummaryText(counts, false, QFileInfo(chosen).fileName());
}

QString TDlgExport::RunFolder(const EntryList& entries, const ChannelTable& channels,
                              const ReminderOptions& reminders) {
    if (exec() != QDialog::Accepted) {
        return {};
    }
    QFileDialog folders(parentWidget() != nullptr ? parentWidget() : this, u"Export to a folder"_s,
                        m_lastFolder);
    folders.setOption(QFileDialog::DontUseNativeDialog);
    folders.setFileMode(QFileDialog::Directory);
    folders.setOption(QFileDialog::ShowDirsOnly);
    if (folders.exec() != QDialog::Accepted || folders.selectedFiles().isEmpty()) {
        return {};
    }
    m_lastFolder = folders.selectedFiles().first();
    CalendarExportOptions options = Choice();
    TakeReminderAlarm(options, reminders);
    const BusyCursor busy;
    CalendarExportCounts counts;
    const std::vector<PublishedEvent> events = MakePublishedEvents(
        entries, channels, options, QDate::currentDate(), QDateTime::currentDateTimeUtc(), counts);
    RefuseMostlySkipped(counts, "nothing written");
    const SyncRunResult run = ExportToVdir(QFile::encodeName(m_lastFolder).toStdString(), events);
    QString text =
        QString::fromStdString(SyncSummaryText(run.Counts)) + u" to "_s + QFileInfo(m_lastFolder).fileName();
    for (const std::string& problem : run.Problems) {
        text += u"; "_s + QString::fromStdString(problem);
    }
    return text;
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_calendarexportdialog.cpp"
