// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/overlapwatch.h"

#include <QAbstractItemModel>

#include "core/cp1252.h"
#include "model/entryline.h"

using namespace Qt::Literals::StringLiterals;

OverlapWatch::OverlapWatch(const EntryList& entries, const QAbstractItemModel& model, QObject* parent)
    : QObject(parent), m_entries(entries) {
    m_overlaps.Rebuild(m_entries);
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (first == last) {
            m_overlaps.Inserted(m_entries, first);
        } else {
            m_overlaps.Rebuild(m_entries);
        }
        emit Changed();
    });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Only a single row is followed line by line; more rows are looked at afresh after.
                m_removing.clear();
                if (first == last) {
                    m_removing.emplace_back(m_entries.LineView(first));
                }
            });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first == last && m_removing.size() == 1) {
            m_overlaps.Removed(m_entries, first, m_removing.front());
        } else {
            m_overlaps.Rebuild(m_entries);
        }
        m_removing.clear();
        emit Changed();
    });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        m_overlaps.Rebuild(m_entries);
        emit Changed();
    });
}

void OverlapWatch::SetRecorders(int recorders) {
    m_overlaps.SetRecorders(recorders, m_entries);
    emit Changed();
}

QString OverlapWatch::EntryText(int row, ShortText besideLine) const {
    const ShortText line = m_entries.Line(row);
    QString text;
    if (!(EntryDateOf(line) == EntryDateOf(besideLine))) {
        text = FromWindows1252(EntryDateOf(line)) + u' ';
    }
    text += FromWindows1252(EntryTimeFromOf(line)) + u'-' + FromWindows1252(EntryTimeToOf(line));
    for (const ShortText& part : {TrimRight(EntryChannelOf(line)), TrimRight(EntryTitleOf(line))}) {
        if (!IsEmptyText(part)) {
            text += u' ' + FromWindows1252(part);
        }
    }
    return text;
}

QString OverlapWatch::Description(int row) const {
    const std::vector<int> partners = m_overlaps.PartnersOf(m_entries, row);
    if (partners.empty()) {
        return {};
    }
    const ShortText line = m_entries.Line(row);
    QStringList texts;
    for (const int partner : partners) {
        texts.append(EntryText(partner, line));
    }
    return u"overlaps "_s + texts.join(u"; "_s);
}

QString OverlapWatch::DialogText(ShortText line, int exclude) const {
    const std::vector<int> partners = m_overlaps.PartnersOfLine(m_entries, line.View(), exclude);
    if (partners.empty()) {
        return {};
    }
    QString text = u"Overlaps with "_s + EntryText(partners.front(), line);
    if (partners.size() > 1) {
        text += u" and %1 more"_s.arg(partners.size() - 1);
    }
    return text;
}

QString OverlapWatch::StatusText() const {
    const int count = m_overlaps.Count();
    if (count == 0) {
        return {};
    }
    return count == 1 ? u"1 recording overlaps"_s : u"%1 recordings overlap"_s.arg(count);
}

QColor OverlapColor(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(0xFF, 0x8A, 0x80)
                                                           : QColor(0xB0, 0x00, 0x00);
}
