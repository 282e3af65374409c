// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/netrc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "support/failure.h"

QString NetrcPath() {
    return QDir::homePath() + QStringLiteral("/.netrc");
}

std::optional<QString> NetrcPassword(const QString& path, const QString& host, const QString& user) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw Failure("Cannot read file " + name.toStdString() + ": " + std::strerror(errno));
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw Failure(name.toStdString() + " may be read by others; make it yours alone (chmod 600 " +
                      name.toStdString() + ") to use its passwords");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure("Cannot read file " + name.toStdString() + ": " + file.errorString().toStdString());
    }
    return NetrcPasswordIn(QString::fromUtf8(file.readAll()), host, user);
}

std::optional<QString> NetrcPasswordIn(const QString& text, const QString& host, const QString& user) {
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Entries run from one "machine" or "default" to the next; "macdef" bodies hold no entries.
    std::optional<QString> fallback;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool isDefault = words[i] == QStringLiteral("default");
        if (words[i] != QStringLiteral("machine") && !isDefault) {
            continue;
        }
        const QString machine = isDefault ? QString() : words.value(i + 1);
        QString login;
        std::optional<QString> password;
        qsizetype j = isDefault ? i + 1 : i + 2;
        for (; j + 1 < words.size() && words[j] != QStringLiteral("machine") &&
               words[j] != QStringLiteral("default");
             j += 2) {
            if (words[j] == QStringLiteral("login")) {
                login = words[j + 1];
            } else if (words[j] == QStringLiteral("password")) {
                password = words[j + 1];
            }
        }
        if (password && (login.isEmpty() || login == user)) {
            if (!isDefault && machine.compare(host, Qt::CaseInsensitive) == 0) {
                return password;
            }
            if (isDefault && !fallback) {
                fallback = password;
            }
        }
        i = j - 1;
    }
    return fallback;
}
