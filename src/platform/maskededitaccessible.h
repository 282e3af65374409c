// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers and desktop automation see of a masked field: its text position by position,
// the caret and the selection, and edits made through them, which go through the field's mask.

#include <QAccessibleWidget>

class MaskedEdit;

class MaskedEditAccessible final : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface {
public:
    explicit MaskedEditAccessible(MaskedEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    // The value is the field's text as the program reads it (MaskedEdit::MaskedText).
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    // The text is the one shown, character for character, with a blank where the field shows its
    // mark for an unfilled position; so offsets are the caret positions the user moves through.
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

    // Edits are typed over the positions as the user would type them: a text the mask refuses
    // changes nothing (the field beeps), and literals stay in place.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    MaskedEdit* Edit() const;
    QString ShownText() const;
};

// Makes QAccessible::queryAccessibleInterface answer MaskedEditAccessible for every MaskedEdit.
// Called by MaskedEdit itself; doing it again does nothing.
void InstallMaskedEditAccessible();
