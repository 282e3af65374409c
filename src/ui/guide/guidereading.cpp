// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidereading.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

#include "exchange/guideimport.h"
#include "exchange/guidetime.h"
#include "ui/guide/backgroundwork.h"

GuideReading::GuideReading(QObject* parent) : QObject(parent), m_work(new BackgroundWork(this)) {
    connect(m_work, &BackgroundWork::Finished, this, &GuideReading::WorkFinished);
}

GuideReading::~GuideReading() {
    Stop();
}

void GuideReading::Start(const QString& path) {
    Stop();
    // The worker thread reads into it; the window takes it over when the thread has ended.
    auto outcome = std::make_shared<GuideReadOutcome>();
    outcome->Path = QFile::encodeName(path).toStdString();
    m_reading = outcome;
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    m_work->Start([outcome, options](BackgroundWork::Control& control) mutable {
        options.Progress = [&control](std::uint64_t done, std::uint64_t total) {
            control.Permille =
                total > 0 ? static_cast<int>(std::min<std::uint64_t>(done * 1000 / total, 1000)) : 0;
            return !control.Cancel;
        };
        try {
            if (!ReadGuideFile(outcome->Path, options, outcome->Result)) {
                outcome->Cancelled = true;
                return;
            }
            outcome->Days.reserve(outcome->Result.Programmes.size());
            outcome->Titles.reserve(outcome->Result.Programmes.size());
            for (const GuideProgramme& programme : outcome->Result.Programmes) {
                outcome->Days.push_back(
                    programme.HasStart ? static_cast<std::int32_t>(LocalJulianDay(programme.Start)) : 0);
                outcome->Titles.push_back(CleanGuideText(programme.Title));
            }
        } catch (const std::exception& failure) {
            outcome->Error = QString::fromUtf8(failure.what());
        }
    });
}

bool GuideReading::IsRunning() const {
    return m_work->IsRunning();
}

int GuideReading::Permille() const {
    return m_work->Permille();
}

void GuideReading::Cancel() {
    m_work->Cancel();
}

void GuideReading::Stop() {
    m_work->Stop();
    m_reading.reset();
}

void GuideReading::WorkFinished() {
    m_done = std::move(m_reading);
    emit Finished();
}
