// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Says once a day, when the cached guides of the enabled sources end within two days, "The guide ends
// tomorrow at 06:00: Update guides", for the main window's status line.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class QTimer;
class SettingsFile;

// When the guides end within two days of now: the notice for it; else empty. until: the earliest end
// of the sources' cached guides, seconds since 1970 UTC.
QString GuideEndNotice(std::int64_t until, const QDateTime& now);

class GuideEndWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideEndWatch)
public:
    GuideEndWatch(const SettingsFile& settings, QObject* parent = nullptr);

    // Looks at the cached guides now and then from now on (each hour).
    void Start();
    // Looks at them once; the notice is sent at most once a day.
    void Check();

signals:
    void Notice(const QString& text);

private:
    const SettingsFile& m_settings;
    QTimer* m_timer;
    QDate m_said; // the day the notice was last sent
};
