// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record marks that the reminder options remind, as the settings file's [Reminders] section keeps
// them in its key Marks: the marks of "+-?" reminded, "none" for none.

#include <string>

#include "model/reminderoptions.h"

// The Marks value of the options and back.
std::string ReminderMarksText(const ReminderOptions& options);
void SetReminderMarks(ReminderOptions& options, const std::string& marks);
