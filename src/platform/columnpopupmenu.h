// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list's pop-up menu: a menu whose entries stand in columns.

#include <QAction>
#include <QList>
#include <QRect>
#include <QWidget>

// A pop-up menu whose entries stand in columns (Qt's own menu cannot be told where a column breaks).
// It looks and behaves like a menu: hover highlight, click, arrow keys, Enter, Esc.
class TPopupMenu final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPopupMenu)
public:
    explicit TPopupMenu(QWidget* parent = nullptr);
    // Adds an entry; startsColumn begins a new column with it.
    void AddEntry(QAction* action, bool startsColumn = false);
    QList<QAction*> Entries() const;
    void Popup(const QPoint& globalPos);
    QRect EntryRect(int entry) const;

signals:
    void AboutToShow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Entry {
        QAction* Action;
        int Column;
        QRect Rect;
    };
    void Arrange();
    int EntryAt(const QPoint& pos) const;
    void Choose(int entry);
    void MoveWithin(int step);
    void MoveAcross(int step);
    QList<Entry> m_entries;
    int m_current = -1;
};
