// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/weekgrid.h"

#include <QAction>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

#include "core/cp1252.h"
#include "exchange/guidetime.h"
#include "model/entryline.h"
#include "model/entrytime.h"
#include "support/civildate.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"

namespace {

constexpr std::int64_t DaySeconds = 86400;

} // namespace

std::int64_t WeekGridSource::WeekAround(int listRow) const {
    const EntryList& entries = m_session.Entries();
    std::optional<EntryTime> around;
    if (listRow >= 0 && listRow < entries.Count()) {
        around = EntryTimeOf(entries.LineView(listRow));
    }
    const QDate today = QDate::currentDate();
    return (around ? around->Day : DaysFromCivil(today.year(), today.month(), today.day())) - 3;
}

void WeekGridSource::Fill(std::int64_t firstDay, const UtcOffsetAt& offset) {
    const EntryList& entries = m_session.Entries();
    m_firstDay = firstDay;
    m_listRows.clear();
    m_spans.clear();
    m_names.clear();
    std::vector<int> rowOf;
    std::map<std::string, int> channels; // identifier to row, in the identifiers' order
    for (int row = 0; row < entries.Count(); ++row) {
        const std::string_view line = entries.LineView(row);
        const std::optional<EntryTime> time = EntryTimeOf(line);
        if (!time || time->Day < m_firstDay || time->Day >= m_firstDay + 7) {
            continue;
        }
        const std::int64_t midnight = time->Day * DaySeconds;
        const std::int64_t start = MomentOfLocal(midnight + time->Start * 60, offset);
        const std::int64_t stop = time->End ? MomentOfLocal(midnight + *time->End * 60, offset) : start;
        m_listRows.push_back(row);
        m_spans.push_back({start, stop});
        const std::string id(EntryChannelOf(ShortText(line)).View());
        channels.emplace(id, 0);
        rowOf.push_back(0);
    }
    // The rows in the identifiers' order, each named as the channel table names it.
    int next = 0;
    for (auto& [id, row] : channels) {
        row = next++;
        const ShortText name = ChannelDescrOf(LookupChannel(ShortText(id), m_session.Channels()));
        m_names.push_back(FromWindows1252(name.View().empty() ? ShortText(id) : name).trimmed());
    }
    for (std::size_t i = 0; i < m_listRows.size(); ++i) {
        const std::string id(EntryChannelOf(ShortText(entries.LineView(m_listRows[i]))).View());
        rowOf[i] = channels[id];
    }
    m_rows = ItemsByRow(m_spans, rowOf, static_cast<int>(m_names.size()));
}

QString WeekGridSource::Title(int item) const {
    return FromWindows1252(EntryTitleOf(m_session.Entries().Line(ListRow(item))));
}

GridItemLook WeekGridSource::LookOf(int item) const {
    GridItemLook look;
    const ShortText line = m_session.Entries().Line(ListRow(item));
    look.MarkSign = QLatin1Char(EntryMarkOf(line).View().empty() ? ' ' : EntryMarkOf(line).View().front());
    if (m_session.Overlaps().IsOverlapping(ListRow(item))) {
        look.ClashText = m_session.Overlaps().DialogText(line, ListRow(item));
    }
    return look;
}

TWeekGrid::TWeekGrid(ListSession& session, QAction* change, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_change(change), m_source(session) {
    setObjectName(QStringLiteral("ZORVweek"));
    setWindowTitle(QStringLiteral("Zorv: Week grid"));
    resize(900, 500);
    auto zone = std::make_shared<ZoneOffsets>(QTimeZone::systemTimeZone());
    m_offset = [zone](std::int64_t utc) { return zone->OffsetAt(utc); };
    LblWeek = new QLabel(this);
    Grid = new ProgrammeGrid(this);
    Grid->setAccessibleName(QStringLiteral("Entries of the week"));
    Grid->SetOffsets(m_offset);
    LblWeek->setBuddy(Grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblWeek);
    layout->addWidget(Grid, 1);
    connect(Grid, &ProgrammeGrid::Activated, this, &TWeekGrid::ChangeEntry);
    // The list changes (an edit, an undo, Change from here): the week again, once it is done.
    m_listChanged = new QTimer(this);
    m_listChanged->setSingleShot(true);
    m_listChanged->setInterval(0);
    connect(m_listChanged, &QTimer::timeout, this, &TWeekGrid::Refill);
    const QAbstractItemModel* list = &m_session.Model();
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(list, changed, m_listChanged, qOverload<>(&QTimer::start));
    }
    connect(list, &QAbstractItemModel::modelReset, m_listChanged, qOverload<>(&QTimer::start));
    connect(list, &QAbstractItemModel::dataChanged, m_listChanged, qOverload<>(&QTimer::start));
}

void TWeekGrid::ShowWeek() {
    m_source.Fill(m_source.WeekAround(m_session.Selection().currentIndex().row()), m_offset);
    ShowSource();
    const CivilDay first = CivilFromDays(m_source.FirstDay());
    const CivilDay last = CivilFromDays(m_source.FirstDay() + 6);
    LblWeek->setText(QStringLiteral("&Entries from %1-%2-%3 to %4-%5-%6:")
                         .arg(first.Year)
                         .arg(first.Month, 2, 10, QLatin1Char('0'))
                         .arg(first.Day, 2, 10, QLatin1Char('0'))
                         .arg(last.Year)
                         .arg(last.Month, 2, 10, QLatin1Char('0'))
                         .arg(last.Day, 2, 10, QLatin1Char('0')));
    show();
    raise();
    activateWindow();
    Grid->setFocus();
}

void TWeekGrid::Refill() {
    // The same week; the list's current row (the entry just changed) in hand.
    m_source.Fill(m_source.FirstDay(), m_offset);
    ShowSource();
}

void TWeekGrid::ShowSource() {
    Grid->SetSource(nullptr);
    Grid->SetSource(&m_source);
    const int current = m_session.Selection().currentIndex().row();
    for (int item = 0; item < m_source.ItemCount(); ++item) {
        if (m_source.ListRow(item) == current) {
            Grid->SetCurrentItem(item);
        }
    }
}

void TWeekGrid::ChangeEntry(int item) {
    if (item < 0 || m_change == nullptr) {
        return;
    }
    // Change works on the list's current row: the entry chosen here becomes it.
    m_session.SelectRow(m_source.ListRow(item));
    m_change->trigger();
}

void TWeekGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
