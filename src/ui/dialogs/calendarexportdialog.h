// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Export calendar dialog: which entries go into the calendar file, then where it is written.

#include <QDialog>
#include <QString>

#include "exchange/calendarexport.h"

class ChannelTable;
class EntryList;
struct ReminderOptions;
class QFileDialog;
class QCheckBox;
class QGroupBox;
class QPushButton;

// The group "Entries" with "From today on" and "Only entries marked +", shared by every dialog that
// writes the list as a calendar; the two boxes are given back in fromToday and recordOnly.
QGroupBox* MakeCalendarEntriesGroup(QWidget& parent, QCheckBox*& fromToday, QCheckBox*& recordOnly);

class TDlgExport final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgExport)
public:
    explicit TDlgExport(QWidget* parent = nullptr);
    // Each narrows the entries on its own, as --from-today and --record-only do; neither: all entries.
    QCheckBox* ChkFromToday = nullptr;
    QCheckBox* ChkRecordOnly = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The save dialog for the .ics file, filter "iCalendar (*.ics)"; made on first use, so that the
    // window starts as fast as it did.
    QFileDialog* DlgFileExport();

    // The choice of the check boxes, without the alarm.
    CalendarExportOptions Choice() const;

    // Asks which entries, then for the file (first offered beside the data file, named after it; later
    // the file chosen last), and writes it. Returns the status text, which names the file ("12 entries
    // exported to week.ics, 1 skipped"),
    // or an empty text when either dialog was cancelled. A failed write throws Failure with the reason;
    // the file is then untouched.
    // The events carry the alarm of the reminder options.
    QString Run(const EntryList& entries, const ChannelTable& channels, const QString& dataFile,
                const ReminderOptions& reminders);

    // Asks which entries, then for a folder, and keeps one event file per entry there in step with the
    // list (a vdir, as vdirsyncer reads it). Returns the status text, empty when cancelled; throws
    // Failure when the folder cannot be read or made.
    QString RunFolder(const EntryList& entries, const ChannelTable& channels,
                      const ReminderOptions& reminders);

private:
    QFileDialog* m_fileDialog = nullptr;
    QString m_lastFolder;
    QString m_lastFile;
};
