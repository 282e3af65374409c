// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fieldwidth.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QObject>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// The line edit keeps this much room on either side of its text inside the margins.
constexpr int LineEditInnerMargin = 2;

QStyleOptionFrame FrameOption(const QLineEdit& field, int width) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = QRect(0, 0, width, field.sizeHint().height());
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// The width the line edit lays its text out in, for a field of the given width.
int TextRoomAt(const QLineEdit& field, int width) {
    const QStyleOptionFrame option = FrameOption(field, width);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins text = field.textMargins();
    return contents.width() - text.left() - text.right() - 2 * LineEditInnerMargin;
}

class WidthKeeper final : public QObject {
    Q_DISABLE_COPY_MOVE(WidthKeeper)
public:
    WidthKeeper(QLineEdit& field, int chars) : QObject(&field), m_field(field), m_chars(chars) {}

    void Apply() { m_field.setFixedWidth(WidthForChars(m_field, m_chars)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both arrive once the new style has polished the field or the new font is in place.
        if (watched == &m_field &&
            (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange))
            Apply();
        return false;
    }

private:
    QLineEdit& m_field;
    int m_chars;
};

} // namespace

int WidthForChars(const QLineEdit& field, int chars) {
    // A style sets its text margins when it polishes the field.
    field.ensurePolished();
    const QFontMetrics metrics(field.font());
    // What the line edit needs so as not to scroll (the text, the caret after it and the right bearing),
    // with a character to spare, as the fields have always had.
    const int needed =
        metrics.horizontalAdvance(QString(chars + 1, u'W')) + 1 + std::max(0, -metrics.minRightBearing());
    // The frame and margins are the same whatever the width; measure them once at a width that holds them.
    const int probe = 200 + needed;
    return needed + probe - TextRoomAt(field, probe);
}

void FitWidthToChars(QLineEdit& field, int chars) {
    auto* keeper = new WidthKeeper(field, chars);
    field.installEventFilter(keeper);
    keeper->Apply();
}
