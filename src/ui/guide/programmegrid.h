// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid of programmes against time: a row a channel, a box a programme, drawn from the list's marks;
// only what is in sight is laid out and painted. The guide window and the week grid show it.

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/gridlayout.h"

class QHelpEvent;
class QTimer;

// How an item stands to the list, for its drawing and its name.
struct GridItemLook {
    bool InList = false;
    QChar MarkSign;      // drawn before the title of an item in the list
    QString ClashText;   // what it clashes with; empty: no clash
    QString RuleName;    // the watch rule that takes it
    bool Matches = true; // the choices let it through (else dimmed)
};

// What a grid shows: rows, each with its items in the order they start.
class GridSource {
public:
    virtual ~GridSource() = default;
    virtual int RowCount() const = 0;
    virtual QString RowName(int row) const = 0;
    virtual std::span<const int> ItemsOf(int row) const = 0;
    virtual int ItemCount() const = 0;
    virtual GridSpan SpanOf(int item) const = 0;
    virtual QString Title(int item) const = 0;
    virtual QString SubTitle(int item) const = 0;
    virtual GridItemLook LookOf(int item) const = 0;
};

class ProgrammeGrid final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgrammeGrid)
public:
    explicit ProgrammeGrid(QWidget* parent = nullptr);
    ~ProgrammeGrid() override;

    // The source's rows and items changed (or a new one; null for none): laid out anew. The row order
    // kept names rows of the source; rows it does not name follow in the source's order.
    void SetSource(const GridSource* source);
    // Only the looks changed (the list, the rules, the choices).
    void LooksChanged();
    const GridSource* Source() const { return m_source; }

    // The rows from top to bottom, as rows of the source.
    const std::vector<int>& RowOrder() const { return m_order; }
    void SetRowOrder(const std::vector<int>& order);

    // The clock (seconds since 1970 UTC) and the local zone's offset; the system's by default.
    void SetClock(std::function<std::int64_t()> now);
    void SetOffsets(UtcOffsetAt offset);
    void SetPrimeTime(int minutes) { m_primeTime = minutes; }

    // Hours across the screen, 1 to 6.
    int HoursShown() const { return m_hours; }
    void SetHoursShown(int hours);

    int CurrentItem() const { return m_current; }
    // The item made current and brought into sight; -1 for none.
    void SetCurrentItem(int item);
    // The current row (an index into RowOrder), -1 when there are none.
    int CurrentRow() const { return m_row; }
    // To a moment in the current row: the item running then, or the nearest.
    void GoToTime(std::int64_t moment);

    // The panel that shows the current item's description, tied to the grid for screen readers.
    void SetDescriptionPanel(QWidget* panel) { m_panel = panel; }
    QWidget* DescriptionPanel() const { return m_panel; }

    // "20:15-21:45 Tatort, in the list, clashes": what a screen reader says of an item.
    QString ItemName(int item) const;
    // Its box in the viewport; empty when it is out of sight.
    QRect ItemRect(int item) const;
    // The row of the order an item is in, -1 for none.
    int RowOfItem(int item) const;
    // The item under a viewport point, -1 for none.
    int ItemAt(QPoint point) const;
    // The first and one past the last row in sight; the time in sight.
    std::pair<int, int> RowsInSight() const;
    std::pair<std::int64_t, std::int64_t> TimeInSight() const;
    // The local clock time "hh:mm" of a moment.
    QString ClockText(std::int64_t moment) const;

signals:
    void CurrentChanged(int item);
    // Enter or a double click.
    void Activated(int item);
    // Space.
    void DescriptionAsked(int item);
    // The user dragged a row to another place.
    void RowOrderChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    GridScale Scale() const;
    int NameWidth() const { return m_nameWidth; }
    int HeaderHeight() const { return m_headerHeight; }
    int ContentWidth() const;
    int RowsPerPage() const;
    void UpdateMetrics();
    void UpdateScrollBars();
    void PaintRow(QPainter& painter, int row, int top, std::int64_t from, std::int64_t until) const;
    void PaintItem(QPainter& painter, int item, const QRect& box) const;
    void PaintHeader(QPainter& painter, std::int64_t from, std::int64_t until) const;
    // The item of a row running at a moment, else the nearest one; -1 for an empty row.
    int ItemAtTime(int row, std::int64_t moment) const;
    void MoveTo(int row, int item, bool keepTime);
    void EnsureVisible();
    void Zoom(int steps);
    void ShowToolTip(QHelpEvent* event);
    int RowAtY(int y) const;
    std::int64_t Now() const { return m_now(); }
    // Screen readers hear of the current item while the grid has the focus.
    void TellFocus();

    const GridSource* m_source = nullptr;
    std::vector<int> m_order;            // rows of the source, top to bottom
    std::vector<int> m_wantedOrder;      // as the user dragged them; rows not in it follow in order
    std::vector<int> m_rowOfItem;        // the order's row of each item
    std::vector<GridLane> m_lanes;       // each item's lane in its row
    std::vector<std::int64_t> m_longest; // the longest item of each row of the source, in seconds
    std::int64_t m_from = 0;             // the grid starts at the first item's local midnight
    std::int64_t m_until = 0;            // and ends with the last one
    int m_hours = 3;
    int m_primeTime = 20 * 60 + 15;
    int m_current = -1;
    int m_row = -1;
    std::int64_t m_focusTime = 0; // where Up and Down look in the rows above and below
    int m_rowHeight = 20;
    int m_nameWidth = 120;
    int m_headerHeight = 20;
    int m_dragRow = -1; // the row whose name is being dragged
    int m_dropRow = -1;
    std::function<std::int64_t()> m_now;
    UtcOffsetAt m_offset;
    QTimer* m_minute = nullptr;
    QWidget* m_panel = nullptr;
};

// The fill of an item in the list: a pale blue on a light background, a deep one on a dark background.
QColor InListColor(const QPalette& palette);
