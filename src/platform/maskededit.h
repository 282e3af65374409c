// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field with an edit mask in the old masked-edit syntax: "!0000/90/90;1;_" (date, "/" is the
// date separator "-"), "!90:00;1;_" (times), "!999;1;_" (duration), ">L00l;1;_" (channel identifier).
// 0 digit required, 9 digit optional, L letter required, l letter optional, > upper-cases letters,
// ! unfilled optional positions read as leading blanks of their group, ;1 the text holds the literals,
// ;_ the character shown for an unfilled position.

#include <QLineEdit>
#include <optional>

#include "platform/editmask.h"

class MaskedEdit : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaskedEdit)
public:
    explicit MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    // The field's text at full width: a blank for each unfilled position, literals in place.
    // A text set that does not fit the mask is given back as it was set until the user edits the field.
    QString MaskedText() const;
    // Sets the text position by position as the mask allows; not counted as an edit. A text that does
    // not fit the mask (a hand-edited file) is shown and given back unchanged until the user edits it.
    // QLineEdit::setText and clear() go through here too.
    void SetMaskedText(const QString& text);
    // True when every required position is filled (a text kept as it was set counts as complete).
    bool IsComplete() const;
    // True when the user has typed into the field since it last got the focus or its text was set.
    bool IsEdited() const;
    // The text a character a position, with a blank for each unfilled one (a text kept as it was
    // set, as it was set): what screen readers read, offsets being caret positions.
    QString PositionText() const;
    // Clears [begin, end) and types the first line of text from begin, as a paste does; a text the
    // mask refuses changes nothing (the field beeps). Nothing in a read-only field.
    void ReplaceRange(int begin, int end, const QString& text);
    // Where the caret stands, for screen readers asking where a character is.
    using QLineEdit::cursorRect;

    // A line saying what the field takes, shown below the refusal of an incomplete text.
    void SetFormHint(const QString& hint);

    // Focus moving from an edited, incomplete field to this button (a dialog's Cancel button) is let
    // through without the check, so that Cancel always closes the dialog.
    static void MarkAsCancelButton(QWidget* button);

signals:
    // The field was left and its text passed the check (the old "on exit" event). Enter, which
    // presses the dialog's default button, counts as leaving.
    void Exited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What Esc goes back to.
    struct Snapshot {
        QString Cells;
        std::optional<QString> Stored;
    };

    QString DisplayText() const;

    void Render(int caret);
    void Commit(const QString& cells, int caret);
    void AdoptOutsideText(const QString& text);
    void TypeText(const QString& text);
    void PasteText(const QString& text);
    void CopySelection() const;
    void CutSelection();
    void ClearSelected();
    void PasteFromClipboard();
    void Backspace();
    void DeleteForward();
    void FinishEdit();
    void RefuseLeaving(Qt::FocusReason reason);
    void ReportInvalidInput();

    EditMask m_mask;
    QString m_cells; // one character a position; QChar() where unfilled
    std::optional<QString> m_stored;
    Snapshot m_beforeEdit;
    QString m_rendered;
    QString m_told; // the text screen readers were last told (PositionText)
    QString m_formHint;
    bool m_edited = false;
    bool m_swallowingPress = false;
};

inline const QString InvalidInputMessage =
    QStringLiteral("Invalid input value.  Use escape key to abandon changes");
inline const QString ChannelIdentForm =
    QStringLiteral("An identifier is a letter, two digits and an optional letter, such as K12.");
