// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidereading.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

#include "exchange/guideimport.h"
#include "exchange/guidemerge.h"
#include "exchange/guidetime.h"
#include "ui/guide/backgroundwork.h"

GuideReading::GuideReading(QObject* parent) : QObject(parent), m_work(new BackgroundWork(this)) {
    connect(m_work, &BackgroundWork::Finished, this, &GuideReading::WorkFinished);
}

GuideReading::~GuideReading() {
    Stop();
}

void GuideReading::Start(const QString& path) {
    auto outcome = std::make_shared<GuideReadOutcome>();
    outcome->Path = QFile::encodeName(path).toStdString();
    std::vector<std::string> paths{outcome->Path};
    StartReading(std::move(paths), std::move(outcome));
}

void GuideReading::Start(const std::vector<std::string>& paths) {
    StartReading(paths, std::make_shared<GuideReadOutcome>());
}

void GuideReading::StartReading(std::vector<std::string> paths, std::shared_ptr<GuideReadOutcome> outcome) {
    Stop();
    // The worker thread reads into it; the window takes it over when the thread has ended.
    m_reading = outcome;
    GuideReadOptions options;
    options.Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    m_work->Start([outcome, options, paths = std::move(paths)](BackgroundWork::Control& control) mutable {
        const bool several = outcome->Path.empty();
        try {
            CombinedGuide combined;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                options.Progress = [&control, i, count = paths.size()](std::uint64_t done,
                                                                       std::uint64_t total) {
                    const std::uint64_t part =
                        total > 0 ? std::min<std::uint64_t>(done * 1000 / total, 1000) : 0;
                    control.Permille = static_cast<int>((i * 1000 + part) / count);
                    return !control.Cancel;
                };
                GuideEnds ends;
                if (several) {
                    options.Keep = [&ends](const Guide& read, const GuideProgramme& programme) {
                        ends.Take(read, programme);
                        return true;
                    };
                }
                Guide guide;
                if (!ReadGuideFile(paths[i], options, several ? guide : outcome->Result)) {
                    outcome->Cancelled = true;
                    return;
                }
                if (several) {
                    AddGuide(combined, std::move(guide), ends);
                }
            }
            if (several) {
                outcome->Coverage = GuideCoverageLine(CoverageOf(combined));
                outcome->Result = std::move(combined.Whole);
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
