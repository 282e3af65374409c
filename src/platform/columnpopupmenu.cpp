// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/columnpopupmenu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <cstdlib>

// Lays out, paints and drives a pop-up menu in columns, with the drawing left to the widget's
// style. Entries are added first; Popup then has Arrange give each one its rectangle, places the
// window and shows it. Painting, hit testing and sideways moves all read those rectangles. Mouse
// and keyboard share one highlighted index, m_current, where -1 means none, and both end in
// Choose, which hides the menu and triggers the action.
TPopupMenu::TPopupMenu(QWidget* parent) : QWidget(parent, Qt::Popup) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

// The first entry goes to column 0 whatever startsColumn says, so column numbers rise from 0
// without gaps, as Arrange walks them. Flags false, false, true, false give columns 0, 0, 1, 1.
// Only the pointer to the action is kept; nothing here deletes it.
void TPopupMenu::AddEntry(QAction* action, bool startsColumn) {
    const int column = m_entries.isEmpty() ? 0 : m_entries.last().Column + (startsColumn ? 1 : 0);
    m_entries.append({action, column, QRect()});
}

QList<QAction*> TPopupMenu::Entries() const {
    QList<QAction*> actions;
    for (const Entry& entry : m_entries) {
        actions.append(entry.Action);
    }
    return actions;
}

QRect TPopupMenu::EntryRect(int entry) const {
    return m_entries.at(entry).Rect;
}

// Takes each column in two passes: the first finds its widest and tallest entry, the second gives
// that size to every entry of the column.
void TPopupMenu::Arrange() {
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this) + frame;
    const int vmargin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this) + frame;
    const QFontMetrics metrics(font());
    int x = margin;
    int bottom = 0;
    int column = 0;
    std::size_t first = 0;
    while (first < static_cast<std::size_t>(m_entries.size())) {
        std::size_t last = first;
        int width = 0;
        int height = 0;
        while (last < static_cast<std::size_t>(m_entries.size()) && m_entries[last].Column == column) {
            QStyleOptionMenuItem option;
            option.initFrom(this);
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.text = m_entries[last].Action->text() + QLatin1Char('\t') +
                          m_entries[last].Action->shortcut().toString(QKeySequence::NativeText);
            const QSize textSize(metrics.horizontalAdvance(option.text) + metrics.averageCharWidth() * 4,
                                 metrics.height());
            const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &option, textSize, this);
            width = std::max(width, size.width());
            height = std::max(height, size.height());
            ++last;
        }
        int y = vmargin;
        for (std::size_t i = first; i < last; ++i) {
            m_entries[i].Rect = QRect(x, y, width, height);
            y += height;
        }
        bottom = std::max(bottom, y);
        x += width;
        first = last;
        ++column;
    }
    // Here x is the right edge of the last column and bottom the lower edge of the longest one.
    // With a vertical margin of 4 and rows 20 high, columns of 3 and 5 entries end at 64 and 104,
    // so the height becomes 108.
    resize(x + margin, bottom + vmargin);
}

void TPopupMenu::Popup(const QPoint& globalPos) {
    // Emitted before the layout, so that a slot can still change texts or shortcuts and have them
    // measured.
    emit AboutToShow();
    Arrange();
    m_current = -1;
    QPoint pos = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        // Like a menu, it opens to the left or upwards where the screen ends.
        const QRect area = screen->availableGeometry();
        // If the area ends at 1919, a menu 200 wide asked for at 1800 would reach 2000, so it
        // opens at 1600.
        if (pos.x() + width() > area.right()) {
            pos.rx() -= width();
        }
        if (pos.y() + height() > area.bottom()) {
            pos.ry() -= height();
        }
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

void TPopupMenu::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOption panel;
    panel.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.rect = entry.Rect;
        option.menuRect = rect();
        option.text = entry.Action->text() + QLatin1Char('\t') +
                      entry.Action->shortcut().toString(QKeySequence::NativeText);
        option.reservedShortcutWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("Ctrl+F")) + 8;
        option.maxIconWidth = 0;
        // initFrom took these flags from the menu as a whole; they are cleared so that each entry
        // shows its own state.
        option.state &= ~(QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Sunken);
        if (entry.Action->isEnabled()) {
            option.state |= QStyle::State_Enabled;
        } else {
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (i == m_current) {
            option.state |= QStyle::State_Selected;
        }
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
}

int TPopupMenu::EntryAt(const QPoint& pos) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).Rect.contains(pos)) {
            return i;
        }
    }
    return -1;
}

void TPopupMenu::mouseMoveEvent(QMouseEvent* event) {
    const int entry = EntryAt(event->position().toPoint());
    if (entry != m_current) {
        m_current = entry;
        update();
    }
}

void TPopupMenu::leaveEvent(QEvent* /*event*/) {
    m_current = -1;
    update();
}

void TPopupMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Choose(EntryAt(event->position().toPoint()));
    }
}

void TPopupMenu::Choose(int entry) {
    // An entry of -1 means a click beside the entries or a key press with nothing highlighted; the
    // menu then stays open, as it does for a disabled entry.
    if (entry < 0 || !m_entries.at(entry).Action->isEnabled()) {
        return;
    }
    // Hidden first, so that the pop-up is out of the way if the action opens a window.
    hide();
    m_entries.at(entry).Action->trigger();
}

void TPopupMenu::MoveWithin(int step) {
    if (m_entries.isEmpty()) {
        return;
    }
    const int count = static_cast<int>(m_entries.size());
    // Adding count keeps the remainder from going negative: with 5 entries, up from 0 gives (0 - 1
    // + 5) % 5 = 4. Disabled entries are not skipped.
    if (m_current < 0) {
        m_current = step > 0 ? 0 : count - 1;
    } else {
        // Down and up go through the entries of a column, then on into the next one.
        m_current = (m_current + step + count) % count;
    }
    update();
}

void TPopupMenu::MoveAcross(int step) {
    if (m_current < 0) {
        MoveWithin(1);
        return;
    }
    const int column = m_entries.at(m_current).Column + step;
    const int y = m_entries.at(m_current).Rect.center().y();
    int best = -1;
    // Rows differ in height between columns, so the nearest centre is taken, not the same row
    // number. From a centre at 53, centres at 18, 48 and 78 lie 35, 5 and 25 away, and the second
    // wins. Past the outer columns nothing matches and the highlight stays.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).Column == column &&
            (best < 0 || std::abs(m_entries.at(i).Rect.center().y() - y) <
                             std::abs(m_entries.at(best).Rect.center().y() - y))) {
            best = i;
        }
    }
    if (best >= 0) {
        m_current = best;
        update();
    }
}

void TPopupMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        MoveWithin(-1);
        break;
    case Qt::Key_Down:
        MoveWithin(1);
        break;
    case Qt::Key_Left:
        MoveAcross(-1);
        break;
    case Qt::Key_Right:
        MoveAcross(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(m_current);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
