// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file helpers of the reliability tests, and the settings section the test program reads.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QtTest>

#include "ui/session/settings.h"

inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The section header of the settings file: the section is named after the program, here the test's.
inline QByteArray SettingsSection() {
    const ShortText section = MakeIniSection(QCoreApplication::applicationFilePath().toStdString());
    return "[" + QByteArray(section.Data(), section.Length()) + "]\n";
}
