// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Delete dialog: the entry shown read-only; OK confirms its deletion.

#include <QDialog>

#include "model/channeltable.h"
#include "support/shorttext.h"

class QLineEdit;
class QPushButton;
class RecordMarkGroup;

class TDlgDelete final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgDelete)
public:
    explicit TDlgDelete(QWidget* parent = nullptr);
    QLineEdit* TxtDate = nullptr;
    QLineEdit* TxtTimeFrom = nullptr;
    QLineEdit* TxtTimeTo = nullptr;
    QLineEdit* TxtDuration = nullptr;
    QLineEdit* TxtChannel = nullptr;
    QLineEdit* TxtTitle = nullptr;
    RecordMarkGroup* GrpRecord = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    void Preset(ShortText line, const ChannelTable& channels);
};
