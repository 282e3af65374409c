// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/maskededitaccessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <algorithm>

#include "platform/maskededit.h"

namespace {

// Presents a masked field to assistive technology as editable text whose offsets are mask
// positions. The factory is registered with QAccessible and answers only for widgets asked for
// under the MaskedEdit class name. Text is read through ShownText, while caret and selection calls
// go on to the line edit. Deleting and inserting both become replaceText, which works on a copy of
// the field's cells with the field's own typing rules and commits it only if every character was
// accepted.
QAccessibleInterface* MaskedEditFactory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(MaskedEdit::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new MaskedEditAccessible(static_cast<MaskedEdit*>(object));
    return nullptr;
}

const QObject* QuietField = nullptr;
// The handler that was installed when the field went quiet (none, as a rule).
QAccessible::UpdateHandler OuterHandler = nullptr;

bool IsTextEvent(QAccessible::Event type) {
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
}

void HoldBackQuietFieldsText(QAccessibleEvent* event) {
    if (event->object() == QuietField && IsTextEvent(event->type()))
        return;
    if (OuterHandler != nullptr) {
        OuterHandler(event);
        return;
    }
    // Qt has applied a table's change before it asks the handler, and the bridge does nothing more
    // with it; a second round would apply it twice.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // On to the screen readers' bridge, which Qt calls only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(HoldBackQuietFieldsText);
}

} // namespace

void InstallMaskedEditAccessible() {
    // A function-local static is initialised once, even when first calls overlap, so the factory
    // is not registered a second time.
    static const bool installed = [] {
        QAccessible::installFactory(MaskedEditFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// The handler is in place only while a field is quiet, so that every other event takes Qt's own way.
HeldBackTextEvents::HeldBackTextEvents(const QObject& field) : m_outer(QuietField) {
    QuietField = &field;
    if (m_outer == nullptr)
        OuterHandler = QAccessible::installUpdateHandler(HoldBackQuietFieldsText);
}

HeldBackTextEvents::~HeldBackTextEvents() {
    QuietField = m_outer;
    if (m_outer == nullptr)
        QAccessible::installUpdateHandler(OuterHandler);
}

void TellTextChange(QObject& field, const QString& before, const QString& after, int caret) {
    if (before == after || !QAccessible::isActive())
        return;
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QString removed = before.mid(head, before.size() - head - tail);
    const QString inserted = after.mid(head, after.size() - head - tail);
    const int at = static_cast<int>(head);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&field, at, inserted);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&field, at, removed);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&field, at, removed, inserted);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
}

MaskedEditAccessible::MaskedEditAccessible(MaskedEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

MaskedEdit* MaskedEditAccessible::Edit() const {
    return static_cast<MaskedEdit*>(widget());
}

void* MaskedEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each interface is a separate base with its own address inside the object, so the cast has to
    // come before the conversion to void*; returning plain this would hand the caller the wrong
    // base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MaskedEditAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return Edit()->MaskedText();
    return QAccessibleWidget::text(type);
}

QAccessible::State MaskedEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
}

QString MaskedEditAccessible::ShownText() const {
    return Edit()->PositionText();
}

QString MaskedEditAccessible::text(int startOffset, int endOffset) const {
    const QString shown = ShownText();
    // A negative endOffset means up to the end, and an end before the start gives an empty text.
    // With "12:30", (3, -1) returns "30" and (4, 2) returns nothing.
    const int begin = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
    const int end = endOffset < 0 ? static_cast<int>(shown.size())
                                  : std::clamp(endOffset, begin, static_cast<int>(shown.size()));
    return shown.mid(begin, end - begin);
}

int MaskedEditAccessible::characterCount() const {
    return static_cast<int>(ShownText().size());
}

int MaskedEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void MaskedEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

void MaskedEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const MaskedEdit* edit = Edit();
    *startOffset = *endOffset = 0;
    // The offsets are already zero here, so an unknown index or a missing selection reads as an
    // empty range.
    if (selectionIndex != 0 || !edit->hasSelectedText())
        return;
    *startOffset = edit->selectionStart();
    *endOffset = edit->selectionEnd();
}

int MaskedEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// A line edit holds a single selection, so adding one replaces the current one.
void MaskedEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void MaskedEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Edit()->deselect();
}

void MaskedEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    const int begin = std::clamp(startOffset, 0, count);
    const int end = std::clamp(endOffset, 0, count);
    // The line edit takes a start and a length, and a negative length selects backwards: offsets 5
    // and 2 give start 5, length -3, and leave the caret at 2.
    Edit()->setSelection(begin, end - begin);
}

// Measured from the caret, whose place the line edit knows with its margins and scrolling.
QRect MaskedEditAccessible::characterRect(int offset) const {
    MaskedEdit* edit = Edit();
    // Widths are measured on the line edit's own text, since the blanks of ShownText may be
    // narrower or wider than the marks drawn.
    const QString shown = edit->text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics = edit->fontMetrics();
    const QRect caret = edit->cursorRect();
    const int caretX = caret.center().x();
    // With the caret at position 2 and x 40, and characters 8 wide, offset 4 starts at 40 + 32 -
    // 16 = 56.
    const int x = caretX + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    const QRect local(x, caret.top(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int MaskedEditAccessible::offsetAtPoint(const QPoint& point) const {
    MaskedEdit* edit = Edit();
    const QPoint local = edit->mapFromGlobal(point);
    // Without this test a point outside the field would still be given the nearest caret position.
    if (!edit->rect().contains(local))
        return -1;
    return edit->cursorPositionAt(local);
}

void MaskedEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Going to the end first and then to the start brings both into view where they fit, with the
    // start winning; the caret stays at startIndex.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString MaskedEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void MaskedEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void MaskedEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void MaskedEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Edit()->ReplaceRange(startOffset, endOffset, text);
}
