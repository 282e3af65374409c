// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/entrylistmodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <algorithm>

#include "core/cp1252.h"
#include "model/entryline.h"
#include "platform/readablecolor.h"
#include "ui/session/nowwatch.h"
#include "ui/session/overlapwatch.h"

namespace {
// The duration column that the display line inserts.
constexpr int DurationColumnWidth = 4;
// More runs than this and the views start afresh rather than hear of each run.
constexpr std::size_t RunsToTell = 16;

// The record mark a screen reader would read as a lone "+" or "-", in words.
QString RecordMarkWords(ShortText line) {
    switch (static_cast<char>(EntryMarkOf(line).At(1))) {
    case '+':
        return QStringLiteral("record");
    case '-':
        return QStringLiteral("do not record");
    case '?':
        return QStringLiteral("undecided");
    default:
        return {};
    }
}

} // namespace

EntryListModel::EntryListModel(EntryList& entries, QObject* parent)
    : QAbstractListModel(parent), m_entries(entries) {
    MeasureAll();
}

QModelIndex EntryListModel::index(int row, int column, const QModelIndex& parent) const {
    return row >= 0 && row < m_entries.Count() && column == 0 && !parent.isValid() ? createIndex(row, 0)
                                                                                   : QModelIndex();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_entries.Count();
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::AccessibleDescriptionRole && index.isValid()) {
        QStringList parts;
        for (const QString& part :
             {index.row() < m_entries.Count() ? RecordMarkWords(m_entries.Line(index.row())) : QString(),
              m_now != nullptr ? m_now->Description(index.row()) : QString(),
              m_overlaps != nullptr ? m_overlaps->Description(index.row()) : QString()}) {
            if (!part.isEmpty()) {
                parts << part;
            }
        }
        return parts.join(QStringLiteral("; "));
    }
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_entries.Count()) {
        return {};
    }
    return FromWindows1252(DisplayLine(index.row()));
}

bool EntryListModel::IsOverlapping(int row) const {
    return m_overlaps != nullptr && m_overlaps->IsOverlapping(row);
}

bool EntryListModel::IsOnAir(int row) const {
    return m_now != nullptr && m_now->IsOnAir(row);
}

int EntryListModel::DisplayMarkColumn() const {
    constexpr int MarkColumn = EntryColumns::Offset(EntryColumns::Mark);
    return MarkColumn + (m_showDuration ? DurationColumnWidth : 0);
}

ShortText EntryListModel::DisplayLine(int row) const {
    return MakeDisplayLine(m_entries.Line(row), m_showDuration);
}

int EntryListModel::AddLine(ShortText line) {
    // The list finds the sorted place itself; the views hear of the row once it is there. Nothing
    // runs in between, so they never see the list in a state they were not told of.
    const int row = m_entries.Add(line);
    if (row < 0) {
        return row;
    }
    beginInsertRows(QModelIndex(), row, row);
    endInsertRows();
    m_longestLine = std::max<int>(m_longestLine, line.Length());
    return row;
}

void EntryListModel::RemoveLine(int row) {
    const bool wasLongest = m_entries.LineView(row).size() == static_cast<std::size_t>(m_longestLine);
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.RemoveAt(row);
    endRemoveRows();
    if (wasLongest) {
        MeasureAll();
    }
}

void EntryListModel::RemoveRuns(std::span<const RowRun> runs) {
    if (runs.size() > RunsToTell) {
        ChangeAll([&] { m_entries.RemoveRuns(runs); });
        return;
    }
    // From the last run up, so that the rows of the runs before stay where they are.
    for (std::size_t k = runs.size(); k-- > 0;) {
        beginRemoveRows(QModelIndex(), runs[k].First, runs[k].First + runs[k].Count - 1);
        m_entries.RemoveRuns(runs.subspan(k, 1));
        endRemoveRows();
    }
    MeasureAll();
}

void EntryListModel::InsertAtRows(std::span<const int> rows, std::span<const std::string_view> lines) {
    std::vector<RowRun> runs;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!runs.empty() && runs.back().First + runs.back().Count == rows[k]) {
            ++runs.back().Count;
        } else {
            runs.push_back({rows[k], 1});
        }
    }
    if (runs.size() > RunsToTell) {
        ChangeAll([&] { m_entries.InsertAtRows(rows, lines); });
        return;
    }
    // From the first run down: each run's rows are then already the rows it is to have.
    std::size_t done = 0;
    for (const RowRun& run : runs) {
        const auto count = static_cast<std::size_t>(run.Count);
        beginInsertRows(QModelIndex(), run.First, run.First + run.Count - 1);
        m_entries.InsertAtRows(rows.subspan(done, count), lines.subspan(done, count));
        endInsertRows();
        done += count;
    }
    MeasureAll();
}

EntryList EntryListModel::TakeRuns(std::span<const RowRun> runs) {
    EntryList taken;
    if (runs.size() == 1) {
        beginRemoveRows(QModelIndex(), runs.front().First, runs.front().First + runs.front().Count - 1);
        taken = m_entries.TakeRuns(runs);
        endRemoveRows();
        MeasureAll();
    } else if (runs.size() > RunsToTell) {
        ChangeAll([&] { taken = m_entries.TakeRuns(runs); });
    } else {
        // The lines are copied first, then the views hear of each run as it goes.
        std::vector<std::string_view> lines;
        for (const RowRun& run : runs) {
            m_entries.ForEachLine(run.First, run.Count,
                                  [&lines](std::string_view line) { lines.push_back(line); });
        }
        std::vector<int> rows(lines.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            rows[k] = static_cast<int>(k);
        }
        taken.InsertAtRows(rows, lines);
        RemoveRuns(runs);
    }
    return taken;
}

void EntryListModel::PutBack(std::span<const int> rows, EntryList taken) {
    if (!rows.empty() && rows.back() - rows.front() + 1 == static_cast<int>(rows.size())) {
        beginInsertRows(QModelIndex(), rows.front(), rows.back());
        m_entries.PutBack(rows, std::move(taken));
        endInsertRows();
        MeasureAll();
        return;
    }
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(taken.Count()));
    taken.ForEachLine(0, taken.Count(), [&lines](std::string_view line) { lines.push_back(line); });
    InsertAtRows(rows, lines);
}

void EntryListModel::ChangeAll(const std::function<void()>& change) {
    beginResetModel();
    try {
        change();
    } catch (...) {
        MeasureAll();
        endResetModel();
        throw;
    }
    MeasureAll();
    endResetModel();
}

int EntryListModel::LongestDisplayLength() const {
    const int extra = m_showDuration && m_longestLine > 0 ? DurationColumnWidth : 0;
    return std::min(m_longestLine + extra, static_cast<int>(ShortText::Capacity));
}

void EntryListModel::MeasureAll() {
    m_longestLine = static_cast<int>(m_entries.LongestLineLength());
}

EntryRowDelegate::EntryRowDelegate(const EntryListModel& model, const TListFont& font, const int& rowHeight,
                                   QObject* parent)
    : QAbstractItemDelegate(parent), m_model(model), m_font(font), m_rowHeight(rowHeight) {}

void EntryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->save();
    painter->fillRect(option.rect,
                      option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setFont(m_font.Font);
    painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                             : ReadableTextColor(m_font.Color, option.palette.color(group, QPalette::Base),
                                                 option.palette.color(group, QPalette::Text)));
    const QFontMetrics metrics(m_font.Font);
    painter->drawText(QPoint(option.rect.left(), option.rect.top() + metrics.ascent()),
                      index.data(Qt::DisplayRole).toString());
    PaintOverlap(*painter, option, index);
    PaintOnAir(*painter, option, index);
    painter->restore();
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// A clashing row: its mark and title again, bold and in the clash colour (the highlight text colour
// on the selected row), over the plain ones.
void EntryRowDelegate::PaintOverlap(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (!m_model.IsOverlapping(index.row())) {
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const int column = m_model.DisplayMarkColumn();
    const QFontMetrics metrics(m_font.Font);
    const int left = option.rect.left() + metrics.horizontalAdvance(text.left(column));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(QRect(left, option.rect.top(), option.rect.right() - left + 1, option.rect.height()),
                     option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    QFont bold = m_font.Font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                            : OverlapColor(option.palette));
    painter.drawText(QPoint(left, option.rect.top() + metrics.ascent()), text.mid(column));
}

// A row on air now: a bar under the whole line in the on-air colour (the highlight text colour on the
// selected row), apart from the clash colour and the selection, so that both marks can stand together.
void EntryRowDelegate::PaintOnAir(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (!m_model.IsOnAir(index.row())) {
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const int thickness = std::max(2, option.rect.height() / 8);
    painter.fillRect(
        QRect(option.rect.left(), option.rect.bottom() - thickness + 1, option.rect.width(), thickness),
        selected ? option.palette.color(group, QPalette::HighlightedText) : OnAirColor(option.palette));
}

QSize EntryRowDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const {
    // Every row is as wide as the longest one, so the list scrolls sideways to it without measuring
    // each row: the list font is fixed-pitch.
    const QFontMetrics metrics(m_font.Font);
    return {m_model.LongestDisplayLength() * metrics.horizontalAdvance(QLatin1Char('M')), m_rowHeight};
}
