// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/emptylisthint.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace {

constexpr int Margin = 6;

} // namespace

EmptyListHint::EmptyListHint(QAbstractItemView& view, const QString& text)
    : QObject(&view), m_view(view), m_viewport(view.viewport()), m_text(text) {
    m_viewport->installEventFilter(this);
    if (QAbstractItemModel* model = view.model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyListHint::Follow);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyListHint::Follow);
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyListHint::Follow);
    }
    Follow();
}

bool EmptyListHint::IsShown() const {
    return m_view.model() == nullptr || m_view.model()->rowCount(m_view.rootIndex()) == 0;
}

void EmptyListHint::Follow() {
    m_view.setAccessibleDescription(IsShown() ? m_text : QString());
    m_viewport->update();
}

bool EmptyListHint::eventFilter(QObject* watched, QEvent* event) {
    // The view paints no rows on an empty list; the hint goes where they would be. (The view is not
    // asked anything for other events: the viewport has some to send while the view is destroyed.)
    if (event->type() == QEvent::Paint && watched == m_viewport && IsShown())
        Paint();
    return false;
}

void EmptyListHint::Paint() {
    QPainter painter(m_viewport);
    painter.setPen(m_view.palette().color(QPalette::PlaceholderText));
    painter.setFont(m_view.font());
    painter.drawText(m_viewport->rect().adjusted(Margin, Margin, -Margin, -Margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
