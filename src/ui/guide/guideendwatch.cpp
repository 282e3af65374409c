// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guideendwatch.h"

#include <QLocale>
#include <QTimer>
#include <algorithm>

#include "core/settingsfile.h"
#include "exchange/guidecache.h"
#include "support/failure.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int CheckEveryMs = 60 * 60 * 1000;
constexpr qint64 NoticeDays = 2;

} // namespace

QString GuideEndNotice(std::int64_t until, const QDateTime& now) {
    if (until <= 0) {
        return {};
    }
    const QDateTime end = QDateTime::fromSecsSinceEpoch(until).toLocalTime();
    if (now.secsTo(end) > NoticeDays * 86400) {
        return {};
    }
    const qint64 days = now.toLocalTime().date().daysTo(end.date());
    const QString time = end.toString(u"HH:mm"_s);
    QString when;
    if (end <= now) {
        when = u"ended "_s +
               (days == 0    ? u"today"_s
                : days == -1 ? u"yesterday"_s
                             : QLocale::c().toString(end.date(), u"ddd d MMM"_s)) +
               u" at "_s + time;
    } else {
        when = u"ends "_s +
               (days == 0   ? u"today"_s
                : days == 1 ? u"tomorrow"_s
                            : u"on "_s + QLocale::c().dayName(end.date().dayOfWeek())) +
               u" at "_s + time;
    }
    return u"The guide "_s + when + u": Update guides"_s;
}

GuideEndWatch::GuideEndWatch(const SettingsFile& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_timer(new QTimer(this)) {
    m_timer->setInterval(CheckEveryMs);
    connect(m_timer, &QTimer::timeout, this, &GuideEndWatch::Check);
}

void GuideEndWatch::Start() {
    m_timer->start();
    Check();
}

void GuideEndWatch::Check() {
    const QDateTime now = QDateTime::currentDateTime();
    if (m_said == now.date()) {
        return;
    }
    // The guide as Update guides shows it ends where the first of the sources' guides ends.
    std::int64_t until = 0;
    try {
        for (const GuideSource& source : m_settings.ReadGuideSources()) {
            if (!source.Enabled) {
                continue;
            }
            const GuideCacheState state = ReadGuideCacheState(GuideCacheFilesOf(source.Location));
            if (state.Present && state.Counts.Until > 0) {
                until = until == 0 ? state.Counts.Until : std::min(until, state.Counts.Until);
            }
        }
    } catch (const Failure&) {
        return; // no cache folder: no guide to end
    }
    if (const QString notice = GuideEndNotice(until, now); !notice.isEmpty()) {
        m_said = now.date();
        emit Notice(notice);
    }
}
