// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whenshown.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// The window's queue of waiting actions; it watches the widget for its showing and then its native
// window for the exposure that follows the mapping.
class ShownQueue final : public QObject {
    Q_DISABLE_COPY_MOVE(ShownQueue)
public:
    explicit ShownQueue(QWidget& window) : QObject(&window), m_window(window) {
        setObjectName(QStringLiteral("zorvWhenShown"));
        m_window.installEventFilter(this);
        Watch();
    }

    void Add(std::function<void()> action) {
        m_actions.append(std::move(action));
        if (IsOnScreen()) {
            Release();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show) {
            Watch();
            if (IsOnScreen()) {
                Release();
            }
        } else if (watched == m_window.windowHandle() && event->type() == QEvent::Expose && IsOnScreen()) {
            Release();
        }
        return false;
    }

private:
    // A window started minimized is never exposed until the user brings it up; what waits for it must
    // not wait that long (the file it opens, the reminders of that file).
    bool IsOnScreen() const {
        return m_window.isVisible() && (m_window.isMinimized() || (m_window.windowHandle() != nullptr &&
                                                                   m_window.windowHandle()->isExposed()));
    }

    void Watch() {
        QWindow* native = m_window.windowHandle();
        if (native != nullptr && native != m_watched) {
            native->installEventFilter(this);
            m_watched = native;
        }
    }

    // The exposure is handled first; the actions run when the event loop comes round again.
    void Release() {
        QTimer::singleShot(0, this, [this] {
            const QList<std::function<void()>> actions = std::exchange(m_actions, {});
            for (const auto& action : actions) {
                action();
            }
        });
    }

    QWidget& m_window;
    QWindow* m_watched = nullptr;
    QList<std::function<void()>> m_actions;
};

} // namespace

void RunWhenShown(QWidget& window, std::function<void()> action) {
    auto* queue = window.findChild<ShownQueue*>(QStringLiteral("zorvWhenShown"), Qt::FindDirectChildrenOnly);
    if (queue == nullptr) {
        queue = new ShownQueue(window);
    }
    queue->Add(std::move(action));
}
