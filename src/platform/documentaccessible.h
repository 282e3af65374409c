// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only text browser as screen readers see a document: the role of one, its text with the caret
// and the selection (a link reached by Tab is selected), read line by line as the caret moves. Qt
// gives a browser the role of a label, which a screen reader reads out whole when it gets the focus.

#include <QAccessibleWidget>

class QTextBrowser;
class QTextEdit;

class DocumentAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DocumentAccessible(QTextEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    // The viewport and scroll bars are the browser's own business, not parts of the document.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QString text(QAccessible::Text type) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QTextEdit* Edit() const;
    QString PlainText() const;
};

// Makes the browser a document to screen readers; before it is first shown.
void MakeAccessibleDocument(QTextBrowser& browser);
