// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include "model/safefile.h"
#include "platform/messagebox.h"
#include "support/failure.h"

namespace {

// A negative colour number names a system colour, for which the desktop's text colour stands in.
QColor ColorFromNumber(std::int32_t number) {
    if (number < 0) {
        return QGuiApplication::palette().color(QPalette::Text);
    }
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

std::int32_t NumberFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void TakeStoredFont(const TStoredFont& stored, TListFont& listFont) {
    if (stored.Name) {
        listFont.Font.setFamily(QString::fromUtf8(*stored.Name));
    }
    // Qt has no font of size 0 or less: such a size leaves the list's size as it is.
    if (stored.Size && *stored.Size > 0) {
        listFont.Font.setPointSize(*stored.Size);
    }
    if (stored.Color) {
        listFont.Color = ColorFromNumber(*stored.Color);
    }
    if (stored.Bold && stored.Italic) {
        listFont.Font.setBold(false);
        listFont.Font.setItalic(false);
        listFont.Font.setUnderline(false);
        listFont.Font.setStrikeOut(false);
        listFont.Font.setBold(*stored.Bold);
        listFont.Font.setItalic(*stored.Italic);
    }
}

} // namespace

TListFont DefaultListFont() {
    QFont font(QStringLiteral("Courier"), 11);
    // Where Courier is missing, the substitute is still a typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return {font, QColor(0, 0, 128)};
}

void LoadSettings(const SettingsFile& file, TSettings& settings, TListFont& listFont) {
    TStoredFont stored;
    try {
        file.ReadMain(settings, stored);
    } catch (...) {
        TakeStoredFont(stored, listFont);
        throw;
    }
    TakeStoredFont(stored, listFont);
}

bool SaveSettings(const SettingsFile& file, const TSettings& settings, const TListFont& listFont,
                  QWidget* parent) {
    const TStoredFont stored{listFont.Font.family().toStdString(),
                             static_cast<std::int16_t>(listFont.Font.pointSize()),
                             NumberFromColor(listFont.Color), listFont.Font.bold(), listFont.Font.italic()};
    if (!file.WriteMain(settings, stored)) {
        ShowSettingsWriteError(file, parent);
        return false;
    }
    return true;
}

void ShowSettingsWriteError(const SettingsFile& file, QWidget* parent) {
    // Why, on a line of its own, where the program itself refuses the file: another user's link in a
    // shared folder, something that is not a regular file, or a file the user made read-only.
    QString reason;
    try {
        RefuseUnwritableFile(file.Path());
    } catch (const SystemFailure& failure) {
        reason = QLatin1Char('\r') + QString::fromLocal8Bit(failure.Reason());
    }
    ShowErrorBox(parent, QStringLiteral("Error writing ") + QFile::decodeName(file.Path().c_str()) + reason);
}
