// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Add dialog.

#include "ui/dialogs/entrydialog.h"

class TDlgAdd final : public TEntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgAdd)
public:
    explicit TDlgAdd(QWidget* parent = nullptr);
    QPushButton* BtnOK() const { return m_okButton; }
    QPushButton* BtnCancel() const { return m_cancelButton; }
    // Year of today and its "-", empty times and title, the channels with none chosen, Neutral, focus
    // on the date; the duration keeps what it held.
    void Preset(ShortText todayText, const ChannelTable& channels);
};
