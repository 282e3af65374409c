// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/remindermarks.h"

std::string ReminderMarksText(const ReminderOptions& options) {
    std::string marks;
    if (options.RemindYes) {
        marks += '+';
    }
    if (options.RemindNo) {
        marks += '-';
    }
    if (options.RemindNeutral) {
        marks += '?';
    }
    // An empty value would read back as missing, that is as every mark.
    return marks.empty() ? std::string("none") : marks;
}

void SetReminderMarks(ReminderOptions& options, const std::string& marks) {
    options.RemindYes = marks.find('+') != std::string::npos;
    options.RemindNo = marks.find('-') != std::string::npos;
    options.RemindNeutral = marks.find('?') != std::string::npos;
}
