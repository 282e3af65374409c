// SPDX-License-Identifier: GPL-3.0-or-later
// Prints to PDF files in a temporary folder and reads them back with pdftotext.

#include "platform/printerstream.h"
#include "support/failure.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Prints lists through PrinterTextStream into PDF files and compares what the command line tools
// pdftotext and pdfinfo read back. A test sets up a printer with PdfPrinter, writes its lines, and
// then takes the text through PdfText and PrintedLines or the page count through PdfPages. The
// stream must be closed or destroyed before the file is read, since that ends the print job. A
// tool that fails yields empty text, which makes the comparisons fail.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait, at most 60 seconds, also fails when the program could not be started.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A fixed-pitch font, so that every character of a printed line has its own column.
QFont ListFont() {
    // PrintLines and PdfText both use this font, so the width measured for pdftotext matches the
    // printed characters.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    return font;
}

// pdftotext puts characters in columns when told the width of one character in points.
QString PdfText(const QString& file) {
    QPrinter printer(QPrinter::HighResolution);
    // Turns printer dots into points, 72 to the inch: a width of 110 dots at 1200 dots per inch
    // would be 110 * 72 / 1200 = 6.6 points.
    const double width =
        QFontMetricsF(ListFont(), &printer).horizontalAdvance(u'x') * 72.0 / printer.resolution();
    // The final dash sends the text to standard output, where RunTool collects it.
    return RunTool(u"pdftotext"_s, {u"-layout"_s, u"-fixed"_s, QString::number(width), file, u"-"_s});
}

// Cuts the six characters of "Pages:" off the matching line and reads the rest as a number. The
// result is 0 when pdfinfo fails or prints no such line.
int PdfPages(const QString& file) {
    const QString info = RunTool(u"pdfinfo"_s, {file});
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:"_s)) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

// The lines of pdftotext's output that hold text, in page order, less the columns of the page margin.
QStringList PrintedLines(const QString& text) {
    QStringList lines;
    qsizetype margin = std::numeric_limits<qsizetype>::max();
    for (const QString& line : text.split(u'\n')) {
        QString cleaned = line;
        // A form feed marks a page change and can stand before the first line of the next page.
        // Left in, it would end the count of blanks at 0 and so make the margin 0 for all lines.
        cleaned.remove(u'\f');
        if (!cleaned.trimmed().isEmpty()) {
            qsizetype blanks = 0;
            // Needs no length check, because the line is known to hold something other than white
            // space.
            while (cleaned.at(blanks) == u' ') {
                ++blanks;
            }
            // The smallest indent counts as the page margin: with indents of 4 and 7 blanks, 4 are
            // cut from both lines and the second keeps 3.
            margin = std::min(margin, blanks);
            lines << cleaned;
        }
    }
    for (QString& line : lines) {
        line = line.mid(margin);
    }
    return lines;
}

void PrintLines(QPrinter& printer, const QStringList& lines) {
    PrinterTextStream stream(printer);
    stream.SetFont(ListFont(), Qt::darkBlue);
    for (const QString& line : lines) {
        stream.WriteLine(line);
    }
    // Ends the job, so that callers can read the finished file at once.
    stream.Close();
}

} // namespace

class TestPrinterStream : public QObject {
    Q_OBJECT

private:
    // Shared by all tests and deleted with its files at the end, so each test function uses file
    // names of its own.
    QTemporaryDir m_dir;

    std::unique_ptr<QPrinter> PdfPrinter(const QString& name) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_dir.filePath(name));
        return printer;
    }

private slots:
    // If this fails, Qt Test skips the other tests, which all need the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void linesStandInOrderWithTheirLeadingBlanks() {
        // pdftotext drops the blanks left of the leftmost text, so one line starts without blanks.
        const QStringList lines = {
            u"Listing"_s,
            u"   2000-03-14 20:15-21:45  90 K12  + Evening concert"_s,
            u"   2000-03-15 08:00-08:30  30 ARD  ? Morning news"_s,
            u"   2000-03-16 23:00-01:00 120 ZDF  - Late film"_s,
        };
        auto printer = PdfPrinter(u"order.pdf"_s);
        PrintLines(*printer, lines);
        QCOMPARE(PrintedLines(PdfText(printer->outputFileName())), lines);
        QCOMPARE(PdfPages(printer->outputFileName()), 1);
    }

    void aLongListGoesOnSeveralPagesInOrder() {
        QStringList lines;
        lines << u"Listing"_s;
        for (int i = 1; i <= 200; ++i) {
            // The number is padded to three digits, so entry 7 reads "Entry 007".
            lines << u"   2000-03-14 20:15-21:45 K12  + Entry %1"_s.arg(i, 3, 10, QChar(u'0'));
        }
        auto printer = PdfPrinter(u"long.pdf"_s);
        PrintLines(*printer, lines);
        // Makes sure that the list really crosses page breaks, so that the comparison below covers
        // them too.
        QVERIFY(PdfPages(printer->outputFileName()) >= 3);
        QCOMPARE(PrintedLines(PdfText(printer->outputFileName())), lines);
    }

    void aPixelSizedFontPrintsAtItsPointSize() {
        // A 15-pixel screen font is 11 points at 96 dots per inch; on the printer it must not shrink to
        // 15 printer dots, which would put far more lines on a page.
        auto pointPrinter = PdfPrinter(u"points.pdf"_s);
        auto pixelPrinter = PdfPrinter(u"pixels.pdf"_s);
        QStringList lines;
        for (int i = 0; i < 120; ++i) {
            lines << u"   line %1"_s.arg(i);
        }
        for (auto* printer : {pointPrinter.get(), pixelPrinter.get()}) {
            PrinterTextStream stream(*printer);
            QFont font = ListFont();
            if (printer == pixelPrinter.get()) {
                font.setPixelSize(15);
            } else {
                // The same size in points: at 96 dots per inch, 15 * 72 / 96 = 11.25.
                font.setPointSizeF(15 * 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY());
            }
            stream.SetFont(font, Qt::black);
            for (const QString& line : lines) {
                stream.WriteLine(line);
            }
        } // the destructor ends the job
        // With a single page on both sides, equal counts would prove nothing about the font size.
        QVERIFY(PdfPages(pointPrinter->outputFileName()) >= 2);
        QCOMPARE(PdfPages(pixelPrinter->outputFileName()), PdfPages(pointPrinter->outputFileName()));
    }

    void aPrinterThatCannotPrintFailsClearly_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer and no file") << QString() << u"Cannot print: no printer is available"_s;
        QTest::newRow("file in a missing folder")
            << m_dir.filePath(u"missing/out.pdf"_s)
            << u"Cannot print to file %1"_s.arg(m_dir.filePath(u"missing/out.pdf"_s));
    }

    void aPrinterThatCannotPrintFailsClearly() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        try {
            PrinterTextStream stream(printer);
            // The constructor itself has to throw; no line is written first.
            QFAIL("the stream opened");
        } catch (const Failure& failure) {
            QCOMPARE(QString::fromStdString(failure.what()), message);
        }
        // The printer can still be set up and used afterwards.
        printer.setOutputFileName(m_dir.filePath(u"after-failure.pdf"_s));
        // QPrinter refuses a new file name while a job is active, so this also shows that the
        // failed stream left none running.
        QCOMPARE(printer.outputFileName(), m_dir.filePath(u"after-failure.pdf"_s));
        PrintLines(printer, {u"after"_s});
        QCOMPARE(PrintedLines(PdfText(printer.outputFileName())), QStringList{u"after"_s});
    }

    void pagesPrintedBeforeAFailureAreHandedOver() {
        auto printer = PdfPrinter(u"partial.pdf"_s);
        try {
            PrinterTextStream stream(*printer);
            stream.SetFont(ListFont(), Qt::black);
            stream.WriteLine(u"first"_s);
            // Leaves the block without a call to Close, so only the stream's destructor can finish
            // the file.
            throw Failure("the list went away");
        } catch (const Failure&) {
        }
        QCOMPARE(PrintedLines(PdfText(printer->outputFileName())), QStringList{u"first"_s});
    }

    void theCurrentPrinterStaysAndCancelledSetupChangesNothing() {
        QPrinter& printer = CurrentPrinter();
        QCOMPARE(&CurrentPrinter(), &printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(u"chosen.pdf"_s));
        bool sawDialog = false;
        // Set before ShowPrinterSetup, which blocks while the dialog is open; the timer then
        // inspects the dialog and cancels it.
        QTimer::singleShot(0, this, [&sawDialog] {
            if (auto* dialog = qobject_cast<QAbstractPrintDialog*>(QApplication::activeModalWidget())) {
                const auto* buttons = dialog->findChild<QDialogButtonBox*>();
                sawDialog = dialog->windowTitle() == u"Print Setup"_s && buttons != nullptr &&
                            buttons->button(QDialogButtonBox::Ok)->text() == u"OK"_s;
                dialog->reject();
            }
        });
        ShowPrinterSetup(nullptr);
        QVERIFY(sawDialog);
        QCOMPARE(CurrentPrinter().outputFileName(), m_dir.filePath(u"chosen.pdf"_s));
    }
};

QTEST_MAIN(TestPrinterStream)
#include "test_printerstream.moc"
