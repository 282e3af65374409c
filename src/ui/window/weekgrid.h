// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Week grid: the list's entries of the week around the current row, a row a channel against time,
// clashes hatched; read-only, Enter changes the entry as Edit > Change does.

#include <QWidget>
#include <vector>

#include "ui/guide/programmegrid.h"

class QAction;
class QLabel;
class QTimer;
class ListSession;

// The entries of seven days (three before the day of a row to three after) as the grid shows them: a row
// for each channel identifier, named as the channel table names it.
class WeekGridSource final : public GridSource {
public:
    explicit WeekGridSource(const ListSession& session) : m_session(session) {}

    // The first day (days from 1970-01-01) of the week around a list row's day, or today's for a row
    // without a date.
    std::int64_t WeekAround(int listRow) const;
    // The entries of the seven days from firstDay, from the list as it is now.
    void Fill(std::int64_t firstDay, const UtcOffsetAt& offset);
    // The list's row of an item.
    int ListRow(int item) const { return m_listRows[static_cast<std::size_t>(item)]; }
    std::int64_t FirstDay() const { return m_firstDay; }

    int RowCount() const override { return static_cast<int>(m_names.size()); }
    QString RowName(int row) const override { return m_names[static_cast<std::size_t>(row)]; }
    std::span<const int> ItemsOf(int row) const override { return m_rows[static_cast<std::size_t>(row)]; }
    int ItemCount() const override { return static_cast<int>(m_listRows.size()); }
    GridSpan SpanOf(int item) const override { return m_spans[static_cast<std::size_t>(item)]; }
    QString Title(int item) const override;
    QString SubTitle(int /*item*/) const override { return {}; }
    GridItemLook LookOf(int item) const override;

private:
    const ListSession& m_session;
    std::int64_t m_firstDay = 0; // days from 1970-01-01
    std::vector<int> m_listRows;
    std::vector<GridSpan> m_spans;
    std::vector<QString> m_names;
    std::vector<std::vector<int>> m_rows;
};

class TWeekGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWeekGrid)
public:
    // change: the list's Change command, which Enter triggers on the entry chosen here.
    TWeekGrid(ListSession& session, QAction* change, QWidget* parent);

    // Shows the week around the list's current row.
    void ShowWeek();

    ProgrammeGrid* Grid = nullptr;
    QLabel* LblWeek = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refill();
    // The grid over the entries filled, on the list's current row.
    void ShowSource();
    void ChangeEntry(int item);

    ListSession& m_session;
    QAction* m_change;
    WeekGridSource m_source;
    UtcOffsetAt m_offset;
    QTimer* m_listChanged = nullptr;
};
