// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/filecommands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <exception>

#include "model/scheduledocument.h"
#include "platform/busycursor.h"
#include "platform/errorreport.h"
#include "platform/firstuse.h"
#include "platform/messagebox.h"
#include "support/failure.h"
#include "support/pathlimit.h"
#include "ui/session/diskchangewatch.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listhost.h"
#include "ui/window/statusline.h"

namespace {

QString PathText(ShortText path) {
    return QFile::decodeName(QByteArray(path.Data(), path.Length()));
}

// The open dialog asks before it hands back the name of a file that does not exist; it creates nothing.
class TOpenDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QFileInfo chosen(files.first());
            if (!chosen.exists() && chosen.dir().exists() &&
                AskConfirm(this, chosen.filePath() +
                                     QStringLiteral("\nThis file does not exist.\nCreate the file?")) !=
                    MsgAnswer::Yes) {
                return;
            }
        }
        QFileDialog::accept();
    }
};

void SetUpFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // "*.zvd" matches .zvd in any case: the old program's files are WEEK.ZVD, new ones week.zvd.
    dialog.setNameFilters({QStringLiteral("zorv data (*.zvd)"), QStringLiteral("all files (*.*)")});
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Linux names carry lower-case extensions; the channel file keeps its ".ZVC".
    dialog.setDefaultSuffix(QStringLiteral("zvd"));
    dialog.setFileMode(QFileDialog::AnyFile);
}

} // namespace

FileCommands::FileCommands(ListHost& host, ScheduleDocument& document, EntryListModel& model,
                           ShortText& dataFile, StatusLine& status, TEditHistory& history,
                           DiskChangeWatch& diskWatch, std::function<void()> applyOptions,
                           std::function<void()> showToday, QObject* parent)
    : QObject(parent), m_host(host), m_document(document), m_model(model), m_dataFile(dataFile),
      m_status(status), m_history(history), m_diskWatch(diskWatch), m_applyOptions(std::move(applyOptions)),
      m_showToday(std::move(showToday)) {}

QFileDialog& FileCommands::OpenDialog() {
    return MadeOnFirstUse(m_openDialog, [this] {
        QFileDialog* dialog = new TOpenDialog(&m_host.HostWindow());
        SetUpFileDialog(*dialog);
        dialog->setWindowTitle(QStringLiteral("Open"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        return dialog;
    });
}

QFileDialog& FileCommands::SaveAsDialog() {
    return MadeOnFirstUse(m_saveAsDialog, [this] {
        auto* dialog = new QFileDialog(&m_host.HostWindow());
        SetUpFileDialog(*dialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        return dialog;
    });
}

bool FileCommands::LoadDocument() {
    if (IsEmptyText(m_dataFile)) {
        return false;
    }
    m_guard.Read(m_dataFile);
    const BusyCursor busy;
    m_status.Set(stReading);
    m_history.Reset();
    try {
        m_model.ChangeAll([this] { m_document.Load(m_dataFile); });
        m_applyOptions();
    } catch (...) {
        m_status.Set(stReady);
        throw;
    }
    m_status.Set(stReady);
    m_showToday();
    return true;
}

bool FileCommands::SaveDocument() {
    if (!IsEmptyText(m_dataFile) &&
        (!m_guard.MaySave(&m_host.HostWindow(), m_dataFile) || !m_diskWatch.MayReplace(m_dataFile))) {
        return false;
    }
    bool saved = false;
    QString reason;
    if (!IsEmptyText(m_dataFile)) {
        const BusyCursor busy;
        const TemporaryStatus saving(m_status, stSaving);
        try {
            m_document.Save(m_dataFile);
            m_history.setClean();
            saved = true;
        } catch (const SystemFailure& failure) {
            // The box below tells the user; Modified keeps its value.
            reason = QString::fromLocal8Bit(failure.Reason());
        } catch (const std::exception& failure) {
            reason = QString::fromLocal8Bit(failure.what());
        }
    }
    if (!saved) {
        // Where, and on a line of its own why: the system's reason.
        ShowErrorBox(&m_host.HostWindow(), QStringLiteral("Unable to save file\r") + PathText(m_dataFile) +
                                               (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason));
    }
    return saved;
}

// Takes the dialog's path into DataFile.
bool FileCommands::TakeChosenPath(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return !files.isEmpty() && TakePath(files.first());
}

// Takes a path into DataFile, made absolute; a path longer than the program can keep changes nothing.
bool FileCommands::TakePath(const QString& chosen) {
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    const QByteArray path = QFile::encodeName(absolute);
    if (!PathFits(std::string_view(path.constData(), static_cast<std::size_t>(path.size())))) {
        ShowErrorBox(&m_host.HostWindow(), QString::fromStdString(PathTooLongMessage(path.toStdString())));
        return false;
    }
    m_dataFile = ShortText(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    emit DataFileChanged();
    return true;
}

bool FileCommands::SaveDocumentAs() {
    QFileDialog& dialog = SaveAsDialog();
    dialog.selectFile(PathText(m_dataFile));
    if (dialog.exec() != QDialog::Accepted || !TakeChosenPath(dialog)) {
        return false;
    }
    m_applyOptions();
    return SaveDocument();
}

bool FileCommands::SaveOrSaveAs() {
    return IsEmptyText(m_dataFile) ? SaveDocumentAs() : SaveDocument();
}

bool FileCommands::QuerySave() {
    if (!m_document.Modified) {
        return true;
    }
    switch (AskConfirm(&m_host.HostWindow(), QStringLiteral("Save changes?"))) {
    case MsgAnswer::Yes:
        return SaveOrSaveAs();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::NewClick() {
    if (!QuerySave()) {
        return;
    }
    m_model.ChangeAll([this] { m_document.Clear(); });
    m_history.Reset();
    m_document.Modified = false;
    m_dataFile = ShortText();
    m_guard.Clear();
    emit DataFileChanged();
    m_status.Set(stReady);
    m_applyOptions();
}

void FileCommands::OpenClick() {
    // Unsaved changes are not dropped without a question.
    if (!QuerySave()) {
        return;
    }
    QFileDialog& dialog = OpenDialog();
    dialog.selectFile(PathText(m_dataFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        !m_guard.MayOpen(&m_host.HostWindow(), dialog.selectedFiles().first()) || !TakeChosenPath(dialog)) {
        return;
    }
    OpenTakenPath();
}

void FileCommands::OpenCommandLineFile(const QString& path) {
    RunGuarded(&m_host.HostWindow(), [this, &path] {
        if (QuerySave() && m_guard.MayOpen(&m_host.HostWindow(), path) && TakePath(path)) {
            OpenTakenPath();
        }
    });
}

// A failed load leaves the commands as they were: the failure goes on to the general error report.
void FileCommands::OpenTakenPath() {
    LoadDocument();
    m_host.UpdateCommands();
}

void FileCommands::SaveClick() {
    SaveOrSaveAs();
    m_host.UpdateCommands();
}

void FileCommands::SaveAsClick() {
    SaveDocumentAs();
    m_host.UpdateCommands();
}
