// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Delete past entries dialog: a date (today preset), whether entries marked + stay, and how many
// entries the list would lose, counted again as the date and the choice change.

#include <QDialog>
#include <optional>
#include <vector>

#include "model/entrylist.h"
#include "support/shorttext.h"

class MaskedEdit;
class QCheckBox;
class QLabel;
class QPushButton;

class TDlgDeletePast final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgDeletePast)
public:
    explicit TDlgDeletePast(QWidget* parent = nullptr);

    MaskedEdit* TxtDate = nullptr;
    QCheckBox* ChkKeepMarked = nullptr;
    QLabel* LblCount = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Shows the dialog preset with today over the entries; the runs of rows to delete when it is
    // confirmed with a date, nothing when it is cancelled. A date that cannot be gets an error box and
    // the dialog again.
    std::optional<std::vector<RowRun>> Execute(const EntryList& entries, ShortText today);

private:
    // The day the date field names, or none while it names no day.
    std::optional<std::int64_t> ChosenDay() const;
    void Count();

    const EntryList* m_entries = nullptr;
};
