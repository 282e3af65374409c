#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "core/profilefile.h"
#include "model/overlaps.h"
#include "platform/messagebox.h"
#include "support/failure.h"

const TSettings DefaultSettings = {ShortText(), true, true, true, 20, 10, 400, 800};

std::string IniFileName;
ShortText IniSection;

namespace {

// The old profile reader saw a value through a buffer of 255 bytes, its terminator included.
constexpr std::size_t ValueCapacity = 254;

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
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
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
        if (magnitude > 0xFFFFFFFFLL) {
            return false;
        }
    }
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::string ReadValue(std::string_view key) {
    std::string value = ReadProfileString(IniFileName, IniSection.View(), key, "");
    if (value.size() > ValueCapacity) {
        value.resize(ValueCapacity);
    }
    return value;
}

std::int32_t ReadInteger(const std::string& value) {
    std::int32_t number = 0;
    if (!ParseInteger(value, number)) {
        throw Failure("'" + value + "' is not a valid integer value");
    }
    return number;
}

std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

void ReadFlag(std::string_view key, bool& flag) {
    const std::string value = ReadValue(key);
    if (!value.empty()) {
        flag = value == "1";
    }
}

void ReadSmallInteger(std::string_view key, std::int16_t& field) {
    const std::string value = ReadValue(key);
    if (!value.empty()) {
        field = Low16(ReadInteger(value));
    }
}

// The old platform's colour number: red in the lowest byte, then green and blue; a negative number
// names a system colour, for which the desktop's text colour stands in.
QColor ColorFromNumber(std::int32_t number) {
    if (number < 0) {
        return QGuiApplication::palette().color(QPalette::Text);
    }
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

std::int32_t NumberFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

std::string FlagText(bool flag) {
    return flag ? "1" : "0";
}

} // namespace

TListFont DefaultListFont() {
    QFont font(QStringLiteral("Courier"), 11);
    // Where Courier is missing, the substitute is still a typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return {font, QColor(0, 0, 128)};
}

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
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return QFile::encodeName(config).toStdString() + "/zorv/" + path.substr(nameStart);
}

void LoadSettings(TSettings& settings, TListFont& listFont) {
    // A path is never cut: a value longer than a path can be is not taken.
    const std::string dataFile = ReadProfileString(IniFileName, IniSection.View(), "DataFile", "");
    if (!dataFile.empty() && dataFile.size() <= ValueCapacity) {
        settings.DataFile = ShortText(dataFile);
    }
    ReadFlag("ShowDuration", settings.ShowDuration);
    ReadFlag("ShowToolBar", settings.ShowToolBar);
    ReadFlag("ShowHints", settings.ShowHints);
    ReadSmallInteger("WndLeft", settings.WndLeft);
    ReadSmallInteger("WndTop", settings.WndTop);
    ReadSmallInteger("WndHeight", settings.WndHeight);
    ReadSmallInteger("WndWidth", settings.WndWidth);

    const std::string fontName = ReadValue("FontName");
    if (!fontName.empty()) {
        listFont.Font.setFamily(QString::fromUtf8(fontName));
    }
    std::int16_t fontSize = 0;
    ReadSmallInteger("FontSize", fontSize);
    // Qt has no font of size 0 or less: such a size leaves the list's size as it is.
    if (fontSize > 0) {
        listFont.Font.setPointSize(fontSize);
    }
    const std::string fontColor = ReadValue("FontColor");
    if (!fontColor.empty()) {
        listFont.Color = ColorFromNumber(ReadInteger(fontColor));
    }
    bool bold = false;
    bool italic = false;
    ReadFlag("FontBold", bold);
    ReadFlag("FontItalic", italic);

    listFont.Font.setBold(false);
    listFont.Font.setItalic(false);
    listFont.Font.setUnderline(false);
    listFont.Font.setStrikeOut(false);
    listFont.Font.setBold(bold);
    listFont.Font.setItalic(italic);
}

bool SaveSettings(const TSettings& settings, const TListFont& listFont, QWidget* parent) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(IniFileName).parent_path(), ignored);

    const std::array<std::pair<const char*, std::string>, 13> keys = {{
        {"DataFile", settings.DataFile.Str()},
        {"ShowDuration", FlagText(settings.ShowDuration)},
        {"ShowToolBar", FlagText(settings.ShowToolBar)},
        {"ShowHints", FlagText(settings.ShowHints)},
        {"WndLeft", std::to_string(settings.WndLeft)},
        {"WndTop", std::to_string(settings.WndTop)},
        {"WndHeight", std::to_string(settings.WndHeight)},
        {"WndWidth", std::to_string(settings.WndWidth)},
        {"FontName", listFont.Font.family().toStdString()},
        {"FontSize", std::to_string(listFont.Font.pointSize())},
        {"FontColor", std::to_string(NumberFromColor(listFont.Color))},
        {"FontBold", FlagText(listFont.Font.bold())},
        {"FontItalic", FlagText(listFont.Font.italic())},
    }};
    for (const auto& [key, value] : keys) {
        if (!WriteProfileString(IniFileName, IniSection.View(), key, value)) {
            ShowErrorBox(parent, QStringLiteral("Error writing ") + QFile::decodeName(IniFileName.c_str()));
            return false;
        }
    }
    return true;
}

namespace {
constexpr std::string_view RecordingSection = "Recording";
constexpr std::string_view RecordersKey = "Recorders";
} // namespace

int LoadRecorders() {
    const std::string value = ReadProfileString(IniFileName, RecordingSection, RecordersKey, "");
    std::int32_t recorders = 0;
    if (ParseInteger(value, recorders) && recorders >= MinRecorders && recorders <= MaxRecorders) {
        return recorders;
    }
    return DefaultRecorders;
}

bool SaveRecorders(int recorders, QWidget* parent) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(IniFileName).parent_path(), ignored);
    if (!WriteProfileString(IniFileName, RecordingSection, RecordersKey, std::to_string(recorders))) {
        ShowErrorBox(parent, QStringLiteral("Error writing ") + QFile::decodeName(IniFileName.c_str()));
        return false;
    }
    return true;
}
