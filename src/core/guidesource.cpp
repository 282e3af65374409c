// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/guidesource.h"

#include <QString>
#include <QUrl>
#include <algorithm>

namespace {

constexpr std::string_view GrabberPrefix = "tv_grab_";
constexpr int GrabberTimeLimit = 30 * 60;
constexpr int DownloadTimeLimit = 5 * 60;

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The name is what is run: letters, digits and "_" only, so that it can never be a path or an option.
bool IsGrabberName(std::string_view name) {
    return name.size() > GrabberPrefix.size() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

bool IsThisComputer(const QString& host) {
    return host == QStringLiteral("localhost") || host.startsWith(QStringLiteral("127.")) ||
           host == QStringLiteral("::1");
}

} // namespace

GuideSourceKind KindOfGuideSource(std::string_view location) {
    if (StartsWith(location, GrabberPrefix)) {
        return GuideSourceKind::Grabber;
    }
    if (StartsWith(location, "http://") || StartsWith(location, "https://")) {
        return GuideSourceKind::Url;
    }
    return GuideSourceKind::File;
}

int GuideSourceTimeLimit(const GuideSource& source) {
    if (source.TimeLimit > 0) {
        return source.TimeLimit;
    }
    return KindOfGuideSource(source.Location) == GuideSourceKind::Grabber ? GrabberTimeLimit
                                                                          : DownloadTimeLimit;
}

std::string GuideSourceName(std::string_view location) {
    if (KindOfGuideSource(location) != GuideSourceKind::Url) {
        return std::string(location);
    }
    const QUrl url(QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size())));
    return url.adjusted(QUrl::RemoveUserInfo).toString().toStdString();
}

std::string GuideSourceProblem(std::string_view location) {
    const std::string text(location);
    switch (KindOfGuideSource(location)) {
    case GuideSourceKind::Grabber:
        if (!IsGrabberName(location)) {
            return "'" + text + "' is not the name of an XMLTV grabber (tv_grab_ and letters, digits or _).";
        }
        return {};
    case GuideSourceKind::Url: {
        const QUrl url(QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size())),
                       QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty()) {
            return "'" + text + "' is not a valid address.";
        }
        if (!url.password().isEmpty()) {
            return "A guide address with a password is not kept: the password would stand in the settings "
                   "file "
                   "in the clear. Give the address with the user name alone; Options > Guide sources... "
                   "keeps "
                   "its password in the Secret Service.";
        }
        if (!url.userName().isEmpty() && url.scheme() == QStringLiteral("http") &&
            !IsThisComputer(url.host())) {
            return "A guide address with a user name must be https: over http the password would cross the "
                   "network in the clear.";
        }
        const std::string path = url.path().toLower().toStdString();
        if (!EndsWith(path, ".xml") && !EndsWith(path, ".xml.gz")) {
            return "'" + text + "' does not name an .xml or .xml.gz file.";
        }
        return {};
    }
    case GuideSourceKind::File:
        if (!StartsWith(location, "/")) {
            return "'" + text + "' is neither a grabber, an http or https address, nor an absolute path.";
        }
        return {};
    }
    return {};
}
