// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widths of the guide table's columns: none narrower than its header, so that every header can be
// read; the table scrolls sideways when the window is too narrow for them all.

#include <QObject>
#include <vector>

class QTableView;

// Every column at least its header's width. A column the user has not sized fits its contents, the
// share column takes a third of the table and the fill column the room left; a width the user gives a
// column is kept (never below its header) and is what UserWidths gives to be remembered.
class GuideColumns final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideColumns)
public:
    GuideColumns(QTableView& table, int shareColumn, int fillColumn);

    // A width for each column, 0 where the table fits the column itself.
    const std::vector<int>& UserWidths() const { return m_userWidths; }
    // Widths as UserWidths gave them; a list for another number of columns is not taken.
    void SetUserWidths(const std::vector<int>& widths);
    // Hides or shows a column; its width is not one the user gave.
    void SetHidden(int column, bool hidden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widths again: the rows, their texts, the hidden columns or the table's width changed.
    void Fit();
    void SectionResized(int column, int oldWidth, int newWidth);
    int HeaderWidth(int column) const;

    QTableView& m_table;
    const int m_shareColumn;
    const int m_fillColumn;
    QObject* m_viewport; // the table's, kept for the event filter
    std::vector<int> m_userWidths;
    bool m_fitting = false; // the widths are being set here, not by the user
};
