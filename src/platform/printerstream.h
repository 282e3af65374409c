// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current printer (made on first use) and a text stream on it that writes lines top to bottom
// and starts a new page when the next line would not fit.

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

QPrinter& CurrentPrinter();
// The printer setup dialog; its choice stays in force for the rest of the run. True when it was
// confirmed.
bool ShowPrinterSetup(QWidget* parent);
// False when the printer names no printer and no file to print to, as when none was set up and the
// system has none.
bool IsPrinterUsable(const QPrinter& printer);

class PrinterTextStream {
public:
    // Starts the print job; throws Failure when no printer can be opened.
    explicit PrinterTextStream(QPrinter& printer);
    ~PrinterTextStream(); // closes the stream if still open
    void SetFont(const QFont& font, const QColor& color);
    void WriteLine(const QString& line);
    void Close(); // ends the last page and the job

private:
    struct State;
    std::unique_ptr<State> m_state;
};
