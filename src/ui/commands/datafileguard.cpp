// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/datafileguard.h"

#include <QFile>

#include "model/datafilecheck.h"
#include "platform/messagebox.h"

namespace {

QString NotADataFileText(const QString& path) {
    return QString::fromLocal8Bit(NotADataFileMessage(QFile::encodeName(path).toStdString()));
}

QString PathText(ShortText path) {
    return QFile::decodeName(QByteArray(path.Data(), path.Length()));
}

} // namespace

bool DataFileGuard::MayOpen(QWidget* parent, const QString& path) const {
    return FileLooksLikeDataFile(QFile::encodeName(path).toStdString()) ||
           AskYesNo(parent, NotADataFileText(path) + QStringLiteral("\rOpen it anyway?")) == MsgAnswer::Yes;
}

void DataFileGuard::Read(ShortText dataFile) {
    m_notAList = FileLooksLikeDataFile(dataFile.Str()) ? ShortText() : dataFile;
}

bool DataFileGuard::MaySave(QWidget* parent, ShortText dataFile) {
    if (IsEmptyText(m_notAList) || !(dataFile == m_notAList)) {
        return true;
    }
    if (AskYesNo(parent, NotADataFileText(PathText(dataFile)) +
                             QStringLiteral("\rReplace it with this list?")) != MsgAnswer::Yes) {
        return false;
    }
    m_notAList = ShortText();
    return true;
}
