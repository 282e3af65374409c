// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/documentaccessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr const char* DocumentProperty = "zorvAccessibleDocument";

QAccessibleInterface* DocumentFactory(const QString& className, QObject* object) {
    Q_UNUSED(className)
    if (object == nullptr || !object->property(DocumentProperty).toBool())
        return nullptr;
    if (auto* edit = qobject_cast<QTextEdit*>(object))
        return new DocumentAccessible(edit);
    return nullptr;
}

} // namespace

void MakeAccessibleDocument(QTextBrowser& browser) {
    static const bool installed = [] {
        QAccessible::installFactory(DocumentFactory);
        return true;
    }();
    Q_UNUSED(installed)
    browser.setProperty(DocumentProperty, true);
}

DocumentAccessible::DocumentAccessible(QTextEdit* edit) : QAccessibleWidget(edit, QAccessible::Document) {}

QTextEdit* DocumentAccessible::Edit() const {
    return static_cast<QTextEdit*>(widget());
}

// Positions in the plain text are the document's cursor positions: each block ends in one "\n".
QString DocumentAccessible::PlainText() const {
    return Edit()->document()->toPlainText();
}

void* DocumentAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DocumentAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Edit()->isReadOnly();
    s.editable = !Edit()->isReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

int DocumentAccessible::childCount() const {
    return 0;
}

QAccessibleInterface* DocumentAccessible::child(int index) const {
    Q_UNUSED(index)
    return nullptr;
}

int DocumentAccessible::indexOfChild(const QAccessibleInterface* child) const {
    Q_UNUSED(child)
    return -1;
}

QString DocumentAccessible::text(QAccessible::Text type) const {
    return QAccessibleWidget::text(type);
}

QString DocumentAccessible::text(int startOffset, int endOffset) const {
    const QString plain = PlainText();
    const int size = static_cast<int>(plain.size());
    const int begin = std::clamp(startOffset, 0, size);
    const int end = endOffset < 0 ? size : std::clamp(endOffset, begin, size);
    return plain.mid(begin, end - begin);
}

int DocumentAccessible::characterCount() const {
    return static_cast<int>(PlainText().size());
}

int DocumentAccessible::cursorPosition() const {
    return Edit()->textCursor().position();
}

void DocumentAccessible::setCursorPosition(int position) {
    QTextCursor cursor = Edit()->textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    Edit()->setTextCursor(cursor);
}

void DocumentAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = Edit()->textCursor();
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int DocumentAccessible::selectionCount() const {
    return Edit()->textCursor().hasSelection() ? 1 : 0;
}

void DocumentAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DocumentAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Edit()->textCursor();
    cursor.clearSelection();
    Edit()->setTextCursor(cursor);
}

void DocumentAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    QTextCursor cursor = Edit()->textCursor();
    cursor.setPosition(std::clamp(startOffset, 0, count));
    cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    Edit()->setTextCursor(cursor);
}

QRect DocumentAccessible::characterRect(int offset) const {
    QTextEdit* edit = Edit();
    if (offset < 0 || offset >= characterCount())
        return {};
    QTextCursor cursor(edit->document());
    cursor.setPosition(offset);
    const QRect caret = edit->cursorRect(cursor);
    const QChar character = edit->document()->characterAt(offset);
    const QRect local(caret.left(), caret.top(),
                      QFontMetrics(edit->currentFont()).horizontalAdvance(character), caret.height());
    return QRect(edit->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int DocumentAccessible::offsetAtPoint(const QPoint& point) const {
    QTextEdit* edit = Edit();
    const QPoint local = edit->viewport()->mapFromGlobal(point);
    if (!edit->viewport()->rect().contains(local))
        return -1;
    return edit->cursorForPosition(local).position();
}

void DocumentAccessible::scrollToSubstring(int startIndex, int endIndex) {
    QTextEdit* edit = Edit();
    QTextCursor cursor(edit->document());
    cursor.setPosition(std::clamp(endIndex, 0, characterCount()));
    edit->setTextCursor(cursor);
    cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
    edit->setTextCursor(cursor);
}

QString DocumentAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
