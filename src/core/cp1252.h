// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one conversion between the model's Windows-1252 bytes and the widgets' Unicode text.

#include <QString>
#include <string>
#include <string_view>

#include "support/shorttext.h"

QString FromWindows1252(std::string_view bytes);
inline QString FromWindows1252(const ShortText& text) {
    return FromWindows1252(text.View());
}
// Each character Windows-1252 cannot hold becomes "?"; the result keeps the first 255 bytes.
ShortText ToWindows1252(const QString& text);
// The same without the limit, for texts that are searched rather than stored (a guide's description).
std::string Windows1252Bytes(QStringView text);
bool IsWindows1252(QChar c);
