// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/statusline.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <algorithm>

#include "platform/statusaccessible.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"

const char* const StatusTexts[StatusTextCount] = {
    "", "", "Searching...", "Reading...", "Saving...", "Printing...", "Print Setup..."};

namespace {

constexpr int StatusBarHeight = 21;
constexpr int StatusStateWidth = 86;

} // namespace

StatusLine::StatusLine(const ListSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_state(new QLabel(this)), m_file(new QLabel(this)) {
    setFixedHeight(StatusBarHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QLabel* panel : {m_state, m_file}) {
        panel->setTextFormat(Qt::PlainText); // file names and entry texts as they stand, never markup
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(palette);
    }
    m_state->setFixedWidth(StatusStateWidth);
    layout->addWidget(m_state);
    layout->addWidget(m_file, 1);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { Set(m_index); });
    for (auto signal : {&ListSession::SelectionChanged, &ListSession::Changed}) {
        connect(&session, signal, this, [this] { ShowSelected(m_session.SelectedCount()); });
    }
    connect(&session.Overlaps(), &OverlapWatch::Changed, this, &StatusLine::ShowOverlaps);
    MakeAccessibleStatus(*this, QStringLiteral("Status"));
}

std::int8_t StatusLine::Set(std::int8_t index) {
    m_noticeTimer.stop();
    m_state->setFixedWidth(StatusStateWidth);
    m_state->setText(QString::fromLatin1(StatusTexts[index]));
    const std::int8_t old = m_index;
    m_index = index;
    ShowOverlaps();
    // The path as it is: on Linux an upper-cased path names another file.
    const ShortText dataFile = m_session.DataFile();
    m_file->setText(QFile::decodeName(QByteArray(dataFile.Data(), dataFile.Length())));
    repaint();
    return old;
}

void StatusLine::ShowOverlaps() {
    if (StatusTexts[m_index][0] != '\0') {
        return;
    }
    QStringList parts;
    if (m_selected > 1) {
        parts << QStringLiteral("%1 selected").arg(m_selected);
    }
    if (const QString overlaps = m_session.Overlaps().StatusText(); !overlaps.isEmpty()) {
        parts << overlaps;
    }
    ShowWideStateText(parts.join(QStringLiteral("; ")));
}

void StatusLine::ShowSelected(int count) {
    if (count != m_selected) {
        m_selected = count;
        ShowOverlaps();
    }
}

void StatusLine::ShowWideStateText(const QString& text) {
    const int needed = text.isEmpty() ? 0 : m_state->fontMetrics().horizontalAdvance(text) + 12;
    m_state->setFixedWidth(std::max(StatusStateWidth, needed));
    m_state->setText(text);
}

void StatusLine::ShowNotice(const QString& text, int milliseconds) {
    m_file->setText(text);
    m_noticeTimer.start(milliseconds);
}
