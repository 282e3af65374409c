#pragma once
// The alarm that exported calendar events carry: the reminder options of the settings file.

#include <optional>
#include <string>

// The minutes before the start from the section [Reminders]: Enabled on when missing, otherwise on
// exactly when "1"; MinutesBefore 0..999, 5 when missing or unreadable. Empty when reminders are off.
std::optional<int> ReadExportAlarm(const std::string& iniFileName);
