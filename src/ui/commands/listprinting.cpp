// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/listprinting.h"

#include <string>

#include "core/cp1252.h"
#include "platform/busycursor.h"
#include "platform/printerstream.h"
#include "ui/session/entrylistmodel.h"
#include "ui/window/statusline.h"

bool RunPrintSetup(QWidget& window, StatusLine& status) {
    const TemporaryStatus setup(status, stPrintSetup);
    return ShowPrinterSetup(&window);
}

void PrintList(QWidget& window, StatusLine& status, const EntryListModel& model, const TListFont& font) {
    if (!IsPrinterUsable(CurrentPrinter()) && !RunPrintSetup(window, status)) {
        return;
    }
    const BusyCursor busy;
    const TemporaryStatus printing(status, stPrinting);
    PrinterTextStream stream(CurrentPrinter());
    stream.SetFont(font.Font, font.Color);
    const int count = model.rowCount();
    for (int row = 0; row < count; ++row) {
        const std::string printed = "   " + model.DisplayLine(row).Str();
        stream.WriteLine(FromWindows1252(ShortText(printed)));
    }
    stream.Close();
}
