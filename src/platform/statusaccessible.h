// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader sees of a status line: a status bar with a name of its own whose text is what
// its panels show; each new text is told as the status bar's text change, which a screen reader speaks.

#include <QAccessibleWidget>

class StatusAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusAccessible(QWidget* bar);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    // Read-only text: the labels' texts (a label's own, or those of the bar's labels, in order).
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

// The text a screen reader reads from the status bar.
QString StatusText(const QWidget& bar);
// Makes the widget (a QLabel, or a row of them made before) a status bar called name to screen readers;
// whenever it shows a new text, they are told.
void MakeAccessibleStatus(QWidget& bar, const QString& name);
// Tells screen readers the status bar's text now, when it differs from the one told before.
void TellStatusChanged(QWidget& bar);
