// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of an edit mask in the old masked-edit syntax (see maskededit.h), apart from any widget:
// which character each position takes, typing and clearing positions, leading blanks and zeros, and
// the text the positions make. A field's positions are "cells": a character a position, literals in
// place, QChar() where unfilled.

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

class EditMask {
public:
    explicit EditMask(const QString& mask);

    // How many positions the mask has, literals among them.
    int Width() const { return static_cast<int>(m_slots.size()); }
    // The character shown for an unfilled position.
    QChar Blank() const { return m_blank; }
    // The cells of a field with nothing filled in.
    QString EmptyCells() const;

    bool IsLiteral(int pos) const;
    // True when c may stand at pos (a blank where the position is optional).
    bool Accepts(int pos, QChar c) const;
    // pos, or the first position after it that is not a literal; Width() when there is none.
    int FirstEditableFrom(int pos) const;
    // The last position before pos that is not a literal; -1 when there is none.
    int LastEditableBefore(int pos) const;

    // Types c at the caret, over the next editable position; a literal character typed before its
    // literal moves the caret past it and finishes the group it ends. False when c fits neither.
    bool TypeChar(QString& cells, int& caret, QChar c) const;
    // Clears the editable positions in [begin, end); false when there were none.
    bool ClearRange(QString& cells, int begin, int end) const;
    struct Typed {
        QString Cells;
        int Caret = 0;
        bool Changed = false; // something was cleared or typed
    };
    // Clears [begin, end) and types the first line of text from begin, as a paste does; none when the
    // mask refuses a character of it.
    std::optional<Typed> TypedOver(const QString& cells, int begin, int end, const QString& text) const;
    // What leaving the field does to every group: right-aligned where that fits, one-digit hours,
    // months and days with a leading zero.
    void FinishGroups(QString& cells) const;

    // The text of an empty field after text is typed into it and the field is left, as a masked field
    // takes it ("2200" in a time field is "22:00"); none when the mask refuses a character of it.
    std::optional<QString> TypedAndLeft(const QString& text) const;

    // The cells as the text reads them: each group right-aligned where that fits.
    QString Normalized(const QString& cells) const;
    // The first required position left unfilled, or -1.
    int FirstUnfilledRequired(const QString& cells) const;
    // The text at full width: a blank for each unfilled position, literals in place unless the mask
    // leaves them out.
    QString TextOf(const QString& cells) const;
    // The cells shown with blank for each unfilled position.
    static QString Shown(const QString& cells, QChar blank);
    // The caret after what is filled in, so that typing goes on from there ("2000-" then the month).
    int CaretAfterFilled(const QString& cells) const;

    // A text set position by position as the mask allows; Fits is false when the text does not fit
    // the mask (a hand-edited file) and is to be kept as it was set.
    struct Fitted {
        QString Cells;
        bool Fits = true;
    };
    Fitted Fit(const QString& text) const;

private:
    enum class SlotKind { Digit, Letter, Literal };
    struct Slot {
        SlotKind Kind = SlotKind::Literal;
        bool Required = false;
        bool Upper = false;
        QChar Literal;
    };
    struct Group {
        int Begin = 0;
        int End = 0; // one past the last position
    };

    QChar Converted(int pos, QChar c) const;
    void RightAlign(QString& cells, const Group& group) const;
    void ZeroFill(QString& cells, const Group& group) const;
    void FinishGroup(QString& cells, const Group& group) const;

    QList<Slot> m_slots;
    QList<Group> m_groups;
    bool m_leadingBlanks = false;
    bool m_keepLiterals = true;
    QChar m_blank = u' ';
};

// The masks of the entry fields and of channel identifiers.
inline const QString DateMask = QStringLiteral("!0000/90/90;1;_");
inline const QString TimeMask = QStringLiteral("!90:00;1;_");
inline const QString DurationMask = QStringLiteral("!999;1;_");
inline const QString ChannelIdentMask = QStringLiteral(">L00l;1;_");
