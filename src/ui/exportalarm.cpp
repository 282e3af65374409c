#include "ui/exportalarm.h"

#include <charconv>

#include "platform/profilefile.h"

std::optional<int> ReadExportAlarm(const std::string& iniFileName) {
    // A present flag is on exactly when it is "1", as the program's other flags.
    const std::string enabled = ReadProfileString(iniFileName, "Reminders", "Enabled", "");
    if (!enabled.empty() && enabled != "1") {
        return std::nullopt;
    }
    const std::string text = ReadProfileString(iniFileName, "Reminders", "MinutesBefore", "");
    int minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (error != std::errc() || end != text.data() + text.size() || minutes < 0 || minutes > 999) {
        return 5;
    }
    return minutes;
}
