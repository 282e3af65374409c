// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "core/remindermarks.h"
#include "model/overlaps.h"
#include "support/failure.h"

// Carries the program's settings between memory and a profile file: the main section, named after
// the program, plus fixed sections for reminders and recording. ForProgram settles the path and
// the main section name, and every later call works from those two. Nothing is cached: each value
// read goes back to the file, and each group is written in one replacement, so it lands whole or
// not at all. An empty text means "not set" throughout. A malformed number in the main section
// throws Failure, while the reminder and recorder readers fall back to defaults instead.
const TSettings DefaultSettings = {ShortText(), true, true, true, 20, 10, 400, 800};

namespace {

constexpr std::string_view RemindersSection = "Reminders";
constexpr std::string_view RecordingSection = "Recording";
constexpr std::string_view GuideSourcesSection = "Guide sources";
constexpr std::string_view GuideSection = "Guide";
// More than any window has dividers or the table has columns: a longer list is not one the program wrote.
constexpr std::size_t MaxLayoutNumbers = 64;

// The old profile reader saw a value through a buffer of 255 bytes, its terminator included.
constexpr std::size_t ValueCapacity = 254;

// Slash, backslash and colon all end a folder part, so "C:\TV\ZORV.EXE" gives 6. Without a
// separator the whole path is the name and the result is 0.
std::size_t FileNameStart(std::string_view path) {
    const auto separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The old integer conversion: leading blanks, an optional sign, decimal digits or "$" and hexadecimal
// digits, within 32 signed bits (hexadecimal: any 32-bit pattern); nothing may follow the digits.
bool ParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The "$" is looked for after the sign, so "-$10" is -16.
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    // Refuses a text with no digits at all: empty, only blanks, a lone sign or a lone "$". On
    // every refusal value stays untouched.
    if (i == text.size()) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return false;
        }
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > 0xFFFFFFFFLL) {
            return false;
        }
    }
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        // Negated as unsigned, where wrapping is defined: "$FFFFFFFF" and "-$1" both give -1.
        value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // The range is checked with the sign applied, so "-2147483648" passes and "2147483648" does
    // not.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::int32_t ReadInteger(const std::string& value, std::string_view key, const std::string& file) {
    std::int32_t number = 0;
    if (!ParseInteger(value, number)) {
        throw Failure("'" + value + "' is not a valid integer value for " + std::string(key) + " in " + file);
    }
    return number;
}

// Wraps rather than clamps: 65535 becomes -1 and 70000 becomes 4464.
std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

std::string FlagText(bool flag) {
    return flag ? "1" : "0";
}

// The profile reader strips blanks only at the end of a value, so "Enabled= 1" arrives here with
// its leading blank.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Sizes separated by commas, each from 0 to GuideWindowMaximum; empty when any of them is not.
std::vector<int> ReadSizes(const std::string& text) {
    std::vector<int> sizes;
    if (Trimmed(text).empty()) {
        return sizes;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        std::int32_t size = 0;
        if (!ParseInteger(Trimmed(text.substr(from, comma - from)), size) || size < 0 ||
            size > GuideWindowMaximum || sizes.size() == MaxLayoutNumbers) {
            return {};
        }
        sizes.push_back(size);
        if (comma == std::string::npos) {
            return sizes;
        }
        from = comma + 1;
    }
}

std::string SizesText(const std::vector<int>& sizes) {
    std::string text;
    for (const int size : sizes) {
        text += (text.empty() ? "" : ",") + std::to_string(std::clamp(size, 0, GuideWindowMaximum));
    }
    return text;
}

} // namespace

// Built from the file name alone, so moving the program keeps its section, while renaming it can
// select another one.
ShortText MakeIniSection(const std::string& programPath) {
    const std::string_view name = std::string_view(programPath).substr(FileNameStart(programPath));
    return FitToCapacity(UpperCase(TextBefore(ShortText(name), ShortText("."))), 8);
}

std::string MakeIniFileName(const std::string& programPath) {
    const std::size_t nameStart = FileNameStart(programPath);
    const std::size_t dot = programPath.rfind('.');
    std::string path =
        (dot != std::string::npos && dot >= nameStart) ? programPath.substr(0, dot) : programPath;
    path += ".INI";
    const std::string folder = nameStart == 0 ? std::string("./") : programPath.substr(0, nameStart);
    // An installed program keeps its settings per user even where its folder can be written (as root,
    // or installed under the home folder): the install tree is known by the help file in its share folder.
    const std::string installedHelp = folder + "../share/zorv/ZORV.HLP";
    if (::access(installedHelp.c_str(), F_OK) != 0 && ::access(folder.c_str(), W_OK) == 0) {
        return path;
    }
    return QFile::encodeName(UserConfigFolder()).toStdString() + "/zorv/" + path.substr(nameStart);
}

QString UserConfigFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(config) ? config : QDir::homePath() + QStringLiteral("/.config");
}

SettingsFile::SettingsFile(std::string path, ShortText section)
    : m_path(std::move(path)), m_section(section) {}

// A given path replaces only the file; the section still comes from the program's name.
SettingsFile SettingsFile::ForProgram(const std::string& programPath, const std::string& path) {
    return SettingsFile(path.empty() ? MakeIniFileName(programPath) : path, MakeIniSection(programPath));
}

std::string SettingsFile::UnreadableReason() const {
    return ProfileFileUnreadableReason(m_path);
}

// A missing file, an unreadable one, a missing key and an empty value all give the same empty
// text.
std::string SettingsFile::Read(std::string_view section, std::string_view key) const {
    return ReadProfileString(m_path, section, key, "");
}

bool SettingsFile::Write(std::string_view section, std::span<const ProfileEntry> entries) const {
    // The user's configuration folder may not exist yet on a new account.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    if (!folder.empty()) {
        // A failure here needs no report of its own: without the folder the write below fails and
        // returns false.
        std::filesystem::create_directories(folder, ignored);
    }
    return WriteProfileStrings(m_path, section, entries);
}

void SettingsFile::ReadMain(TSettings& settings, TStoredFont& font) const {
    const auto value = [this](std::string_view key) {
        std::string text = Read(m_section.View(), key);
        if (text.size() > ValueCapacity) {
            text.resize(ValueCapacity);
        }
        return text;
    };
    const auto readFlag = [&value](std::string_view key, bool& flag) {
        const std::string text = value(key);
        if (!text.empty()) {
            flag = text == "1";
        }
    };
    const auto readSmallInteger = [this, &value](std::string_view key, std::int16_t& field) {
        const std::string text = value(key);
        if (!text.empty()) {
            field = Low16(ReadInteger(text, key, m_path));
        }
    };
    // A path is never cut: a value longer than a path can be is not taken.
    const std::string dataFile = Read(m_section.View(), "DataFile");
    if (!dataFile.empty() && dataFile.size() <= ValueCapacity) {
        settings.DataFile = ShortText(dataFile);
    }
    readFlag("ShowDuration", settings.ShowDuration);
    readFlag("ShowToolBar", settings.ShowToolBar);
    readFlag("ShowHints", settings.ShowHints);
    readSmallInteger("WndLeft", settings.WndLeft);
    readSmallInteger("WndTop", settings.WndTop);
    readSmallInteger("WndHeight", settings.WndHeight);
    readSmallInteger("WndWidth", settings.WndWidth);

    const std::string fontName = value("FontName");
    if (!fontName.empty()) {
        font.Name = fontName;
    }
    std::int16_t fontSize = 0;
    readSmallInteger("FontSize", fontSize);
    font.Size = fontSize;
    const std::string fontColor = value("FontColor");
    if (!fontColor.empty()) {
        font.Color = ReadInteger(fontColor, "FontColor", m_path);
    }
    bool bold = false;
    bool italic = false;
    readFlag("FontBold", bold);
    readFlag("FontItalic", italic);
    font.Bold = bold;
    font.Italic = italic;
}

// One value that cannot stand in a line, such as a name with a line break, makes the call return
// false with no key written.
bool SettingsFile::WriteMain(const TSettings& settings, const TStoredFont& font) const {
    const std::array<ProfileEntry, 13> keys = {{
        {"DataFile", settings.DataFile.Str()},
        {"ShowDuration", FlagText(settings.ShowDuration)},
        {"ShowToolBar", FlagText(settings.ShowToolBar)},
        {"ShowHints", FlagText(settings.ShowHints)},
        {"WndLeft", std::to_string(settings.WndLeft)},
        {"WndTop", std::to_string(settings.WndTop)},
        {"WndHeight", std::to_string(settings.WndHeight)},
        {"WndWidth", std::to_string(settings.WndWidth)},
        {"FontName", font.Name.value_or(std::string())},
        {"FontSize", std::to_string(font.Size.value_or(0))},
        {"FontColor", std::to_string(font.Color.value_or(0))},
        {"FontBold", FlagText(font.Bold.value_or(false))},
        {"FontItalic", FlagText(font.Italic.value_or(false))},
    }};
    return Write(m_section.View(), keys);
}

// Never throws for a bad value: what cannot be understood keeps the default from ReminderOptions.
ReminderOptions SettingsFile::ReadReminders() const {
    ReminderOptions options;
    const std::string enabled = Trimmed(Read(RemindersSection, "Enabled"));
    if (!enabled.empty()) {
        options.Enabled = enabled == "1";
    }
    const std::string minutes = Trimmed(Read(RemindersSection, "MinutesBefore"));
    long value = 0;
    const auto [end, error] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), value);
    // The number must fill the whole text: "10 min" and "+5" keep the default, while "-5" is
    // clamped to 0.
    if (!minutes.empty() && error == std::errc() && end == minutes.data() + minutes.size()) {
        options.MinutesBefore = static_cast<int>(std::clamp<long>(value, 0, MaxMinutesBefore));
    } else if (!minutes.empty() && error == std::errc::result_out_of_range) {
        // On overflow from_chars leaves value unset, so the sign alone picks the limit.
        options.MinutesBefore = minutes.front() == '-' ? 0 : MaxMinutesBefore;
    }
    const std::string marks = Trimmed(Read(RemindersSection, "Marks"));
    if (!marks.empty()) {
        // "none" holds none of the three marks and so clears them all; an empty text keeps the
        // defaults.
        SetReminderMarks(options, marks);
    }
    const std::string persistent = Trimmed(Read(RemindersSection, "Persistent"));
    if (!persistent.empty()) {
        options.Persistent = persistent == "1";
    }
    return options;
}

// Minutes are clamped to the range the reader uses, so the number written reads back the same.
bool SettingsFile::WriteReminders(const ReminderOptions& options) const {
    const std::array<ProfileEntry, 4> keys = {{
        {"Enabled", FlagText(options.Enabled)},
        {"MinutesBefore", std::to_string(std::clamp(options.MinutesBefore, 0, MaxMinutesBefore))},
        {"Marks", ReminderMarksText(options)},
        {"Persistent", FlagText(options.Persistent)},
    }};
    return Write(RemindersSection, keys);
}

// A number outside MinRecorders..MaxRecorders gives the default, not the nearest limit.
int SettingsFile::ReadRecorders() const {
    std::int32_t recorders = 0;
    if (ParseInteger(Read(RecordingSection, "Recorders"), recorders) && recorders >= MinRecorders &&
        recorders <= MaxRecorders) {
        return recorders;
    }
    return DefaultRecorders;
}

// The number is written unchecked, so one outside the reader's range comes back as
// DefaultRecorders.
bool SettingsFile::WriteRecorders(int recorders) const {
    const ProfileEntry key{"Recorders", std::to_string(recorders)};
    return Write(RecordingSection, {&key, 1});
}

std::vector<GuideSource> SettingsFile::ReadGuideSources() const {
    std::int32_t count = 0;
    if (!ParseInteger(Read(GuideSourcesSection, "Count"), count)) {
        count = 0;
    }
    std::vector<GuideSource> sources;
    for (std::int32_t n = 1; n <= std::min<std::int32_t>(count, 999); ++n) {
        const std::string number = std::to_string(n);
        GuideSource source;
        source.Location = Trimmed(Read(GuideSourcesSection, "Source" + number));
        if (source.Location.empty()) {
            continue;
        }
        std::int32_t value = 0;
        if (ParseInteger(Read(GuideSourcesSection, "Days" + number), value) && value >= 1 &&
            value <= MaxGuideDays) {
            source.Days = value;
        }
        source.Enabled = Trimmed(Read(GuideSourcesSection, "Enabled" + number)) != "0";
        if (ParseInteger(Read(GuideSourcesSection, "Limit" + number), value) && value > 0) {
            source.TimeLimit = value;
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

bool SettingsFile::WriteGuideSources(const std::vector<GuideSource>& sources) const {
    std::int32_t old = 0;
    if (!ParseInteger(Read(GuideSourcesSection, "Count"), old)) {
        old = 0;
    }
    std::vector<ProfileEntry> keys{{"Count", std::to_string(sources.size())}};
    const std::size_t written =
        std::max<std::size_t>(sources.size(), static_cast<std::size_t>(std::max(old, 0)));
    for (std::size_t i = 0; i < std::min<std::size_t>(written, 999); ++i) {
        const std::string number = std::to_string(i + 1);
        GuideSource source;
        if (i < sources.size()) {
            source = sources[i];
            if (!GuideSourceProblem(source.Location).empty()) {
                return false;
            }
        } else {
            source = GuideSource{{}, DefaultGuideDays, false, 0};
        }
        keys.push_back({"Source" + number, source.Location});
        keys.push_back(
            {"Days" + number, source.Location.empty() ? std::string() : std::to_string(source.Days)});
        keys.push_back(
            {"Enabled" + number, source.Location.empty() ? std::string() : FlagText(source.Enabled)});
        keys.push_back(
            {"Limit" + number, source.TimeLimit > 0 ? std::to_string(source.TimeLimit) : std::string()});
    }
    return Write(GuideSourcesSection, keys);
}

GuideWindowLayout SettingsFile::ReadGuideLayout() const {
    GuideWindowLayout layout;
    const auto readExtent = [this](std::string_view key, int& extent) {
        std::int32_t value = 0;
        if (ParseInteger(Trimmed(Read(GuideSection, key)), value) && value >= GuideWindowMinimum &&
            value <= GuideWindowMaximum) {
            extent = value;
        }
    };
    readExtent("Width", layout.Width);
    readExtent("Height", layout.Height);
    layout.Splitter = ReadSizes(Read(GuideSection, "Splitter"));
    layout.DescriptionSplitter = ReadSizes(Read(GuideSection, "DescriptionSplitter"));
    layout.Columns = ReadSizes(Read(GuideSection, "Columns"));
    return layout;
}

bool SettingsFile::WriteGuideLayout(const GuideWindowLayout& layout) const {
    const std::array<ProfileEntry, 5> keys = {{
        {"Width", std::to_string(std::clamp(layout.Width, GuideWindowMinimum, GuideWindowMaximum))},
        {"Height", std::to_string(std::clamp(layout.Height, GuideWindowMinimum, GuideWindowMaximum))},
        {"Splitter", SizesText(layout.Splitter)},
        {"DescriptionSplitter", SizesText(layout.DescriptionSplitter)},
        {"Columns", SizesText(layout.Columns)},
    }};
    return Write(GuideSection, keys);
}
