// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errorreport.h"

#include <QGuiApplication>

#include "platform/messagebox.h"

// Callers pass the message without closing punctuation, since the full stop is added here.
void ReportFailure(QWidget* parent, const QString& message) {
    ShowStopBox(parent, QGuiApplication::applicationDisplayName(), message + QLatin1Char('.'));
}
