// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/filecommands.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <exception>

#include "model/datafilecheck.h"
#include "model/datafilelock.h"
#include "model/scheduledocument.h"
#include "platform/busycursor.h"
#include "platform/errorreport.h"
#include "platform/filedialogcompletion.h"
#include "platform/filetypesbyname.h"
#include "platform/firstuse.h"
#include "platform/messagebox.h"
#include "platform/whenshown.h"
#include "support/failure.h"
#include "support/pathlimit.h"
#include "ui/commands/commandaction.h"
#include "ui/session/diskchangewatch.h"
#include "ui/session/edithistory.h"
#include "ui/session/entrylistmodel.h"
#include "ui/session/listsession.h"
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
    TellFileTypesByName(dialog);
    EndCompletionWithDialog(dialog);
    // "*.zvd" matches .zvd in any case: the old program's files are WEEK.ZVD, new ones week.zvd.
    dialog.setNameFilters({QStringLiteral("zorv data (*.zvd)"), QStringLiteral("all files (*.*)")});
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Linux names carry lower-case extensions; the channel file keeps its ".ZVC".
    dialog.setDefaultSuffix(QStringLiteral("zvd"));
    dialog.setFileMode(QFileDialog::AnyFile);
}

} // namespace

FileCommands::FileCommands(ListSession& session, StatusLine& status, DiskChangeWatch& diskWatch,
                           QWidget& window)
    : QObject(&window), m_session(session), m_status(status), m_diskWatch(diskWatch), m_window(window),
      // The keys a Linux user tries first work beside the program's own, which the menu keeps showing.
      m_new(MakeCommandAction(*this, window, "&New", {QKeySequence(Qt::CTRL | Qt::Key_N)},
                              [this] { NewClick(); })),
      m_open(MakeCommandAction(*this, window, "&Open...", {Qt::Key_F3}, [this] { OpenClick(); })),
      m_save(MakeCommandAction(*this, window, "&Save", {Qt::Key_F2, QKeySequence(Qt::CTRL | Qt::Key_S)},
                               [this] { SaveClick(); })),
      m_saveAs(MakeCommandAction(*this, window, "Save &as...", {}, [this] { SaveAsClick(); })) {}

QFileDialog& FileCommands::OpenDialog() {
    return MadeOnFirstUse(m_openDialog, [this] {
        QFileDialog* dialog = new TOpenDialog(&m_window);
        SetUpFileDialog(*dialog);
        dialog->setWindowTitle(QStringLiteral("Open"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        return dialog;
    });
}

QFileDialog& FileCommands::SaveAsDialog() {
    return MadeOnFirstUse(m_saveAsDialog, [this] {
        auto* dialog = new QFileDialog(&m_window);
        SetUpFileDialog(*dialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        return dialog;
    });
}

bool FileCommands::LoadDocument() {
    if (IsEmptyText(m_session.DataFile())) {
        return false;
    }
    m_guard.Read(m_session.DataFile());
    const BusyCursor busy;
    m_status.Set(stReading);
    m_session.History().Reset();
    try {
        m_session.Model().ChangeAll([this] { m_session.Document().Load(m_session.DataFile()); });
    } catch (...) {
        m_status.Set(stReady);
        throw;
    }
    m_status.Set(stReady);
    emit Loaded();
    // Told now, while nothing is written yet: what the next save will drop or cut of the files.
    if (const std::string cuts = m_session.Document().CutsWarning(); !cuts.empty()) {
        ShowInformationBox(&m_window, QFile::decodeName(QByteArray::fromStdString(cuts)));
    }
    return true;
}

// The data file's lock for a save, taken once the files are still as the changed-on-disk check let
// the save go on: what another program saved while the window asked or waited is asked about again.
// False when the user keeps the files; throws Failure when another program holds the lock too long.
bool FileCommands::LockForSave(std::optional<DataFileLock>& lock) {
    const ShortText dataFile = m_session.DataFile();
    for (;;) {
        if (!m_diskWatch.MayReplace(dataFile)) {
            return false;
        }
        const BusyCursor busy;
        lock.emplace(dataFile.Str(), DataFileLockWait(DataFileLock::WindowWaitSeconds));
        if (m_diskWatch.UnchangedSinceCheck(dataFile)) {
            return true;
        }
        lock.reset();
    }
}

bool FileCommands::SaveDocument() {
    if (!IsEmptyText(m_session.DataFile()) && !m_guard.MaySave(&m_window, m_session.DataFile())) {
        return false;
    }
    bool saved = false;
    QString reason;
    if (!IsEmptyText(m_session.DataFile())) {
        try {
            std::optional<DataFileLock> lock;
            if (!LockForSave(lock)) {
                return false;
            }
            const BusyCursor busy;
            const TemporaryStatus saving(m_status, stSaving);
            m_session.Document().Save(m_session.DataFile());
            m_session.History().setClean();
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
        ShowErrorBox(&m_window, QStringLiteral("Unable to save file\r") + PathText(m_session.DataFile()) +
                                    (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason));
    } else {
        emit Saved();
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
        ShowErrorBox(&m_window, QString::fromStdString(PathTooLongMessage(path.toStdString())));
        return false;
    }
    m_session.SetDataFile(
        ShortText(std::string_view(path.constData(), static_cast<std::size_t>(path.size()))));
    return true;
}

bool FileCommands::SaveDocumentAs() {
    QFileDialog& dialog = SaveAsDialog();
    dialog.selectFile(PathText(m_session.DataFile()));
    if (dialog.exec() != QDialog::Accepted || !TakeChosenPath(dialog)) {
        return false;
    }
    return SaveDocument();
}

bool FileCommands::SaveOrSaveAs() {
    return IsEmptyText(m_session.DataFile()) ? SaveDocumentAs() : SaveDocument();
}

bool FileCommands::QuerySave() {
    if (!m_session.Document().Modified) {
        return true;
    }
    switch (AskConfirm(&m_window, QStringLiteral("Save changes?"))) {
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
    m_session.Model().ChangeAll([this] { m_session.Document().Clear(); });
    m_session.History().Reset();
    m_session.Document().Modified = false;
    m_session.SetDataFile(ShortText());
    m_guard.Clear();
    m_status.Set(stReady);
}

void FileCommands::OpenClick() {
    // Unsaved changes are not dropped without a question.
    if (!QuerySave()) {
        return;
    }
    QFileDialog& dialog = OpenDialog();
    dialog.selectFile(PathText(m_session.DataFile()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        !m_guard.MayOpen(&m_window, dialog.selectedFiles().first()) || !TakeChosenPath(dialog)) {
        return;
    }
    OpenTakenPath();
}

void FileCommands::OpenCommandLineFile(const QString& path) {
    RunGuarded(&m_window, [this, &path] {
        if (QuerySave() && m_guard.MayOpen(&m_window, path) && TakePath(path)) {
            OpenTakenPath();
        }
    });
}

// A failed load goes on to the general error report.
void FileCommands::OpenRememberedFile() {
    const ShortText remembered = m_session.DataFile();
    if (IsEmptyText(remembered) || FileLooksLikeDataFile(remembered.Str())) {
        LoadDocument();
        return;
    }
    // Nothing can be saved over the file before the answer.
    m_session.SetDataFile(ShortText());
    const QString path = PathText(remembered);
    RunWhenShown(m_window, [this, path] {
        RunGuarded(&m_window, [this, &path] {
            if (m_guard.MayOpen(&m_window, path) && TakePath(path)) {
                OpenTakenPath();
            }
        });
    });
}

void FileCommands::OpenTakenPath() {
    LoadDocument();
}

void FileCommands::SaveClick() {
    SaveOrSaveAs();
}

void FileCommands::SaveAsClick() {
    SaveDocumentAs();
}
