#pragma once
// The reminder options in the settings file's own section [Reminders]: Enabled ("1" or "0"),
// MinutesBefore (0 to 999), Marks (the record marks reminded, of "+-?"; "none" for none) and Persistent
// ("1": notifications stay on screen until dismissed; "0": the desktop's timeout). Read and
// written through the profile file alone, so that commands without a window can use them too.

#include <string>

#include "model/reminders.h"

inline constexpr const char* RemindersSection = "Reminders";

// Missing keys keep the defaults (on, 5 minutes, every mark, kept on screen); a MinutesBefore that is not a
// number keeps 5, one outside 0 to 999 is brought within.
ReminderOptions ReadReminderOptions(const std::string& iniFile);
// False when a key could not be written; the keys before it are written.
bool WriteReminderOptions(const std::string& iniFile, const ReminderOptions& options);

// The Marks value of the options and back.
std::string ReminderMarksText(const ReminderOptions& options);
void SetReminderMarks(ReminderOptions& options, const std::string& marks);
