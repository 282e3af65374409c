// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printerstream.h"

#include "support/failure.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The page layout's own margins may be zero (a PDF file); text is kept at least this far from the edges.
constexpr double MinimumMarginMm = 10.0;

std::unique_ptr<QPrinter>& PrinterHolder() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// Runs while the application object goes away, so the printer never outlives the print support.
void DropPrinter() {
    PrinterHolder().reset();
}

// A failed begin() with no output at all leaves a QPrinter stuck in its active state, where it refuses
// every later change of settings; so a printer that cannot print is refused before the painter opens.
void CheckPrinterUsable(const QPrinter& printer) {
    if (!IsPrinterUsable(printer)) {
        throw Failure("Cannot print: no printer is available");
    }
}

std::string CannotOpenMessage(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return u"Cannot print to file %1"_s.arg(QDir::toNativeSeparators(printer.outputFileName()))
            .toStdString();
    }
    return u"Cannot print on printer %1"_s.arg(printer.printerName()).toStdString();
}

// QFont may carry a size in screen pixels; on a printer of 1200 dots per inch that would be tiny, so such
// a font is turned into points at the screen's resolution first.
QFont PointSizedFont(const QFont& font) {
    if (font.pixelSize() <= 0) {
        return font;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    QFont result(font);
    result.setPointSizeF(font.pixelSize() * 72.0 / dpi);
    return result;
}

} // namespace

bool IsPrinterUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return !printer.outputFileName().isEmpty();
    }
    return printer.isValid() && !printer.printerName().isEmpty();
}

QPrinter& CurrentPrinter() {
    auto& printer = PrinterHolder();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(u"Zorv"_s);
        qAddPostRoutine(DropPrinter);
    }
    return *printer;
}

bool ShowPrinterSetup(QWidget* parent) {
    // The dialog copies its choice into the printer only on OK, so Cancel leaves the printer as it was.
    QPrintDialog dialog(&CurrentPrinter(), parent);
    dialog.setWindowTitle(u"Print Setup"_s);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog only chooses the printer; its button must not promise to print.
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(u"OK"_s);
        }
    }
    return dialog.exec() == QDialog::Accepted;
}

struct PrinterTextStream::State {
    explicit State(QPrinter& target) : printer(target) {}
    QPrinter& printer;
    QPainter painter;
    QRectF area;  // where lines may stand, in the painter's coordinates
    double y = 0; // top of the next line
    bool pageHasLines = false;
};

PrinterTextStream::PrinterTextStream(QPrinter& printer) : m_state(std::make_unique<State>(printer)) {
    CheckPrinterUsable(printer);
    if (!m_state->painter.begin(&printer)) {
        throw Failure(CannotOpenMessage(printer));
    }
    // The painter's origin is the top-left corner of the printable area.
    const int resolution = printer.resolution();
    const double minimum = MinimumMarginMm / 25.4 * resolution;
    const QMarginsF margins = printer.pageLayout().marginsPixels(resolution);
    const QRectF paint(QPointF(0, 0), printer.pageLayout().paintRectPixels(resolution).size());
    const double left = std::max(0.0, minimum - margins.left());
    const double top = std::max(0.0, minimum - margins.top());
    const double right = std::max(0.0, minimum - margins.right());
    const double bottom = std::max(0.0, minimum - margins.bottom());
    m_state->area = paint.adjusted(left, top, -right, -bottom);
    m_state->y = m_state->area.top();
}

PrinterTextStream::~PrinterTextStream() {
    if (m_state->painter.isActive()) {
        m_state->painter.end();
    }
}

void PrinterTextStream::SetFont(const QFont& font, const QColor& color) {
    m_state->painter.setFont(PointSizedFont(font));
    m_state->painter.setPen(color);
}

void PrinterTextStream::WriteLine(const QString& line) {
    State& s = *m_state;
    if (!s.painter.isActive()) {
        throw Failure("Cannot print: the print job has ended");
    }
    const QFontMetricsF metrics = s.painter.fontMetrics();
    const double spacing = metrics.lineSpacing();
    // A line taller than a whole page still goes on a page of its own rather than starting pages forever.
    if (s.pageHasLines && s.y + spacing > s.area.bottom()) {
        if (!s.printer.newPage()) {
            throw Failure("Cannot print: the printer refused a new page");
        }
        s.y = s.area.top();
        s.pageHasLines = false;
    }
    s.painter.drawText(QPointF(s.area.left(), s.y + metrics.ascent()), line);
    s.y += spacing;
    s.pageHasLines = true;
}

void PrinterTextStream::Close() {
    if (m_state->painter.isActive() && !m_state->painter.end()) {
        throw Failure("Cannot print: the print job could not be finished");
    }
}
