// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/maskededit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "platform/maskededitaccessible.h"
#include "platform/messagebox.h"

namespace {

constexpr char CancelButtonProperty[] = "zorvMaskedEditCancel";

// Set while a refused field takes the focus back, so that the field it takes it from does not count
// that as being left.
bool FocusBeingReclaimed = false;

} // namespace

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent)
    : QLineEdit(parent), m_mask(mask), m_cells(m_mask.EmptyCells()) {
    InstallMaskedEditAccessible();
    m_beforeEdit = {m_cells, std::nullopt};

    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &MaskedEdit::AdoptOutsideText);
    Render(0);
}

QString MaskedEdit::DisplayText() const {
    return m_stored ? *m_stored : EditMask::Shown(m_cells, m_mask.Blank());
}

QString MaskedEdit::PositionText() const {
    return m_stored ? *m_stored : EditMask::Shown(m_cells, u' ');
}

// --- The field's text -------------------------------------------------------------------------------

QString MaskedEdit::MaskedText() const {
    return m_stored ? *m_stored : m_mask.TextOf(m_cells);
}

void MaskedEdit::SetMaskedText(const QString& text) {
    const EditMask::Fitted fitted = m_mask.Fit(text);
    m_cells = fitted.Cells;
    m_stored = fitted.Fits ? std::nullopt : std::optional<QString>(text);
    m_edited = false;
    m_beforeEdit = {m_cells, m_stored};
    Render(m_stored ? static_cast<int>(m_stored->size()) : m_mask.CaretAfterFilled(m_cells));
}

bool MaskedEdit::IsComplete() const {
    return m_stored || m_mask.FirstUnfilledRequired(m_cells) < 0;
}

bool MaskedEdit::IsEdited() const {
    return m_edited;
}

void MaskedEdit::SetFormHint(const QString& hint) {
    m_formHint = hint;
}

void MaskedEdit::MarkAsCancelButton(QWidget* button) {
    button->setProperty(CancelButtonProperty, true);
}

void MaskedEdit::Render(int caret) {
    m_rendered = DisplayText();
    if (text() != m_rendered) {
        const HeldBackTextEvents wholeText(*this);
        QLineEdit::setText(m_rendered);
    }
    const QString told = PositionText();
    TellTextChange(*this, m_told, told, caret);
    m_told = told;
    setCursorPosition(caret);
}

void MaskedEdit::Commit(const QString& cells, int caret) {
    m_cells = cells;
    m_stored.reset();
    m_edited = true;
    Render(caret);
}

// Text put in through QLineEdit's own setters (setText, clear, insert) is taken as set text.
void MaskedEdit::AdoptOutsideText(const QString& text) {
    if (text != m_rendered)
        SetMaskedText(text);
}

// --- Editing ----------------------------------------------------------------------------------------

void MaskedEdit::TypeText(const QString& text) {
    QString cells = m_cells;
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        // A character typed over a selection replaces it; a separator typed there only moves on.
        if (m_mask.Accepts(m_mask.FirstEditableFrom(caret), text.front()))
            m_mask.ClearRange(cells, caret, selectionEnd());
    }
    bool typed = false;
    for (const QChar c : text) {
        if (!m_mask.TypeChar(cells, caret, c)) {
            QApplication::beep();
            break;
        }
        typed = true;
    }
    if (!typed)
        return; // a refused keystroke changes nothing, not even the selection
    if (cells != m_cells)
        Commit(cells, caret);
    else
        Render(caret);
}

void MaskedEdit::PasteText(const QString& text) {
    if (text.isEmpty() || text.front() == u'\r' || text.front() == u'\n')
        return;
    const int begin = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : begin;
    if (const std::optional<EditMask::Typed> typed = m_mask.TypedOver(m_cells, begin, end, text))
        Commit(typed->Cells, typed->Caret);
    else
        QApplication::beep(); // the text does not fit: nothing changes
}

void MaskedEdit::ReplaceRange(int begin, int end, const QString& text) {
    if (isReadOnly())
        return;
    if (const std::optional<EditMask::Typed> typed = m_mask.TypedOver(m_cells, begin, end, text)) {
        if (typed->Changed)
            Commit(typed->Cells, typed->Caret);
    } else {
        QApplication::beep();
    }
}

void MaskedEdit::CopySelection() const {
    if (!hasSelectedText())
        return;
    QString selected = selectedText();
    if (!m_stored)
        selected.replace(m_mask.Blank(), u' ');
    QGuiApplication::clipboard()->setText(selected);
}

void MaskedEdit::CutSelection() {
    CopySelection();
    ClearSelected();
}

void MaskedEdit::ClearSelected() {
    QString cells = m_cells;
    const int begin = selectionStart();
    if (m_mask.ClearRange(cells, begin, selectionEnd()))
        Commit(cells, begin);
}

void MaskedEdit::Backspace() {
    if (hasSelectedText()) {
        ClearSelected();
        return;
    }
    const int pos = m_mask.LastEditableBefore(cursorPosition());
    if (pos < 0)
        return;
    QString cells = m_cells;
    cells[pos] = QChar();
    Commit(cells, pos);
}

void MaskedEdit::DeleteForward() {
    if (hasSelectedText()) {
        ClearSelected();
        return;
    }
    const int pos = m_mask.FirstEditableFrom(cursorPosition());
    if (pos >= m_mask.Width())
        return;
    QString cells = m_cells;
    cells[pos] = QChar();
    Commit(cells, pos + 1);
}

void MaskedEdit::FinishEdit() {
    QString cells = m_cells;
    m_mask.FinishGroups(cells);
    if (cells != m_cells) {
        m_cells = cells;
        Render(cursorPosition());
    }
}

// --- Events -----------------------------------------------------------------------------------------

bool MaskedEdit::event(QEvent* event) {
    // Esc in an edited field abandons the edit; it must not reach a Cancel shortcut first.
    if (event->type() == QEvent::ShortcutOverride && m_edited &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool MaskedEdit::eventFilter(QObject* watched, QEvent* event) {
    // The click that took the focus from a refused field must not press a button (OK, a radio button).
    if (m_swallowingPress &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (!m_edited) {
            event->ignore(); // the dialog closes as with Cancel
            return;
        }
        m_cells = m_beforeEdit.Cells;
        m_stored = m_beforeEdit.Stored;
        m_edited = false;
        Render(std::min(cursorPosition(), static_cast<int>(DisplayText().size())));
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the dialog's default button: the field is left without the check, as the old
        // program did, so a date of a year and month alone can still be searched for.
        if (m_edited)
            FinishEdit();
        if (!m_edited || IsComplete())
            emit Exited();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelection();
    } else if (event->matches(QKeySequence::Cut)) {
        CutSelection();
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // Esc abandons the edit; there is no step-by-step undo.
    } else if (key == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord)) {
        Backspace();
    } else if (key == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)) {
        DeleteForward();
    } else if (event->matches(QKeySequence::DeleteEndOfLine) ||
               event->matches(QKeySequence::DeleteCompleteLine)) {
        setSelection(event->matches(QKeySequence::DeleteCompleteLine) ? 0 : cursorPosition(), m_mask.Width());
        ClearSelected();
    } else if (!event->text().isEmpty() &&
               (event->text().front().isPrint() || event->text().front().category() == QChar::Other_Format) &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // A format character (a soft hyphen, a direction mark) is typed text too: the line edit itself
        // would insert it, past the mask's width.
        TypeText(event->text());
    } else {
        QLineEdit::keyPressEvent(event); // moving the caret and selecting
    }
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!m_edited)
        m_beforeEdit = {m_cells, m_stored};
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Another window coming to the front (a message box, another program) does not leave the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || FocusBeingReclaimed)
        return;
    if (m_edited) {
        FinishEdit();
        if (!IsComplete()) {
            const QWidget* next = QApplication::focusWidget();
            if (next != nullptr && !next->property(CancelButtonProperty).toBool() && isVisible())
                RefuseLeaving(reason);
            return;
        }
        m_edited = false;
    }
    emit Exited();
}

void MaskedEdit::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // The dialog has closed: its next showing starts a new edit.
    if (!event->spontaneous())
        m_edited = false;
}

void MaskedEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        PasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void MaskedEdit::contextMenuEvent(QContextMenuEvent* event) {
    const auto withKeys = [](const char* text, QKeySequence::StandardKey key) {
        return QLineEdit::tr(text) + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const bool selected = hasSelectedText();
    QMenu menu(this);
    QAction* cut = menu.addAction(withKeys("Cu&t", QKeySequence::Cut));
    cut->setEnabled(selected);
    connect(cut, &QAction::triggered, this, &MaskedEdit::CutSelection);
    QAction* copy = menu.addAction(withKeys("&Copy", QKeySequence::Copy));
    copy->setEnabled(selected);
    connect(copy, &QAction::triggered, this, &MaskedEdit::CopySelection);
    QAction* paste = menu.addAction(withKeys("&Paste", QKeySequence::Paste));
    paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    connect(paste, &QAction::triggered, this, &MaskedEdit::PasteFromClipboard);
    QAction* remove = menu.addAction(QLineEdit::tr("Delete"));
    remove->setEnabled(selected);
    connect(remove, &QAction::triggered, this, &MaskedEdit::ClearSelected);
    menu.addSeparator();
    QAction* all = menu.addAction(withKeys("Select All", QKeySequence::SelectAll));
    connect(all, &QAction::triggered, this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void MaskedEdit::PasteFromClipboard() {
    PasteText(QGuiApplication::clipboard()->text());
}

// --- Leaving ----------------------------------------------------------------------------------------

void MaskedEdit::RefuseLeaving(Qt::FocusReason reason) {
    QApplication::beep();
    if (reason == Qt::MouseFocusReason && !m_swallowingPress) {
        m_swallowingPress = true;
        qApp->installEventFilter(this);
    }
    // The message box is shown once the focus change is over; a modal box inside it is fragile.
    QTimer::singleShot(0, this, &MaskedEdit::ReportInvalidInput);
}

void MaskedEdit::ReportInvalidInput() {
    if (m_swallowingPress) {
        qApp->removeEventFilter(this);
        m_swallowingPress = false;
    }
    if (!isVisible())
        return;
    FocusBeingReclaimed = true;
    setFocus(Qt::OtherFocusReason);
    FocusBeingReclaimed = false;
    setCursorPosition(std::max(m_mask.FirstUnfilledRequired(m_cells), 0));
    ShowErrorBox(this, m_formHint.isEmpty() ? InvalidInputMessage
                                            : InvalidInputMessage + QStringLiteral("\n\n") + m_formHint);
}
