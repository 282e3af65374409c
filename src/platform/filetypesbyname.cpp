// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filetypesbyname.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPointer>

namespace {

class TypesByName final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }
};

// One for all dialogs, ended with the application, after every window and its dialogs.
class SharedTypesByName final : public QObject {
public:
    explicit SharedTypesByName(QObject* application) : QObject(application) {}
    TypesByName Provider;
};

} // namespace

void TellFileTypesByName(QFileDialog& dialog) {
    static QPointer<SharedTypesByName> shared;
    if (shared == nullptr) {
        shared = new SharedTypesByName(QCoreApplication::instance());
    }
    dialog.setIconProvider(&shared->Provider);
}
