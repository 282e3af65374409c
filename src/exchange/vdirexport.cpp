// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/vdirexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/safefile.h"
#include "support/failure.h"

std::string VdirFileTag(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec) + ';' +
           std::to_string(status.st_size);
}

VdirFolder::VdirFolder(std::string folder) : m_folder(std::move(folder)) {
    while (m_folder.size() > 1 && m_folder.back() == '/') {
        m_folder.pop_back();
    }
    if (!QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(m_folder)))) {
        throw Failure("Cannot make the folder " + m_folder);
    }
}

std::vector<SyncPresent> VdirFolder::List() const {
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir == nullptr) {
        throw Failure("Cannot read the folder " + m_folder + ": " + std::strerror(errno));
    }
    std::vector<SyncPresent> present;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.starts_with('.') || !name.ends_with(".ics")) {
            continue;
        }
        const std::string tag = VdirFileTag(FilePath(name));
        if (!tag.empty()) {
            present.push_back({name, tag});
        }
    }
    ::closedir(dir);
    return present;
}

SyncStepResult VdirFolder::Put(const std::string& name, const std::string& text, const std::string& etag) {
    const std::string path = FilePath(name);
    SyncStepResult result;
    const std::string tag = VdirFileTag(path);
    // The same checks a server makes: a new file only where none is, a replaced one only as it was.
    if (etag.empty() ? ::access(path.c_str(), F_OK) == 0 : tag != etag) {
        result.Result = SyncStepResult::Outcome::Refused;
        result.Message = path + " was changed by another program; left as it is";
        return result;
    }
    try {
        WriteFileSafely(path, text);
    } catch (const Failure& failure) {
        result.Message = failure.what();
        return result;
    }
    result.Result = SyncStepResult::Outcome::Done;
    result.Etag = VdirFileTag(path);
    return result;
}

SyncStepResult VdirFolder::Remove(const std::string& name, const std::string& etag) {
    const std::string path = FilePath(name);
    SyncStepResult result;
    const std::string tag = VdirFileTag(path);
    if (tag.empty()) {
        result.Result = SyncStepResult::Outcome::Gone;
        return result;
    }
    if (tag != etag) {
        result.Result = SyncStepResult::Outcome::Refused;
        result.Message = path + " was changed by another program; left as it is";
        return result;
    }
    if (::unlink(path.c_str()) != 0) {
        result.Message = "Cannot delete file " + path + ": " + std::strerror(errno);
        return result;
    }
    result.Result = SyncStepResult::Outcome::Done;
    return result;
}

SyncRunResult ExportToVdir(const std::string& folder, const std::vector<PublishedEvent>& events) {
    VdirFolder target(folder);
    const QString real = QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder))).canonicalFilePath();
    return CarryOutSync(events, target.List(), PublishStatePath(QStringLiteral("vdir"), real), target);
}
