// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/statusaccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace {

// The dynamic properties a status bar carries: its mark, and the text screen readers were last told.
constexpr const char* StatusMark = "zorvAccessibleStatus";
constexpr const char* ToldText = "zorvToldStatus";

QAccessibleInterface* StatusFactory(const QString& className, QObject* object) {
    Q_UNUSED(className)
    if (object != nullptr && object->isWidgetType() && object->property(StatusMark).toBool())
        return new StatusAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Tells the bar's text when a label of it is painted: what a sighted user sees then is what a screen
// reader hears, whichever code changed it.
class StatusTeller final : public QObject {
public:
    explicit StatusTeller(QWidget& bar) : QObject(&bar), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            TellStatusChanged(m_bar);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_bar;
};

} // namespace

StatusAccessible::StatusAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

void* StatusAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString StatusAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return StatusText(*widget());
    return QAccessibleWidget::text(type);
}

QAccessible::State StatusAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

QString StatusAccessible::text(int startOffset, int endOffset) const {
    const QString shown = StatusText(*widget());
    const int begin = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
    const int end = endOffset < 0 ? static_cast<int>(shown.size())
                                  : std::clamp(endOffset, begin, static_cast<int>(shown.size()));
    return shown.mid(begin, end - begin);
}

int StatusAccessible::characterCount() const {
    return static_cast<int>(StatusText(*widget()).size());
}

QString StatusAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QString StatusText(const QWidget& bar) {
    if (const auto* label = qobject_cast<const QLabel*>(&bar))
        return label->text();
    QStringList parts;
    for (const QLabel* panel : bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!panel->isHidden() && !panel->text().isEmpty())
            parts << panel->text();
    }
    return parts.join(QStringLiteral(", "));
}

void MakeAccessibleStatus(QWidget& bar, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(StatusFactory);
        return true;
    }();
    Q_UNUSED(installed)
    bar.setProperty(StatusMark, true);
    // One made before (a label given a text while a screen reader listened) is dropped, so that the
    // next one asked for is a status bar.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&bar);
        made != nullptr && made->role() != QAccessible::StatusBar)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    bar.setAccessibleName(name);
    auto* teller = new StatusTeller(bar);
    bar.installEventFilter(teller);
    for (QLabel* panel : bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        panel->installEventFilter(teller);
}

void TellStatusChanged(QWidget& bar) {
    const QString text = StatusText(bar);
    const QString told = bar.property(ToldText).toString();
    if (text == told)
        return;
    bar.setProperty(ToldText, text);
    if (!QAccessible::isActive())
        return;
    // A replacement of the whole text: the screen reader hears the new text inserted.
    QAccessibleTextUpdateEvent event(&bar, 0, told, text);
    QAccessible::updateAccessibility(&event);
}
