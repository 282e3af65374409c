// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/listprinting.h"

#include <QAction>
#include <string>

#include "core/cp1252.h"
#include "platform/busycursor.h"
#include "platform/printerstream.h"
#include "ui/commands/commandaction.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/window/statusline.h"

PrintCommands::PrintCommands(ListSession& session, StatusLine& status, QWidget& window)
    : QObject(&window), m_session(session), m_status(status), m_window(window),
      m_setup(MakeCommandAction(*this, window, "Print Set&up...", {}, [this] { PrintSetupClick(); })),
      m_print(MakeCommandAction(*this, window, "&Print", {QKeySequence(Qt::CTRL | Qt::Key_P)},
                                [this] { PrintClick(); })) {
    const auto update = [this] { m_print->setEnabled(m_session.Entries().Count() > 0); };
    connect(&session, &ListSession::Changed, this, update);
    update();
}

bool PrintCommands::PrintSetupClick() {
    const TemporaryStatus setup(m_status, stPrintSetup);
    return ShowPrinterSetup(&m_window);
}

void PrintCommands::PrintClick() {
    if (m_session.Entries().Count() == 0 || (!IsPrinterUsable(CurrentPrinter()) && !PrintSetupClick())) {
        return;
    }
    const BusyCursor busy;
    const TemporaryStatus printing(m_status, stPrinting);
    PrinterTextStream stream(CurrentPrinter());
    stream.SetFont(m_font.Font, m_font.Color);
    const EntryListModel& model = m_session.Model();
    const int count = model.rowCount();
    for (int row = 0; row < count; ++row) {
        const std::string printed = "   " + model.DisplayLine(row).Str();
        stream.WriteLine(FromWindows1252(ShortText(printed)));
    }
    stream.Close();
}
