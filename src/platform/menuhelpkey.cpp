// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menuhelpkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "platform/errorreport.h"
#include "platform/helpviewer.h"

namespace {

// Filters a menu's events for F1, closes the menu and opens the help topic from the event loop.
// The filter is a child of the menu, so it is deleted with it and its reference stays valid.
class MenuHelpKey final : public QObject {
public:
    MenuHelpKey(QMenu& menu, int context, QWidget* owner)
        : QObject(&menu), m_menu(menu), m_context(context), m_owner(owner) {
        menu.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
            return false;
        }
        m_menu.close();
        // The help window opens once the menu has gone, so that it takes the focus.
        QTimer::singleShot(0, m_owner, [owner = m_owner, context = m_context] {
            RunGuarded(owner, [&] { ShowHelpContext(context, owner); });
        });
        // The key is consumed, so the menu does not handle it too.
        return true;
    }

private:
    QMenu& m_menu;
    int m_context;
    QPointer<QWidget> m_owner;
};

} // namespace

void SetMenuHelpContext(QMenu& menu, int context, QWidget* owner) {
    new MenuHelpKey(menu, context, owner);
}
