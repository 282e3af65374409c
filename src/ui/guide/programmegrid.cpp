// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/programmegrid.h"

#include <QAccessible>
#include <QDateTime>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimeZone>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "exchange/guidetime.h"
#include "platform/readablecolor.h"
#include "support/civildate.h"
#include "ui/guide/programmegridaccessible.h"
#include "ui/session/nowwatch.h"
#include "ui/session/overlapwatch.h"

namespace {

constexpr int MinHours = 1;
constexpr int MaxHours = 6;
constexpr std::int64_t DaySeconds = 86400;

} // namespace

QColor InListColor(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(0x1F, 0x3A, 0x68)
                                                           : QColor(0xCF, 0xE0, 0xFA);
}

ProgrammeGrid::ProgrammeGrid(QWidget* parent)
    : QAbstractScrollArea(parent), m_now([] { return QDateTime::currentSecsSinceEpoch(); }) {
    auto zone = std::make_shared<ZoneOffsets>(QTimeZone::systemTimeZone());
    m_offset = [zone](std::int64_t utc) { return zone->OffsetAt(utc); };
    InstallProgrammeGridAccessible();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The line at now moves on with the clock.
    m_minute = new QTimer(this);
    m_minute->setInterval(60 * 1000);
    connect(m_minute, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    m_minute->start();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    UpdateMetrics();
}

ProgrammeGrid::~ProgrammeGrid() = default;

void ProgrammeGrid::SetClock(std::function<std::int64_t()> now) {
    m_now = std::move(now);
    viewport()->update();
}

void ProgrammeGrid::SetOffsets(UtcOffsetAt offset) {
    m_offset = std::move(offset);
    SetSource(m_source);
}

void ProgrammeGrid::UpdateMetrics() {
    const QFontMetrics metrics = fontMetrics();
    // Two lines: the start and title, the sub-title.
    m_rowHeight = 2 * metrics.height() + 6;
    m_headerHeight = metrics.height() + 6;
    int widest = metrics.horizontalAdvance(QStringLiteral("Channel name"));
    if (m_source != nullptr) {
        for (int row = 0; row < m_source->RowCount(); ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(m_source->RowName(row)));
        }
    }
    m_nameWidth = std::min(widest + 12, std::max(80, width() / 4));
}

void ProgrammeGrid::SetSource(const GridSource* source) {
    const int oldItem = m_current;
    m_source = source;
    m_order.clear();
    m_rowOfItem.clear();
    m_lanes.clear();
    m_longest.clear();
    m_current = -1;
    m_row = -1;
    const int rows = source != nullptr ? source->RowCount() : 0;
    std::vector<char> placed(static_cast<std::size_t>(rows), 0);
    for (const int row : m_wantedOrder) {
        if (row >= 0 && row < rows && placed[static_cast<std::size_t>(row)] == 0) {
            m_order.push_back(row);
            placed[static_cast<std::size_t>(row)] = 1;
        }
    }
    for (int row = 0; row < rows; ++row) {
        if (placed[static_cast<std::size_t>(row)] == 0) {
            m_order.push_back(row);
        }
    }
    if (source != nullptr) {
        m_rowOfItem.assign(static_cast<std::size_t>(source->ItemCount()), -1);
        m_lanes.resize(static_cast<std::size_t>(source->ItemCount()));
        m_longest.assign(static_cast<std::size_t>(rows), 0);
        std::int64_t first = 0;
        std::int64_t last = 0;
        bool any = false;
        std::vector<GridSpan> spans;
        for (std::size_t place = 0; place < m_order.size(); ++place) {
            const int row = m_order[place];
            const std::span<const int> items = source->ItemsOf(row);
            spans.clear();
            for (const int item : items) {
                spans.push_back(source->SpanOf(item));
            }
            const std::vector<GridLane> lanes = ChannelLanes(spans);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto item = static_cast<std::size_t>(items[i]);
                m_rowOfItem[item] = static_cast<int>(place);
                m_lanes[item] = lanes[i];
                m_longest[static_cast<std::size_t>(row)] =
                    std::max(m_longest[static_cast<std::size_t>(row)], GridStop(spans[i]) - spans[i].Start);
                first = any ? std::min(first, spans[i].Start) : spans[i].Start;
                last = any ? std::max(last, GridStop(spans[i])) : GridStop(spans[i]);
                any = true;
            }
        }
        const std::int64_t now = Now();
        m_from = LocalDayStart(any ? first : now, m_offset);
        m_until = std::max(any ? last : now, m_from + DaySeconds);
    }
    UpdateMetrics();
    UpdateScrollBars();
    // The cells a screen reader holds stand for programmes of the source before.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
    if (oldItem >= 0 && oldItem < static_cast<int>(m_rowOfItem.size()) &&
        m_rowOfItem[static_cast<std::size_t>(oldItem)] >= 0) {
        SetCurrentItem(oldItem);
    } else if (!m_order.empty()) {
        m_row = 0;
        m_focusTime = Now();
        GoToTime(Now());
    }
    viewport()->update();
}

void ProgrammeGrid::LooksChanged() {
    viewport()->update();
}

void ProgrammeGrid::SetRowOrder(const std::vector<int>& order) {
    const int current = m_current;
    m_wantedOrder = order;
    SetSource(m_source);
    if (current >= 0) {
        SetCurrentItem(current);
    }
}

GridScale ProgrammeGrid::Scale() const {
    return GridScale{m_from, static_cast<double>(std::max(1, ContentWidth())) / (m_hours * 60.0)};
}

int ProgrammeGrid::ContentWidth() const {
    return std::max(1, viewport()->width() - NameWidth());
}

int ProgrammeGrid::RowsPerPage() const {
    return std::max(1, (viewport()->height() - HeaderHeight()) / m_rowHeight);
}

void ProgrammeGrid::UpdateScrollBars() {
    const int total = Scale().X(m_until) + 1;
    horizontalScrollBar()->setRange(0, std::max(0, total - ContentWidth()));
    horizontalScrollBar()->setPageStep(ContentWidth());
    horizontalScrollBar()->setSingleStep(std::max(1, ContentWidth() / 12));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_order.size()) - RowsPerPage()));
    verticalScrollBar()->setPageStep(RowsPerPage());
    verticalScrollBar()->setSingleStep(1);
}

void ProgrammeGrid::resizeEvent(QResizeEvent* event) {
    // The same hours across whatever width: the time at the left edge stays.
    const std::int64_t left = Scale().TimeAt(horizontalScrollBar()->value());
    QAbstractScrollArea::resizeEvent(event);
    UpdateMetrics();
    UpdateScrollBars();
    horizontalScrollBar()->setValue(Scale().X(left));
    EnsureVisible();
}

void ProgrammeGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateMetrics();
        UpdateScrollBars();
    }
    QAbstractScrollArea::changeEvent(event);
}

void ProgrammeGrid::SetHoursShown(int hours) {
    hours = std::clamp(hours, MinHours, MaxHours);
    if (hours == m_hours) {
        return;
    }
    // The current item (else the time in the middle) stays where it is on the screen.
    const int anchorX = m_current >= 0 ? ItemRect(m_current).left() - NameWidth() : ContentWidth() / 2;
    const std::int64_t anchor = m_current >= 0 ? m_source->SpanOf(m_current).Start
                                               : Scale().TimeAt(horizontalScrollBar()->value() + anchorX);
    m_hours = hours;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(Scale().X(anchor) - std::clamp(anchorX, 0, ContentWidth() - 1));
    EnsureVisible();
    viewport()->update();
}

void ProgrammeGrid::Zoom(int steps) {
    SetHoursShown(m_hours - steps);
}

std::pair<int, int> ProgrammeGrid::RowsInSight() const {
    const int first = verticalScrollBar()->value();
    const int count = (viewport()->height() - HeaderHeight() + m_rowHeight - 1) / m_rowHeight;
    return {first, std::min(static_cast<int>(m_order.size()), first + std::max(0, count))};
}

std::pair<std::int64_t, std::int64_t> ProgrammeGrid::TimeInSight() const {
    const GridScale scale = Scale();
    const int left = horizontalScrollBar()->value();
    return {scale.TimeAt(left), scale.TimeAt(left + ContentWidth())};
}

QString ProgrammeGrid::ClockText(std::int64_t moment) const {
    const std::int64_t minutes = FloorDiv(moment + m_offset(moment), 60);
    const std::int64_t ofDay = minutes - FloorDiv(minutes, 1440) * 1440;
    return QStringLiteral("%1:%2")
        .arg(ofDay / 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

QRect ProgrammeGrid::ItemRect(int item) const {
    if (m_source == nullptr || item < 0 || item >= static_cast<int>(m_rowOfItem.size())) {
        return {};
    }
    const int row = m_rowOfItem[static_cast<std::size_t>(item)];
    const auto [first, end] = RowsInSight();
    if (row < first || row >= end) {
        return {};
    }
    const int top = HeaderHeight() + (row - first) * m_rowHeight;
    const GridBox box =
        BoxOf(m_source->SpanOf(item), m_lanes[static_cast<std::size_t>(item)], Scale(), top, m_rowHeight);
    const QRect rect(NameWidth() + box.Left - horizontalScrollBar()->value(), box.Top, box.Width, box.Height);
    return rect.intersected(QRect(NameWidth(), HeaderHeight(), ContentWidth(), viewport()->height()));
}

int ProgrammeGrid::RowOfItem(int item) const {
    return item >= 0 && item < static_cast<int>(m_rowOfItem.size())
               ? m_rowOfItem[static_cast<std::size_t>(item)]
               : -1;
}

int ProgrammeGrid::RowAtY(int y) const {
    if (y < HeaderHeight()) {
        return -1;
    }
    const int row = verticalScrollBar()->value() + (y - HeaderHeight()) / m_rowHeight;
    return row < static_cast<int>(m_order.size()) ? row : -1;
}

int ProgrammeGrid::ItemAt(QPoint point) const {
    const int row = RowAtY(point.y());
    if (m_source == nullptr || row < 0 || point.x() < NameWidth()) {
        return -1;
    }
    const std::int64_t moment = Scale().TimeAt(point.x() - NameWidth() + horizontalScrollBar()->value());
    const std::span<const int> items = m_source->ItemsOf(m_order[static_cast<std::size_t>(row)]);
    for (const int item : items) {
        if (ItemRect(item).contains(point)) {
            return item;
        }
        if (m_source->SpanOf(item).Start > moment + GridStepSeconds) {
            break;
        }
    }
    return -1;
}

int ProgrammeGrid::ItemAtTime(int row, std::int64_t moment) const {
    if (m_source == nullptr || row < 0 || row >= static_cast<int>(m_order.size())) {
        return -1;
    }
    const std::span<const int> items = m_source->ItemsOf(m_order[static_cast<std::size_t>(row)]);
    if (items.empty()) {
        return -1;
    }
    // The last to start at or before the moment, when it still runs; else the nearer of it and the next.
    const auto next = std::upper_bound(items.begin(), items.end(), moment, [this](std::int64_t t, int item) {
        return t < m_source->SpanOf(item).Start;
    });
    if (next == items.begin()) {
        return *next;
    }
    const int before = *(next - 1);
    if (GridStop(m_source->SpanOf(before)) > moment || next == items.end()) {
        return before;
    }
    return m_source->SpanOf(*next).Start - moment < moment - GridStop(m_source->SpanOf(before)) ? *next
                                                                                                : before;
}

void ProgrammeGrid::SetCurrentItem(int item) {
    const int row = RowOfItem(item);
    if (row < 0) {
        return;
    }
    MoveTo(row, item, false);
}

void ProgrammeGrid::GoToTime(std::int64_t moment) {
    const int row = std::max(m_row, 0);
    m_focusTime = moment;
    const int item = ItemAtTime(row, moment);
    if (item >= 0) {
        MoveTo(row, item, true);
    } else {
        m_row = m_order.empty() ? -1 : row;
        horizontalScrollBar()->setValue(Scale().X(moment) - ContentWidth() / 4);
        viewport()->update();
    }
}

void ProgrammeGrid::MoveTo(int row, int item, bool keepTime) {
    m_row = row;
    const bool changed = item != m_current;
    m_current = item;
    if (!keepTime && item >= 0) {
        m_focusTime = m_source->SpanOf(item).Start;
    }
    EnsureVisible();
    viewport()->update();
    if (changed) {
        TellFocus();
        emit CurrentChanged(item);
    }
}

void ProgrammeGrid::EnsureVisible() {
    if (m_row < 0) {
        return;
    }
    QScrollBar* rows = verticalScrollBar();
    if (m_row < rows->value()) {
        rows->setValue(m_row);
    } else if (m_row >= rows->value() + RowsPerPage()) {
        rows->setValue(m_row - RowsPerPage() + 1);
    }
    if (m_current < 0) {
        return;
    }
    const GridSpan span = m_source->SpanOf(m_current);
    const GridScale scale = Scale();
    QScrollBar* time = horizontalScrollBar();
    const int left = scale.X(span.Start);
    const int right = scale.X(GridStop(span));
    // A box longer than the screen shows its start; else the whole box comes into sight.
    if (left < time->value() || right - left > ContentWidth()) {
        time->setValue(left - std::min(ContentWidth() / 8, std::max(0, ContentWidth() - (right - left))));
    } else if (right > time->value() + ContentWidth()) {
        time->setValue(right - ContentWidth());
    }
}

void ProgrammeGrid::keyPressEvent(QKeyEvent* event) {
    if (m_source == nullptr || m_order.empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const int row = std::max(m_row, 0);
    const std::span<const int> items = m_source->ItemsOf(m_order[static_cast<std::size_t>(row)]);
    const auto place = std::find(items.begin(), items.end(), m_current);
    const auto toRow = [this](int target) {
        target = std::clamp(target, 0, static_cast<int>(m_order.size()) - 1);
        MoveTo(target, ItemAtTime(target, m_focusTime), true);
    };
    const auto dayOf = [this](std::int64_t moment) { return LocalDayStart(moment, m_offset); };
    // The same clock time days away, on the local clock.
    const auto daysAway = [this](std::int64_t moment, int days) {
        return MomentOfLocal(moment + m_offset(moment) + days * DaySeconds, m_offset);
    };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event->key() == Qt::Key_Right;
        if (ctrl) {
            GoToTime(daysAway(m_focusTime, right ? 1 : -1));
        } else if (plain && place != items.end()) {
            if (right ? place + 1 != items.end() : place != items.begin()) {
                MoveTo(row, right ? *(place + 1) : *(place - 1), false);
            }
        } else if (plain && !items.empty()) {
            MoveTo(row, ItemAtTime(row, m_focusTime), false);
        } else {
            break;
        }
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain) {
            toRow(row + (event->key() == Qt::Key_Down ? 1 : -1));
            return;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (plain) {
            const int page = RowsPerPage();
            verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                          (event->key() == Qt::Key_PageDown ? page : -page));
            toRow(row + (event->key() == Qt::Key_PageDown ? page : -page));
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (plain && !items.empty()) {
            // The first or last programme to start on the day of the current one.
            const std::int64_t day = dayOf(m_current >= 0 ? m_source->SpanOf(m_current).Start : m_focusTime);
            const std::int64_t next = dayOf(day + DaySeconds + 3 * 3600);
            int chosen = -1;
            for (const int item : items) {
                const std::int64_t start = m_source->SpanOf(item).Start;
                if (start >= day && start < next && (chosen < 0 || event->key() == Qt::Key_End)) {
                    chosen = item;
                }
            }
            if (chosen >= 0) {
                MoveTo(row, chosen, false);
            }
            return;
        }
        break;
    case Qt::Key_N:
        if (plain) {
            GoToTime(Now());
            return;
        }
        break;
    case Qt::Key_P:
        if (plain) {
            const std::int64_t day = dayOf(m_focusTime);
            GoToTime(MomentOfLocal(day + m_offset(day) + m_primeTime * 60, m_offset));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain && m_current >= 0) {
            emit Activated(m_current);
            return;
        }
        break;
    case Qt::Key_Space:
        if (plain && m_current >= 0) {
            emit DescriptionAsked(m_current);
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
        if (ctrl || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            Zoom(event->key() == Qt::Key_Minus ? -1 : 1);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ProgrammeGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0) {
            Zoom(delta > 0 ? 1 : -1);
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ProgrammeGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (point.x() < NameWidth()) {
        m_dragRow = RowAtY(point.y());
        m_dropRow = m_dragRow;
        return;
    }
    const int item = ItemAt(point);
    if (item >= 0) {
        MoveTo(RowOfItem(item), item, false);
    }
}

void ProgrammeGrid::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragRow >= 0) {
        const int row = RowAtY(event->position().toPoint().y());
        if (row >= 0 && row != m_dropRow) {
            m_dropRow = row;
            viewport()->update();
        }
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ProgrammeGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragRow < 0) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const int from = std::exchange(m_dragRow, -1);
    const int to = RowAtY(event->position().toPoint().y());
    m_dropRow = -1;
    viewport()->update();
    if (to < 0 || to == from) {
        return;
    }
    std::vector<int> order = m_order;
    const int moved = order[static_cast<std::size_t>(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moved);
    SetRowOrder(order);
    emit RowOrderChanged();
}

void ProgrammeGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int item = ItemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && item >= 0) {
        MoveTo(RowOfItem(item), item, false);
        emit Activated(item);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void ProgrammeGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    TellFocus();
    viewport()->update();
}

void ProgrammeGrid::TellFocus() {
    if (!QAccessible::isActive() || !hasFocus() || m_current < 0) {
        return;
    }
    auto* table = dynamic_cast<ProgrammeGridAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (table == nullptr) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(table->ChildIndexOf(m_current));
    QAccessible::updateAccessibility(&focus);
}

void ProgrammeGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

bool ProgrammeGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowToolTip(static_cast<QHelpEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ProgrammeGrid::ShowToolTip(QHelpEvent* event) {
    const int item = ItemAt(event->pos());
    if (item < 0) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    const GridItemLook look = m_source->LookOf(item);
    QString text = ItemName(item);
    if (const QString sub = m_source->SubTitle(item); !sub.isEmpty()) {
        text += QLatin1Char('\n') + sub;
    }
    if (!look.ClashText.isEmpty()) {
        text += QLatin1Char('\n') + look.ClashText;
    }
    if (!look.RuleName.isEmpty()) {
        text += QStringLiteral("\nTaken by the rule ") + look.RuleName;
    }
    // The guide's text goes as it stands, never read as markup.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), viewport(),
                       ItemRect(item));
}

QString ProgrammeGrid::ItemName(int item) const {
    if (m_source == nullptr || item < 0 || item >= m_source->ItemCount()) {
        return {};
    }
    const GridSpan span = m_source->SpanOf(item);
    const GridItemLook look = m_source->LookOf(item);
    QString name = ClockText(span.Start) + QLatin1Char('-') + ClockText(GridStop(span)) + QLatin1Char(' ') +
                   m_source->Title(item);
    if (look.InList) {
        name += QStringLiteral(", in the list");
    }
    if (!look.ClashText.isEmpty()) {
        name += QStringLiteral(", clashes");
    }
    if (!look.RuleName.isEmpty()) {
        name += QStringLiteral(", rule ") + look.RuleName;
    }
    if (GridStop(span) <= Now()) {
        name += QStringLiteral(", over");
    }
    if (!look.Matches) {
        name += QStringLiteral(", not chosen");
    }
    return name;
}

void ProgrammeGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const QPalette& palette = this->palette();
    painter.fillRect(viewport()->rect(), palette.color(QPalette::Base));
    const auto [from, until] = TimeInSight();
    const auto [first, end] = RowsInSight();
    painter.save();
    painter.setClipRect(QRect(NameWidth(), HeaderHeight(), ContentWidth(), viewport()->height()));
    // The hours' lines under the boxes.
    painter.setPen(palette.color(QPalette::Midlight));
    for (const GridHour& hour : HourMarks(from, until, m_offset)) {
        const int x = NameWidth() + Scale().X(hour.Moment) - horizontalScrollBar()->value();
        painter.drawLine(x, HeaderHeight(), x, viewport()->height());
    }
    for (int row = first; row < end; ++row) {
        PaintRow(painter, row, HeaderHeight() + (row - first) * m_rowHeight, from, until);
    }
    // The line at now, over the boxes.
    const std::int64_t now = Now();
    if (now >= from && now < until) {
        const int x = NameWidth() + static_cast<int>((now - from) / 60.0 * Scale().PixelsPerMinute);
        painter.fillRect(QRect(x - 1, HeaderHeight(), 2, viewport()->height()), OnAirColor(palette));
    }
    painter.restore();
    PaintHeader(painter, from, until);
    // The channels' names stay at the left.
    const QRect names(0, 0, NameWidth(), viewport()->height());
    painter.fillRect(names, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(names.topRight(), names.bottomRight());
    painter.setPen(palette.color(QPalette::ButtonText));
    for (int row = first; row < end; ++row) {
        const QRect rect(4, HeaderHeight() + (row - first) * m_rowHeight, NameWidth() - 8, m_rowHeight);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_source->RowName(m_order[static_cast<std::size_t>(row)]),
                                                  Qt::ElideRight, rect.width()));
        if (row == m_dropRow && m_dragRow >= 0) {
            painter.fillRect(QRect(0, rect.top(), NameWidth(), 2), palette.color(QPalette::Highlight));
        }
    }
}

void ProgrammeGrid::PaintHeader(QPainter& painter, std::int64_t from, std::int64_t until) const {
    const QPalette& palette = this->palette();
    painter.fillRect(QRect(0, 0, viewport()->width(), HeaderHeight()), palette.color(QPalette::Button));
    const GridScale scale = Scale();
    const int scroll = horizontalScrollBar()->value();
    const QLocale locale;
    for (const GridHour& hour : HourMarks(from - 3600, until, m_offset)) {
        const int x = NameWidth() + scale.X(hour.Moment) - scroll;
        painter.setPen(palette.color(QPalette::Mid));
        painter.drawLine(x, HeaderHeight() - 4, x, HeaderHeight());
        painter.setPen(palette.color(QPalette::ButtonText));
        QString label = ClockText(hour.Moment);
        if (hour.Hour == 0) {
            const std::int64_t day = FloorDiv(hour.Moment + m_offset(hour.Moment), DaySeconds);
            const CivilDay civil = CivilFromDays(day);
            label = locale.dayName(WeekdayOfDays(day), QLocale::ShortFormat) + QLatin1Char(' ') +
                    QString::number(civil.Day) + QLatin1Char(' ') + label;
        }
        painter.drawText(QPoint(x + 3, HeaderHeight() - 6), label);
    }
}

void ProgrammeGrid::PaintRow(QPainter& painter, int row, int top, std::int64_t from,
                             std::int64_t until) const {
    const int sourceRow = m_order[static_cast<std::size_t>(row)];
    const std::span<const int> items = m_source->ItemsOf(sourceRow);
    const std::int64_t earliest = from - m_longest[static_cast<std::size_t>(sourceRow)] - GridStepSeconds;
    auto it = std::lower_bound(items.begin(), items.end(), earliest,
                               [this](int item, std::int64_t t) { return m_source->SpanOf(item).Start < t; });
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawLine(NameWidth(), top + m_rowHeight - 1, viewport()->width(), top + m_rowHeight - 1);
    const GridScale scale = Scale();
    const int shift = NameWidth() - horizontalScrollBar()->value();
    for (; it != items.end(); ++it) {
        const GridSpan span = m_source->SpanOf(*it);
        if (span.Start >= until + GridStepSeconds) {
            break;
        }
        if (GridStop(span) + GridStepSeconds <= from) {
            continue;
        }
        const GridBox box = BoxOf(span, m_lanes[static_cast<std::size_t>(*it)], scale, top, m_rowHeight);
        PaintItem(painter, *it, QRect(shift + box.Left, box.Top, box.Width, box.Height));
    }
}

void ProgrammeGrid::PaintItem(QPainter& painter, int item, const QRect& box) const {
    const QPalette& palette = this->palette();
    const GridItemLook look = m_source->LookOf(item);
    const GridSpan span = m_source->SpanOf(item);
    const bool current = item == m_current;
    const bool past = GridStop(span) <= Now();
    const QRect rect = box.adjusted(0, 0, -1, -1);
    const QColor fill = current        ? palette.color(QPalette::Highlight)
                        : look.InList  ? InListColor(palette)
                        : look.Matches ? palette.color(QPalette::Base)
                                       : palette.color(QPalette::Window);
    painter.fillRect(rect, fill);
    if (!look.ClashText.isEmpty()) {
        painter.fillRect(rect, QBrush(OverlapColor(palette), Qt::BDiagPattern));
    }
    if (!look.RuleName.isEmpty()) {
        painter.setPen(QPen(palette.color(QPalette::Link), 2));
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(palette.color(QPalette::Mid));
        painter.drawRect(rect);
    }
    // Past and dimmed ones greyed: the text colour part of the way to the background, as far as it stays
    // readable on the fill.
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const QColor grey((text.red() * 3 + base.red() * 2) / 5, (text.green() * 3 + base.green() * 2) / 5,
                      (text.blue() * 3 + base.blue() * 2) / 5);
    const QColor pen = current                 ? palette.color(QPalette::HighlightedText)
                       : past || !look.Matches ? ReadableTextColor(grey, fill, text)
                                               : ReadableTextColor(text, fill, text);
    painter.setPen(pen);
    const QRect inner = rect.adjusted(3, 2, -2, -1);
    if (inner.width() > 4) {
        const QFontMetrics metrics = fontMetrics();
        QString first = ClockText(span.Start) + QLatin1Char(' ');
        if (look.InList || !look.MarkSign.isNull()) {
            first += (look.MarkSign.isNull() ? QChar(0x2713) : look.MarkSign) + QStringLiteral(" ");
        }
        first += m_source->Title(item);
        painter.drawText(inner.topLeft() + QPoint(0, metrics.ascent()),
                         metrics.elidedText(first, Qt::ElideRight, inner.width()));
        const QString sub = m_source->SubTitle(item);
        if (!sub.isEmpty() && inner.height() >= 2 * metrics.height()) {
            painter.drawText(inner.topLeft() + QPoint(0, metrics.height() + metrics.ascent()),
                             metrics.elidedText(sub, Qt::ElideRight, inner.width()));
        }
    }
    if (current && hasFocus()) {
        painter.setPen(QPen(palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}
