// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Change channel dialog: a channel's identifier and description to be edited, in larger type.

#include "channels/channeleditdialog.h"

class TDlgChnChg final : public TChnEditDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgChnChg)
public:
    explicit TDlgChnChg(QWidget* parent = nullptr);
};
