// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/emptylisthint.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace {

constexpr int Margin = 6;

} // namespace

EmptyListHint::EmptyListHint(QAbstractItemView& view, const QString& text)
    : QObject(&view), m_view(view), m_text(text) {
    view.viewport()->installEventFilter(this);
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
    m_view.viewport()->update();
}

bool EmptyListHint::eventFilter(QObject* watched, QEvent* event) {
    // The view paints no rows on an empty list; the hint goes where they would be.
    if (watched == m_view.viewport() && event->type() == QEvent::Paint && IsShown())
        Paint();
    return false;
}

void EmptyListHint::Paint() {
    QWidget* viewport = m_view.viewport();
    QPainter painter(viewport);
    painter.setPen(m_view.palette().color(QPalette::PlaceholderText));
    painter.setFont(m_view.font());
    painter.drawText(viewport->rect().adjusted(Margin, Margin, -Margin, -Margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
