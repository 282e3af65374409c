// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list with no rows says, greyed where its rows would stand, how to fill it; a screen reader reads
// the same as the list's description. With the first row it is gone.

#include <QObject>
#include <QString>

class QAbstractItemView;
class QWidget;

inline const QString EntryListEmptyHint =
    QStringLiteral("Ins adds a broadcast; File > Import guide... reads a TV guide; F4 edits the channels.");

class EmptyListHint final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyListHint)
public:
    // Follows the view's model from now on (set the model first).
    EmptyListHint(QAbstractItemView& view, const QString& text);

    bool IsShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();
    void Paint();

    QAbstractItemView& m_view;
    QWidget* m_viewport;
    QString m_text;
};
