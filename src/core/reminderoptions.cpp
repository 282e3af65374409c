#include "core/reminderoptions.h"

#include <algorithm>
#include <charconv>

#include "core/profilefile.h"

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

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

ReminderOptions ReadReminderOptions(const std::string& iniFile) {
    ReminderOptions options;
    const std::string enabled = Trimmed(ReadProfileString(iniFile, RemindersSection, "Enabled", ""));
    if (!enabled.empty()) {
        options.Enabled = enabled == "1";
    }
    const std::string minutes = Trimmed(ReadProfileString(iniFile, RemindersSection, "MinutesBefore", ""));
    long value = 0;
    const auto [end, error] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), value);
    if (!minutes.empty() && error == std::errc() && end == minutes.data() + minutes.size()) {
        options.MinutesBefore = static_cast<int>(std::clamp<long>(value, 0, MaxMinutesBefore));
    } else if (!minutes.empty() && error == std::errc::result_out_of_range) {
        options.MinutesBefore = minutes.front() == '-' ? 0 : MaxMinutesBefore;
    }
    const std::string marks = Trimmed(ReadProfileString(iniFile, RemindersSection, "Marks", ""));
    if (!marks.empty()) {
        SetReminderMarks(options, marks);
    }
    const std::string persistent = Trimmed(ReadProfileString(iniFile, RemindersSection, "Persistent", ""));
    if (!persistent.empty()) {
        options.Persistent = persistent == "1";
    }
    return options;
}

bool WriteReminderOptions(const std::string& iniFile, const ReminderOptions& options) {
    return WriteProfileString(iniFile, RemindersSection, "Enabled", options.Enabled ? "1" : "0") &&
           WriteProfileString(iniFile, RemindersSection, "MinutesBefore",
                              std::to_string(std::clamp(options.MinutesBefore, 0, MaxMinutesBefore))) &&
           WriteProfileString(iniFile, RemindersSection, "Marks", ReminderMarksText(options)) &&
           WriteProfileString(iniFile, RemindersSection, "Persistent", options.Persistent ? "1" : "0");
}
