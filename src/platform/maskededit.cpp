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
#include <QRegularExpression>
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

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Keeps only the first line of a pasted text.
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
    InstallMaskedEditAccessible();

    const QStringList parts = mask.split(u';');
    m_keepLiterals = parts.size() < 2 || parts.at(1) != u"0";
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        m_blank = parts.at(2).front();
    bool upper = false;
    for (const QChar c : parts.front()) {
        Slot slot;
        switch (c.unicode()) {
        case u'!':
            m_leadingBlanks = true;
            continue;
        case u'>':
            upper = true;
            continue;
        case u'0':
        case u'9':
            slot = {SlotKind::Digit, c == u'0', false, {}};
            break;
        case u'L':
        case u'l':
            slot = {SlotKind::Letter, c == u'L', upper, {}};
            break;
        case u'/':
            slot.Literal = u'-';
            break;
        default:
            slot.Literal = c;
            break;
        }
        m_slots.append(slot);
    }
    for (int pos = 0; pos < m_slots.size(); ++pos) {
        if (IsLiteral(pos))
            continue;
        if (m_groups.isEmpty() || m_groups.back().End != pos)
            m_groups.append({pos, pos});
        m_groups.back().End = pos + 1;
    }
    for (const Slot& slot : std::as_const(m_slots))
        m_cells.append(slot.Kind == SlotKind::Literal ? slot.Literal : QChar());
    m_beforeEdit = {m_cells, std::nullopt};

    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &MaskedEdit::AdoptOutsideText);
    Render(0);
}

// --- The mask ---------------------------------------------------------------------------------------

bool MaskedEdit::IsLiteral(int pos) const {
    return m_slots.at(pos).Kind == SlotKind::Literal;
}

bool MaskedEdit::Accepts(int pos, QChar c) const {
    if (pos < 0 || pos >= m_slots.size() || IsLiteral(pos))
        return false;
    const Slot& slot = m_slots.at(pos);
    if (c == u' ')
        return !slot.Required;
    return slot.Kind == SlotKind::Digit ? IsAsciiDigit(c) : IsAsciiLetter(c);
}

QChar MaskedEdit::Converted(int pos, QChar c) const {
    if (c == u' ')
        return {};
    return m_slots.at(pos).Upper ? c.toUpper() : c;
}

int MaskedEdit::FirstEditableFrom(int pos) const {
    const int count = static_cast<int>(m_slots.size());
    pos = std::clamp(pos, 0, count);
    while (pos < count && IsLiteral(pos))
        ++pos;
    return pos;
}

// With "!", the characters of a group read as right-aligned when that leaves no required position of
// the group unfilled: a month typed as "3" reads " 3", a duration typed "90" reads " 90".
void MaskedEdit::RightAlign(QString& cells, const Group& group) const {
    if (!m_leadingBlanks)
        return;
    QString filled;
    for (int pos = group.Begin; pos < group.End; ++pos)
        if (!cells.at(pos).isNull())
            filled.append(cells.at(pos));
    const int width = group.End - group.Begin;
    if (filled.isEmpty() || filled.size() == width)
        return;
    QString aligned = cells;
    const int first = group.End - static_cast<int>(filled.size());
    for (int pos = group.Begin; pos < group.End; ++pos) {
        aligned[pos] = pos < first ? QChar() : filled.at(pos - first);
        if (aligned.at(pos).isNull() ? m_slots.at(pos).Required : !Accepts(pos, aligned.at(pos)))
            return;
    }
    cells = aligned;
}

// A one-digit hour, month or day (a group of optional digits before required ones) gets leading
// zeros, so that "9:30" does not read " 9:30", which the entry list would sort after 10:00. The
// duration (only optional digits) and the year (only required ones) are left as they are.
void MaskedEdit::ZeroFill(QString& cells, const Group& group) const {
    bool optional = false;
    bool required = false;
    for (int pos = group.Begin; pos < group.End; ++pos) {
        if (m_slots.at(pos).Kind != SlotKind::Digit)
            return;
        (m_slots.at(pos).Required ? required : optional) = true;
    }
    if (!m_leadingBlanks || !optional || !required)
        return;
    int first = group.Begin;
    while (first < group.End && cells.at(first).isNull())
        ++first;
    if (first == group.End)
        return;
    for (int pos = group.Begin; pos < first; ++pos)
        cells[pos] = u'0';
}

void MaskedEdit::FinishGroup(QString& cells, const Group& group) const {
    RightAlign(cells, group);
    ZeroFill(cells, group);
}

QString MaskedEdit::Normalized() const {
    QString cells = m_cells;
    for (const Group& group : m_groups)
        RightAlign(cells, group);
    return cells;
}

int MaskedEdit::FirstUnfilledRequired() const {
    const QString cells = Normalized();
    for (int pos = 0; pos < m_slots.size(); ++pos)
        if (!IsLiteral(pos) && m_slots.at(pos).Required && cells.at(pos).isNull())
            return pos;
    return -1;
}

// Types c at the caret, over the next editable position; a literal character typed before its
// literal moves the caret past it and finishes the group it ends. False when c fits neither.
bool MaskedEdit::TypeChar(QString& cells, int& caret, QChar c) const {
    const int pos = FirstEditableFrom(caret);
    if (Accepts(pos, c)) {
        cells[pos] = Converted(pos, c);
        caret = pos + 1;
        return true;
    }
    for (int pos = std::max(caret, 0); pos < m_slots.size(); ++pos) {
        if (!IsLiteral(pos))
            continue;
        if (m_slots.at(pos).Literal != c)
            return false;
        for (const Group& group : m_groups)
            if (group.End == pos)
                FinishGroup(cells, group);
        caret = pos + 1;
        return true;
    }
    return false;
}

// Clears the editable positions in [begin, end); false when there were none.
bool MaskedEdit::ClearRange(QString& cells, int begin, int end) const {
    bool cleared = false;
    for (int pos = std::max(begin, 0); pos < std::min(end, static_cast<int>(m_slots.size())); ++pos) {
        if (IsLiteral(pos))
            continue;
        cells[pos] = QChar();
        cleared = true;
    }
    return cleared;
}

QString MaskedEdit::DisplayText() const {
    if (m_stored)
        return *m_stored;
    QString shown = m_cells;
    for (QChar& c : shown)
        if (c.isNull())
            c = m_blank;
    return shown;
}

// --- The field's text -------------------------------------------------------------------------------

QString MaskedEdit::MaskedText() const {
    if (m_stored)
        return *m_stored;
    const QString cells = Normalized();
    QString result;
    for (int pos = 0; pos < m_slots.size(); ++pos) {
        if (IsLiteral(pos) && !m_keepLiterals)
            continue;
        result.append(cells.at(pos).isNull() ? QChar(u' ') : cells.at(pos));
    }
    return result;
}

void MaskedEdit::SetMaskedText(const QString& text) {
    QString cells;
    bool fits = true;
    qsizetype next = 0;
    for (int pos = 0; pos < m_slots.size(); ++pos) {
        if (IsLiteral(pos)) {
            cells.append(m_slots.at(pos).Literal);
            if (m_keepLiterals && next < text.size())
                fits = fits && text.at(next++) == m_slots.at(pos).Literal;
            continue;
        }
        const QChar c = next < text.size() ? text.at(next++) : QChar(u' ');
        const bool placed = c != u' ' && Accepts(pos, c) && Converted(pos, c) == c;
        fits = fits && (placed || c == u' ');
        cells.append(placed ? c : QChar());
    }
    for (; next < text.size(); ++next)
        fits = fits && text.at(next) == u' ';

    m_cells = cells;
    m_stored = fits ? std::nullopt : std::optional<QString>(text);
    m_edited = false;
    m_beforeEdit = {m_cells, m_stored};
    // The caret goes after what is filled in, so that typing goes on from there ("2000-" then the month).
    int caret = 0;
    for (int pos = 0; pos < m_slots.size(); ++pos)
        if (!IsLiteral(pos) && !m_cells.at(pos).isNull())
            caret = FirstEditableFrom(pos + 1);
    Render(m_stored ? static_cast<int>(m_stored->size()) : caret);
}

bool MaskedEdit::IsComplete() const {
    return m_stored || FirstUnfilledRequired() < 0;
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
    if (text() != m_rendered)
        QLineEdit::setText(m_rendered);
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
        if (Accepts(FirstEditableFrom(caret), text.front()))
            ClearRange(cells, caret, selectionEnd());
    }
    bool typed = false;
    for (const QChar c : text) {
        if (!TypeChar(cells, caret, c)) {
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
    const QString line = FirstLine(text);
    if (line.isEmpty())
        return;
    QString cells = m_cells;
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        ClearRange(cells, caret, selectionEnd());
    }
    for (const QChar c : line) {
        if (!TypeChar(cells, caret, c)) {
            QApplication::beep(); // the text does not fit: nothing changes
            return;
        }
    }
    Commit(cells, caret);
}

void MaskedEdit::CopySelection() const {
    if (!hasSelectedText())
        return;
    QString selected = selectedText();
    if (!m_stored)
        selected.replace(m_blank, u' ');
    QGuiApplication::clipboard()->setText(selected);
}

void MaskedEdit::CutSelection() {
    CopySelection();
    ClearSelected();
}

void MaskedEdit::ClearSelected() {
    QString cells = m_cells;
    const int begin = selectionStart();
    if (ClearRange(cells, begin, selectionEnd()))
        Commit(cells, begin);
}

void MaskedEdit::Backspace() {
    if (hasSelectedText()) {
        ClearSelected();
        return;
    }
    int pos = std::min(cursorPosition(), static_cast<int>(m_slots.size())) - 1;
    while (pos >= 0 && IsLiteral(pos))
        --pos;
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
    const int pos = FirstEditableFrom(cursorPosition());
    if (pos >= m_slots.size())
        return;
    QString cells = m_cells;
    cells[pos] = QChar();
    Commit(cells, pos + 1);
}

void MaskedEdit::FinishEdit() {
    QString cells = m_cells;
    for (const Group& group : m_groups)
        FinishGroup(cells, group);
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
        setSelection(event->matches(QKeySequence::DeleteCompleteLine) ? 0 : cursorPosition(),
                     static_cast<int>(m_slots.size()));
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
    setCursorPosition(std::max(FirstUnfilledRequired(), 0));
    ShowErrorBox(this, m_formHint.isEmpty() ? InvalidInputMessage
                                            : InvalidInputMessage + QStringLiteral("\n\n") + m_formHint);
}
