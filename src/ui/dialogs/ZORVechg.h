// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Change dialog; leaving the start time also recomputes the duration.

#include "ui/dialogs/entrydialog.h"

class TDlgChange final : public TEntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgChange)
public:
    explicit TDlgChange(QWidget* parent = nullptr);
    QPushButton* OKBtn() const { return m_okButton; }
    QPushButton* CancelBtn() const { return m_cancelButton; }
    // The fields from the entry line, its channel chosen when the table has it.
    void Preset(ShortText line, const ChannelTable& channels);
};
