// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidecache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>

#include "core/profilefile.h"
#include "model/safefile.h"
#include "support/failure.h"

namespace {

constexpr std::string_view StateSection = "Guide";

std::int64_t ToNumber(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::string GuideCachePath() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    return QFile::encodeName(cache + QStringLiteral("/zorv/guides")).toStdString();
}

std::string GuideCacheFolder() {
    const std::string folder = GuideCachePath();
    if (!QDir().mkpath(QFile::decodeName(folder.c_str()))) {
        throw Failure("Cannot make the guide cache folder " + folder);
    }
    return folder;
}

GuideCacheFiles GuideCacheFilesOf(std::string_view location) {
    std::string name(location.substr(location.find_last_of('/') + 1));
    std::replace_if(
        name.begin(), name.end(),
        [](char c) {
            return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.');
        },
        '_');
    name = name.substr(0, 64);
    // A grabber's name is unique already; addresses and files ending in "guide.xml" are many.
    if (location.substr(0, 8) != "tv_grab_" || name != location) {
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray(location.data(), static_cast<qsizetype>(location.size())), QCryptographicHash::Sha256);
        name += "-" + hash.toHex().left(8).toStdString();
    }
    const std::string stem = GuideCacheFolder() + "/" + name;
    return {stem + ".xml", stem + ".state", stem + ".log"};
}

GuideCacheState ReadGuideCacheState(const GuideCacheFiles& files) {
    GuideCacheState state;
    const auto value = [&files](std::string_view key) {
        return ReadProfileString(files.State, StateSection, key, "");
    };
    state.Present = ::access(files.Guide.c_str(), R_OK) == 0 && value("Channels") != "";
    state.Counts.Channels = static_cast<int>(ToNumber(value("Channels")));
    state.Counts.Programmes = ToNumber(value("Programmes"));
    state.Counts.Until = ToNumber(value("Until"));
    state.FetchedAt = ToNumber(value("Fetched"));
    state.ETag = value("ETag");
    state.LastModified = value("LastModified");
    return state;
}

bool WriteGuideCacheState(const GuideCacheFiles& files, const GuideCacheState& state) {
    const std::array<ProfileEntry, 6> keys = {{
        {"Channels", std::to_string(state.Counts.Channels)},
        {"Programmes", std::to_string(state.Counts.Programmes)},
        {"Until", std::to_string(state.Counts.Until)},
        {"Fetched", std::to_string(state.FetchedAt)},
        {"ETag", state.ETag},
        {"LastModified", state.LastModified},
    }};
    return WriteProfileStrings(files.State, StateSection, keys);
}

void GuideCounts::Take(const GuideProgramme& programme) {
    ++Programmes;
    Until = std::max(Until, programme.HasStop ? programme.Stop : programme.Start);
}

GuideCounts CountGuideFile(const std::string& path) {
    GuideCounts counts;
    GuideReadOptions options;
    options.KeepDescriptions = false;
    options.Keep = [&counts](const Guide&, const GuideProgramme& programme) {
        counts.Take(programme);
        return false;
    };
    Guide guide;
    ReadGuideFile(path, options, guide);
    counts.Channels = static_cast<int>(guide.Channels.size());
    return counts;
}

void ReplaceCachedGuide(const std::string& temporary, const std::string& path) {
    // The grabber's or the download's file is written beside the guide: renamed by the one writer's
    // rules, its bytes are not written a second time.
    if (RenameIntoPlace(temporary, path)) {
        return;
    }
    // Where a link leads the guide to another folder, copied through the one writer.
    QFile fetched(QFile::decodeName(QByteArray::fromStdString(temporary)));
    if (!fetched.open(QIODevice::ReadOnly)) {
        throw Failure("Cannot open " + temporary + ": " + fetched.errorString().toStdString());
    }
    SafeFile guide(path);
    std::array<char, 1 << 16> block;
    for (qint64 read; (read = fetched.read(block.data(), block.size())) > 0;) {
        guide.Write(std::string_view(block.data(), static_cast<std::size_t>(read)));
    }
    if (fetched.error() != QFileDevice::NoError) {
        throw Failure("Cannot read " + temporary + ": " + fetched.errorString().toStdString());
    }
    guide.Commit();
    fetched.remove();
}
