// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Add channel dialog: a new channel's identifier and description.

#include "channels/channeleditdialog.h"

class TDlgChnAdd final : public TChnEditDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgChnAdd)
public:
    explicit TDlgChnAdd(QWidget* parent = nullptr);
};
