// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include "model/safefile.h"
#include "platform/fontdialog.h"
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

// notice gets what was not taken, and why.
void TakeStoredFont(const SettingsFile& file, const TStoredFont& stored, TListFont& listFont,
                    QString& notice) {
    if (stored.Name) {
        listFont.Font.setFamily(QString::fromUtf8(*stored.Name));
    }
    // Qt has no font of size 0 or less, and one larger than the font dialog offers makes the list
    // unreadable: such a size leaves the list's size as it is (0 is what a missing key reads as).
    if (stored.Size && *stored.Size >= FontDialogMinimumSize && *stored.Size <= FontDialogMaximumSize) {
        listFont.Font.setPointSize(*stored.Size);
    } else if (stored.Size && *stored.Size != 0) {
        notice = QStringLiteral("FontSize=%1 in %2 is not a size from %3 to %4: the list keeps %5 points.")
                     .arg(*stored.Size)
                     .arg(QFile::decodeName(file.Path().c_str()))
                     .arg(FontDialogMinimumSize)
                     .arg(FontDialogMaximumSize)
                     .arg(listFont.Font.pointSize());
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

QString LoadSettings(const SettingsFile& file, TSettings& settings, TListFont& listFont) {
    TStoredFont stored;
    QString notice;
    try {
        file.ReadMain(settings, stored);
    } catch (...) {
        TakeStoredFont(file, stored, listFont, notice);
        throw;
    }
    TakeStoredFont(file, stored, listFont, notice);
    return notice;
}

QString UnreadableSettingsText(const SettingsFile& file) {
    const std::string reason = file.UnreadableReason();
    if (reason.empty()) {
        return {};
    }
    return QStringLiteral("Cannot read the settings file ") + QFile::decodeName(file.Path().c_str()) +
           QStringLiteral(": ") + QString::fromLocal8Bit(reason) +
           QStringLiteral("\rZorv starts with its default settings and leaves the file as it is.");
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
    // A file that cannot be read is not written either, for the reason it cannot be read.
    QString reason;
    try {
        RefuseUnwritableFile(file.Path());
        if (const std::string unreadable = file.UnreadableReason(); !unreadable.empty()) {
            reason = QLatin1Char('\r') + QString::fromLocal8Bit(unreadable);
        }
    } catch (const SystemFailure& failure) {
        reason = QLatin1Char('\r') + QString::fromLocal8Bit(failure.Reason());
    }
    ShowErrorBox(parent, QStringLiteral("Error writing ") + QFile::decodeName(file.Path().c_str()) + reason);
}
