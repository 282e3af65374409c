// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/updatecommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "batch/importcommand.h"
#include "core/settingsfile.h"
#include "exchange/guideupdate.h"

namespace {

// The sources given on the command line; a file named relative to the folder the command runs in.
bool GivenSources(const QStringList& given, std::vector<GuideSource>& sources) {
    for (const QString& text : given) {
        GuideSource source;
        source.Location = text.toStdString();
        if (KindOfGuideSource(source.Location) == GuideSourceKind::File) {
            source.Location = QFileInfo(text).absoluteFilePath().toStdString();
        }
        const std::string problem = GuideSourceProblem(source.Location);
        if (!problem.empty()) {
            std::fprintf(stderr, "zorv: %s\n", problem.c_str());
            return false;
        }
        sources.push_back(std::move(source));
    }
    return true;
}

} // namespace

int RunUpdateGuides(const QString& dataFileName, const QStringList& given) {
    std::vector<GuideSource> sources;
    try {
        const SettingsFile settings = SettingsFile::ForProgram(
            QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
        for (GuideSource& source : settings.ReadGuideSources()) {
            if (source.Enabled) {
                sources.push_back(std::move(source));
            }
        }
        if (!GivenSources(given, sources)) {
            return 2;
        }
        if (sources.empty()) {
            std::fputs("zorv: no guide sources: add them in Options > Guide sources..., or give --source\n",
                       stderr);
            return 1;
        }
        GuideUpdate update;
        // Each guide fetched anew is read once, for its counts and for the rules together.
        FetchedGuideReading reading(dataFileName);
        if (reading.Usable()) {
            update.SetReading([&reading](const std::string& path) { return reading.Read(path); });
        }
        QEventLoop loop;
        QObject::connect(&update, &GuideUpdate::SourceFinished, &update, [&update, &reading](int index) {
            const GuideFetchOutcome& outcome = update.Outcomes().at(static_cast<std::size_t>(index));
            if (outcome.Fetched) {
                reading.Keep(outcome.CachePath);
            } else {
                reading.Drop();
            }
            std::printf("%s\n", outcome.Line.toUtf8().constData());
            std::fflush(stdout);
        });
        QObject::connect(&update, &GuideUpdate::Finished, &loop, &QEventLoop::quit);
        update.Start(sources);
        if (update.IsRunning()) {
            loop.exec();
        }
        std::vector<std::string> guides;
        for (const GuideFetchOutcome& outcome : update.Outcomes()) {
            if (outcome.HasGuide) {
                guides.push_back(outcome.CachePath);
            }
        }
        const int applied = RunImportByRules(guides, dataFileName, &reading);
        return applied != 0 || !update.AllFetched() ? 1 : 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorv: %s\n", failure.what());
        return 1;
    }
}
