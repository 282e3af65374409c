// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guidereading.h"

#include <QFile>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "exchange/guideimport.h"
#include "exchange/guidetime.h"

// What the worker thread reads into; the window takes it over when the thread has ended.
struct GuideReading::Work {
    std::string Language;
    std::atomic<bool> Cancel{false};
    std::atomic<int> Permille{0};
    std::shared_ptr<GuideReadOutcome> Outcome = std::make_shared<GuideReadOutcome>();
};

GuideReading::GuideReading(QObject* parent) : QObject(parent) {}

GuideReading::~GuideReading() {
    Stop();
}

void GuideReading::Start(const QString& path) {
    Stop();
    auto reading = std::make_shared<Work>();
    reading->Outcome->Path = QFile::encodeName(path).toStdString();
    reading->Language = QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
    m_work = reading;
    m_thread = QThread::create([reading] {
        GuideReadOptions options;
        options.Language = reading->Language;
        options.Progress = [&reading](std::uint64_t done, std::uint64_t total) {
            reading->Permille =
                total > 0 ? static_cast<int>(std::min<std::uint64_t>(done * 1000 / total, 1000)) : 0;
            return !reading->Cancel;
        };
        GuideReadOutcome& outcome = *reading->Outcome;
        try {
            if (!ReadGuideFile(outcome.Path, options, outcome.Result)) {
                outcome.Cancelled = true;
                return;
            }
            outcome.Days.reserve(outcome.Result.Programmes.size());
            outcome.Titles.reserve(outcome.Result.Programmes.size());
            for (const GuideProgramme& programme : outcome.Result.Programmes) {
                outcome.Days.push_back(
                    programme.HasStart ? static_cast<std::int32_t>(LocalJulianDay(programme.Start)) : 0);
                outcome.Titles.push_back(CleanGuideText(programme.Title));
            }
        } catch (const std::exception& failure) {
            outcome.Error = QString::fromUtf8(failure.what());
        }
    });
    connect(m_thread, &QThread::finished, this, &GuideReading::ThreadFinished);
    m_thread->start();
}

int GuideReading::Permille() const {
    return m_work ? m_work->Permille.load() : 0;
}

void GuideReading::Cancel() {
    if (m_work) {
        m_work->Cancel = true;
    }
}

void GuideReading::Stop() {
    if (m_thread == nullptr) {
        return;
    }
    m_work->Cancel = true;
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_work.reset();
}

void GuideReading::ThreadFinished() {
    if (m_thread == nullptr || sender() != m_thread) {
        return;
    }
    m_thread->deleteLater();
    m_thread = nullptr;
    m_done = std::move(m_work->Outcome);
    m_work.reset();
    emit Finished();
}
