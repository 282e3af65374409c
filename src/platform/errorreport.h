// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general error report: a failure that leaves an event handler ends that handler and is shown in a
// box titled with the application title, with a stop icon, its message and a full stop.

#include <QString>
#include <exception>
#include <utility>

class QWidget;

void ReportFailure(QWidget* parent, const QString& message);

// Runs one event handler; a failure ends it and is reported. Exceptions never reach Qt's event loop.
template <class Handler> void RunGuarded(QWidget* parent, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        ReportFailure(parent, QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        ReportFailure(parent, QStringLiteral("Unknown failure"));
    }
}
