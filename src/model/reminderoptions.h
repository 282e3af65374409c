// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop reminders remind: on or off, how long before the start, which record marks.

// The reminder options of the settings file's [Reminders] section.
struct ReminderOptions {
    bool Enabled = true;
    int MinutesBefore = 5;     // 0 to 999
    bool RemindYes = true;     // entries marked "+"
    bool RemindNo = true;      // entries marked "-"
    bool RemindNeutral = true; // entries marked "?" (and any other mark, which reads as "?")
    bool Persistent = true;    // notifications stay on screen until dismissed
};

inline constexpr int MaxMinutesBefore = 999;

// True when entries with this record mark (column 29; 0 when the line has none) are reminded.
bool RemindsMark(const ReminderOptions& options, char mark) noexcept;
