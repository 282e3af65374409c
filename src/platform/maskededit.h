#pragma once
// A one-line field with an edit mask in the old masked-edit syntax: "!0000/90/90;1;_" (date, "/" is the
// date separator "-"), "!90:00;1;_" (times), "!999;1;_" (duration), ">L00l;1;_" (channel identifier).
// 0 digit required, 9 digit optional, L letter required, l letter optional, > upper-cases letters,
// ! unfilled optional positions read as leading blanks of their group, ;1 the text holds the literals,
// ;_ the character shown for an unfilled position.

#include <QLineEdit>

class MaskedEdit : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaskedEdit)
public:
    explicit MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    // The field's text at full width: a blank for each unfilled position, literals in place.
    QString MaskedText() const;
    // Sets the text position by position as the mask allows; not counted as an edit.
    void SetMaskedText(const QString& text);
    // True when every required position is filled.
    bool IsComplete() const;
    // True when the user has typed into the field since it last got the focus or its text was set.
    bool IsEdited() const;

signals:
    // The field was left and its text passed the check (the old "on exit" event).
    void Exited();
};

inline const QString DateMask = QStringLiteral("!0000/90/90;1;_");
inline const QString TimeMask = QStringLiteral("!90:00;1;_");
inline const QString DurationMask = QStringLiteral("!999;1;_");
inline const QString ChannelIdentMask = QStringLiteral(">L00l;1;_");
inline const QString InvalidInputMessage =
    QStringLiteral("Invalid input value.  Use escape key to abandon changes");
