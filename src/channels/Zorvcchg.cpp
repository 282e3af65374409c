// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/Zorvcchg.h"

// The shared channel form, captioned for changing, its type enlarged 1.25 times.
TDlgChnChg::TDlgChnChg(QWidget* parent) : TChnEditDialog(QStringLiteral("Change channel"), 1.25, parent) {}
