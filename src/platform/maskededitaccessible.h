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

// While a field puts a new text into the line edit underneath, the line edit's own text events (the
// whole old text out and the whole new one in, with the marks of unfilled positions) are held back, and
// the field tells what changed with TellTextChange.
class HeldBackTextEvents final {
public:
    explicit HeldBackTextEvents(const QObject& field);
    ~HeldBackTextEvents();
    HeldBackTextEvents(const HeldBackTextEvents&) = delete;
    HeldBackTextEvents& operator=(const HeldBackTextEvents&) = delete;

private:
    const QObject* m_outer;
};

// Tells screen readers the characters that differ between the text before and after (the texts they
// read, MaskedEdit::PositionText), as one removal and one insertion at the first that differs: a
// BackSpace tells the one character it removed and the blank left in its place.
void TellTextChange(QObject& field, const QString& before, const QString& after, int caret);

// Makes QAccessible::queryAccessibleInterface answer MaskedEditAccessible for every MaskedEdit.
// Called by MaskedEdit itself; doing it again does nothing.
void InstallMaskedEditAccessible();
