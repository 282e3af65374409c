// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings section the test program reads, and the whole-file helpers.

#include <QByteArray>
#include <QCoreApplication>

#include "../support/wholefile.h"
#include "ui/session/settings.h"

// The section header of the settings file: the section is named after the program, here the test's.
inline QByteArray SettingsSection() {
    const ShortText section = MakeIniSection(QCoreApplication::applicationFilePath().toStdString());
    return "[" + QByteArray(section.Data(), section.Length()) + "]\n";
}
