// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminderoptions.h"

bool RemindsMark(const ReminderOptions& options, char mark) noexcept {
    switch (mark) {
    case '+':
        return options.RemindYes;
    case '-':
        return options.RemindNo;
    default:
        return options.RemindNeutral;
    }
}
