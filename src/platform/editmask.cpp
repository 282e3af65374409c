// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/editmask.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

EditMask::EditMask(const QString& mask) {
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
}

QString EditMask::EmptyCells() const {
    QString cells;
    for (const Slot& slot : m_slots)
        cells.append(slot.Kind == SlotKind::Literal ? slot.Literal : QChar());
    return cells;
}

bool EditMask::IsLiteral(int pos) const {
    return m_slots.at(pos).Kind == SlotKind::Literal;
}

bool EditMask::Accepts(int pos, QChar c) const {
    if (pos < 0 || pos >= m_slots.size() || IsLiteral(pos))
        return false;
    const Slot& slot = m_slots.at(pos);
    if (c == u' ')
        return !slot.Required;
    return slot.Kind == SlotKind::Digit ? IsAsciiDigit(c) : IsAsciiLetter(c);
}

QChar EditMask::Converted(int pos, QChar c) const {
    if (c == u' ')
        return {};
    return m_slots.at(pos).Upper ? c.toUpper() : c;
}

int EditMask::FirstEditableFrom(int pos) const {
    const int count = static_cast<int>(m_slots.size());
    pos = std::clamp(pos, 0, count);
    while (pos < count && IsLiteral(pos))
        ++pos;
    return pos;
}

int EditMask::LastEditableBefore(int pos) const {
    pos = std::min(pos, Width()) - 1;
    while (pos >= 0 && IsLiteral(pos))
        --pos;
    return pos;
}

// With "!", the characters of a group read as right-aligned when that leaves no required position of
// the group unfilled: a month typed as "3" reads " 3", a duration typed "90" reads " 90".
void EditMask::RightAlign(QString& cells, const Group& group) const {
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
void EditMask::ZeroFill(QString& cells, const Group& group) const {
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

void EditMask::FinishGroup(QString& cells, const Group& group) const {
    RightAlign(cells, group);
    ZeroFill(cells, group);
}

QString EditMask::Normalized(const QString& filled) const {
    QString cells = filled;
    for (const Group& group : m_groups)
        RightAlign(cells, group);
    return cells;
}

int EditMask::FirstUnfilledRequired(const QString& filled) const {
    const QString cells = Normalized(filled);
    for (int pos = 0; pos < m_slots.size(); ++pos)
        if (!IsLiteral(pos) && m_slots.at(pos).Required && cells.at(pos).isNull())
            return pos;
    return -1;
}

// Types c at the caret, over the next editable position; a literal character typed before its
// literal moves the caret past it and finishes the group it ends. False when c fits neither.
bool EditMask::TypeChar(QString& cells, int& caret, QChar c) const {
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
bool EditMask::ClearRange(QString& cells, int begin, int end) const {
    bool cleared = false;
    for (int pos = std::max(begin, 0); pos < std::min(end, static_cast<int>(m_slots.size())); ++pos) {
        if (IsLiteral(pos))
            continue;
        cells[pos] = QChar();
        cleared = true;
    }
    return cleared;
}

std::optional<EditMask::Typed> EditMask::TypedOver(const QString& cells, int begin, int end,
                                                   const QString& text) const {
    Typed typed{cells, std::clamp(begin, 0, Width()), false};
    typed.Changed = ClearRange(typed.Cells, typed.Caret, std::clamp(end, typed.Caret, Width()));
    // Only the first line of the text.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QChar c : lineEnd < 0 ? text : text.left(lineEnd)) {
        if (!TypeChar(typed.Cells, typed.Caret, c))
            return std::nullopt;
        typed.Changed = true;
    }
    return typed;
}

void EditMask::FinishGroups(QString& cells) const {
    for (const Group& group : m_groups)
        FinishGroup(cells, group);
}

std::optional<QString> EditMask::TypedAndLeft(const QString& text) const {
    std::optional<Typed> typed = TypedOver(EmptyCells(), 0, Width(), text);
    if (!typed)
        return std::nullopt;
    FinishGroups(typed->Cells);
    return TextOf(typed->Cells);
}

QString EditMask::TextOf(const QString& filled) const {
    const QString cells = Normalized(filled);
    QString result;
    for (int pos = 0; pos < m_slots.size(); ++pos) {
        if (IsLiteral(pos) && !m_keepLiterals)
            continue;
        result.append(cells.at(pos).isNull() ? QChar(u' ') : cells.at(pos));
    }
    return result;
}

QString EditMask::Shown(const QString& cells, QChar blank) {
    QString shown = cells;
    for (QChar& c : shown)
        if (c.isNull())
            c = blank;
    return shown;
}

int EditMask::CaretAfterFilled(const QString& cells) const {
    int caret = 0;
    for (int pos = 0; pos < m_slots.size(); ++pos)
        if (!IsLiteral(pos) && !cells.at(pos).isNull())
            caret = FirstEditableFrom(pos + 1);
    return caret;
}

EditMask::Fitted EditMask::Fit(const QString& text) const {
    Fitted fitted;
    qsizetype next = 0;
    for (int pos = 0; pos < m_slots.size(); ++pos) {
        if (IsLiteral(pos)) {
            fitted.Cells.append(m_slots.at(pos).Literal);
            if (m_keepLiterals && next < text.size())
                fitted.Fits = fitted.Fits && text.at(next++) == m_slots.at(pos).Literal;
            continue;
        }
        const QChar c = next < text.size() ? text.at(next++) : QChar(u' ');
        const bool placed = c != u' ' && Accepts(pos, c) && Converted(pos, c) == c;
        fitted.Fits = fitted.Fits && (placed || c == u' ');
        fitted.Cells.append(placed ? c : QChar());
    }
    for (; next < text.size(); ++next)
        fitted.Fits = fitted.Fits && text.at(next) == u' ';
    return fitted;
}
