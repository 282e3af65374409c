// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's parts as a person finds them: a menu by its caption, a menu entry by the menu's and
// its own caption, a toolbar button by its name, a pop-up menu entry by its caption; and the units the
// window shows, whose actions the tests drive.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/columnpopupmenu.h"
#include "ui/commands/deletepastcommand.h"
#include "ui/commands/entrycommands.h"
#include "ui/commands/filecommands.h"
#include "ui/commands/listprinting.h"
#include "ui/commands/searchcommands.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/nowwatch.h"
#include "ui/session/overlapwatch.h"
#include "ui/window/ZORVmain.h"
#include "ui/window/statusline.h"

inline QMenu* MenuOf(const TMainWnd& window, const char* caption) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == QLatin1String(caption)) {
            return action->menu();
        }
    }
    qFatal("no menu %s", caption);
}

inline QAction* MenuEntry(const TMainWnd& window, const char* menu, const char* caption) {
    for (QAction* action : MenuOf(window, menu)->actions()) {
        if (action->text() == QLatin1String(caption)) {
            return action;
        }
    }
    qFatal("no entry %s in the menu %s", caption, menu);
}

inline QToolButton* ToolButton(const TMainWnd& window, const char* name) {
    for (QToolButton* button : window.ToolBar()->findChildren<QToolButton*>()) {
        if (button->accessibleName() == QLatin1String(name)) {
            return button;
        }
    }
    qFatal("no toolbar button %s", name);
}

inline QAction* PopupEntry(const TMainWnd& window, const char* caption) {
    for (QAction* action : window.Popup()->Entries()) {
        if (action->text() == QLatin1String(caption)) {
            return action;
        }
    }
    qFatal("no pop-up entry %s", caption);
}
