// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/Zorvcadd.h"

// The shared channel form, captioned for adding, at normal type size.
TDlgChnAdd::TDlgChnAdd(QWidget* parent) : TChnEditDialog(QStringLiteral("Add channel"), 1.0, parent) {}
